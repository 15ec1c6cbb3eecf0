// The page model into a PDF file: the savings report whose balances have
// thousands of digits (lines of about 8,800 characters) and the 361-payment
// schedule, each drawn by the page model (only what reaches the paper) and by
// the drawing it replaced (every line whole, clipped at the edge), side by
// side in one run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <QPainter>

#include "core/outcome.h"
#include "loan/loan_command.h"
#include "print/page_model.h"
#include "report/amortization_report.h"
#include "report/savings_report.h"
#include "savings/savings_command.h"

namespace accrua {
namespace {

// A deposit of 1e4000 at 90 % compounded monthly for 1000 years.
const ReportDocument& longBalances() {
  static const ReportDocument doc = [] {
    Form form;
    for (const auto& [field, text] : {std::pair{Field::MaskEdit_SaveAmount, "1e4000"},
                                      {Field::MaskEdit_SaveInterest, "90"},
                                      {Field::MaskEdit_SaveYears, "1000"},
                                      {Field::MaskEdit_SaveMonths, "0"}})
      form.set(field, text);
    SavingsRows rows;
    Outcome out(form);
    BitBtn_SaveCalculateClick(out, rows, Compounding::Monthly);
    ReportDocument d;
    BuildSavingsReport(d, form, Compounding::Monthly, rows, ReportDevice::Printer);
    return d;
  }();
  return doc;
}

// 100000 at 6 % over 30 years.
const ReportDocument& payments361() {
  static const ReportDocument doc = [] {
    Form form;
    for (const auto& [field, text] : {std::pair{Field::MaskEdit_Principle, "100000"},
                                      {Field::MaskEdit_Interest, "6"},
                                      {Field::MaskEdit_Years, "30"},
                                      {Field::MaskEdit_Months, "0"}})
      form.set(field, text);
    LoanState state;
    LoanRows rows;
    Outcome out(form);
    BitBtn_CalculateClick(out, state, rows, LoanMode::PaymentAmount);
    ReportDocument d;
    BuildAmortizationReport(d, form, LoanMode::PaymentAmount, rows,
                            *LoanInformationFromAnswer("GENERAL", "03/15/2024", {2024, 3, 15}));
    return d;
  }();
  return doc;
}

// The drawing the page model replaced: every line whole, clipped by the
// paper's edge.
void wholeLines(QPagedPaintDevice& device, const ReportDocument& doc) {
  QPainter painter(&device);
  int y = 0;
  for (const ReportDocument::Line line : doc.lines()) {
    const QFont font = reportFont(line.format);
    const QFontMetrics m(font, &device);
    if (y > 0 && y + m.height() > device.height()) {
      device.newPage();
      y = 0;
    }
    painter.setFont(font);
    painter.drawText(0, y + m.ascent(), QString::fromLatin1(line.text));
    y += m.height();
  }
}

template <class Draw>
void drawIntoPdf(benchmark::State& state, const ReportDocument& doc, Draw draw) {
  QTemporaryDir dir;
  for (auto _ : state) {
    QPdfWriter writer(dir.filePath("report.pdf"));
    writer.setResolution(1200);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    draw(writer, doc);
  }
  state.counters["lines"] = static_cast<double>(doc.lines().size());
}

void BM_PageModel(benchmark::State& state, const ReportDocument& (*doc)()) {
  drawIntoPdf(state, doc(), [](QPagedPaintDevice& d, const ReportDocument& r) { printDocument(d, r); });
}
void BM_WholeLines(benchmark::State& state, const ReportDocument& (*doc)()) { drawIntoPdf(state, doc(), wholeLines); }

BENCHMARK_CAPTURE(BM_PageModel, savings_4000_digits, longBalances)->Unit(benchmark::kMillisecond)->Iterations(3);
// About a minute a round: once is enough to see the ratio.
BENCHMARK_CAPTURE(BM_WholeLines, savings_4000_digits, longBalances)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PageModel, payments_361, payments361)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeLines, payments_361, payments361)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace accrua

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
