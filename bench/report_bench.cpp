// The report windows and the printer: filling the preview with the longest
// schedule the loan tab can make (12000 months) against loading the same
// lines as plain text into a QPlainTextEdit, and printing the 30-year
// schedule to a PDF file. Compare the preview with its baseline as a ratio.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include "app/Preview.h"
#include "core/outcome.h"
#include "loan/loan_command.h"
#include "print/page_model.h"
#include "print/printer_device.h"
#include "report/amortization_report.h"

namespace accrua {
namespace {

ReportDocument schedule(int years, const char* rate) {
  Form form;
  form.set(Field::MaskEdit_Principle, "100000");
  form.set(Field::MaskEdit_Interest, rate);
  form.set(Field::MaskEdit_Years, std::to_string(years));
  form.set(Field::MaskEdit_Months, "0");
  LoanState state;
  LoanRows rows;
  Outcome out(form);
  BitBtn_CalculateClick(out, state, rows, LoanMode::PaymentAmount);
  const Date made{2024, 3, 15};
  ReportDocument doc;
  BuildAmortizationReport(doc, form, LoanMode::PaymentAmount, rows,
                          *LoanInformationFromAnswer("GENERAL", "03/15/2024", made));
  return doc;
}

const ReportDocument& longest() {
  // 999 years at a rate low enough that the rounded payment still pays the
  // loan off within the loan tab's 12000-month limit.
  static const ReportDocument doc = schedule(999, "0.1");
  return doc;
}

// What the user waits for: the document built, handed to the view and the
// window repainted. The view lays the rest of a long document out in the
// background, a chunk at a time, so the window stays responsive. With
// fullLayout the whole document is laid out at once, as jumping to its end
// right after opening would need.
void BM_PreviewFill_12000Months(benchmark::State& state, bool fullLayout) {
  const ReportDocument& doc = longest();
  TForm_Preview window;
  window.show();
  const auto* view = window.findChild<QTextEdit*>(QStringLiteral("RichEdit_Preview"));
  for (auto _ : state) {
    window.showReport(doc);
    QApplication::processEvents();
    if (fullLayout) benchmark::DoNotOptimize(view->document()->documentLayout()->documentSize());
  }
  state.counters["lines"] = static_cast<double>(doc.lines().size());
  if (doc.lines().size() < 12000) state.SkipWithError("the schedule was not calculated");
}
BENCHMARK_CAPTURE(BM_PreviewFill_12000Months, shown, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_PreviewFill_12000Months, fully_laid_out, true)->Unit(benchmark::kMillisecond)->Iterations(5);

// Baseline: the same lines as one plain text, no formats.
void BM_PlainTextBaseline_12000Months(benchmark::State& state) {
  const ReportDocument& doc = longest();
  QStringList lines;
  for (const ReportDocument::Line l : doc.lines()) lines << QString::fromLatin1(l.text);
  const QString text = lines.join('\n');
  QPlainTextEdit view;
  view.setReadOnly(true);
  view.setLineWrapMode(QPlainTextEdit::NoWrap);
  view.resize(800, 566);
  view.show();
  for (auto _ : state) {
    view.setPlainText(text);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_PlainTextBaseline_12000Months)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrintPdf_361Payments(benchmark::State& state) {
  const ReportDocument doc = schedule(30, "6");
  QTemporaryDir dir;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, dir.filePath("schedule.pdf"), QPageSize(QPageSize::A4));
    printDocument(printer, doc);
  }
  state.counters["lines"] = static_cast<double>(doc.lines().size());
}
BENCHMARK(BM_PrintPdf_361Payments)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace accrua

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
