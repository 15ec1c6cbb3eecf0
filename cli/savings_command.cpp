#include "cli/savings_command.h"

#include <array>
#include <utility>

#include "cli/pdf_option.h"
#include "cli/report_option.h"
#include "core/outcome.h"
#include "report/savings_report.h"
#include "savings/savings_check.h"
#include "text/money.h"

namespace accrua::cli {

namespace {

constexpr std::string_view kSavingsUsage =
    "usage: accrua-cli savings --deposit TEXT --rate TEXT\n"
    "                          [--compounded yearly|bi-yearly|quarterly|monthly]\n"
    "                          [--years TEXT] [--months TEXT] [--schedule]\n"
    "                          [--report preview|printer]\n"
    "                          [--pdf FILE [--paper a4|letter]]\n"
    "\n"
    "Runs the savings tab's Calculate on the texts given, as if typed into a fresh\n"
    "window (fields not given keep their initial texts: years and months 0,\n"
    "compounded bi-yearly).\n"
    "\n"
    "  --deposit TEXT     the amount deposited\n"
    "  --rate TEXT        the yearly interest rate in percent\n"
    "  --compounded WORD  how often the interest is added (default bi-yearly)\n"
    "  --years TEXT       whole years of the term\n"
    "  --months TEXT      months added to the term\n"
    "  --schedule         also print the periods as CSV after the fields\n"
    "  --report DEVICE    then print the interest earned report as the preview or\n"
    "                     the printer lays it out (only when the command ends\n"
    "                     with results)\n"
    "  --pdf FILE         also write the report as the printer prints it into a\n"
    "                     PDF file (after the calculation, like --report)\n"
    "  --paper SIZE       the PDF's paper: a4 (the default) or letter\n";

constexpr std::array<OptionKind, 9> kSavingsOptions{{
    {"deposit", true},
    {"rate", true},
    {"compounded", true},
    {"years", true},
    {"months", true},
    {"schedule", false},
    kReportOption,
    kPdfOption,
    kPaperOption,
}};

// The words of the compounding choice, in the order of its items.
constexpr std::array<std::string_view, 4> kCompoundingWords{"yearly", "bi-yearly", "quarterly", "monthly"};

// The window opens with Bi-Yearly selected.
constexpr int kInitialCompounding = 1;

int chooseCompounding(const Options& options) {
  const std::optional<std::string> word = options.value("compounded");
  if (!word) return kInitialCompounding;
  for (std::size_t i = 0; i < kCompoundingWords.size(); ++i) {
    if (*word == kCompoundingWords[i]) return static_cast<int>(i);
  }
  throw UsageError("--compounded must be yearly, bi-yearly, quarterly or monthly, not \"" + *word + "\"");
}

}  // namespace

void printSavingsFields(std::ostream& out, const Form& form, int compoundingIndex) {
  printField(out, "Amount Deposited", form.text(Field::MaskEdit_SaveAmount));
  printField(out, "Interest Rate", form.text(Field::MaskEdit_SaveInterest));
  printField(out, "Compounded", CompoundingCaption(compoundingIndex));
  printField(out, "Years", form.text(Field::MaskEdit_SaveYears));
  printField(out, "Months", form.text(Field::MaskEdit_SaveMonths));
  printField(out, "Interest Accrued", form.text(Field::MaskEdit_SaveIntAccrued));
  printField(out, "Ending Balance", form.text(Field::MaskEdit_SaveEndBalance));
}

void printSavingsSchedule(std::ostream& out, const SavingsRows& rows) {
  out << "Period,Interest,Balance\n";
  for (std::size_t k = 0; k < rows.SavingsBalanceRows.size(); ++k) {
    out << IntegerText(static_cast<std::int64_t>(k + 1)) << ',' << rows.SavingsInterestRows[k] << ','
        << rows.SavingsBalanceRows[k] << '\n';
  }
}

int runSavingsCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  const Options options(args, kSavingsOptions);
  if (options.help()) {
    out << kSavingsUsage;
    return kExitEnabled;
  }
  if (!options.has("deposit")) throw UsageError("--deposit is required");
  if (!options.has("rate")) throw UsageError("--rate is required");
  const int compounding = chooseCompounding(options);
  const std::optional<ReportDevice> report = reportDevice(options);
  const std::optional<PdfRequest> pdf = pdfRequest(options);

  Form form;
  const std::array<FieldOption, 4> entries{{
      {"deposit", Field::MaskEdit_SaveAmount},
      {"rate", Field::MaskEdit_SaveInterest},
      {"years", Field::MaskEdit_SaveYears},
      {"months", Field::MaskEdit_SaveMonths},
  }};
  typeOptionsIntoForm(options, entries, form);

  // Calculate pressed with no entry field focused: no exit rule runs first.
  SavingsRows rows;
  Outcome outcome(form);
  BitBtn_SaveCalculateClick(outcome, rows, compounding);

  playMessages(outcome, err);
  printSavingsFields(out, form, compounding);
  if (options.has("schedule")) {
    out << '\n';
    printSavingsSchedule(out, rows);
  }
  if ((report || pdf) && exitStatus(outcome) == kExitEnabled) {
    const auto build = [&](ReportDevice device) {
      return [&, device](ReportDocument& doc) { BuildSavingsReport(doc, form, compounding, rows, device); };
    };
    const int status = report ? printReport(out, err, build(*report)) : kExitEnabled;
    return pdf && status == kExitEnabled ? writePdfReport(*pdf, err, build(ReportDevice::Printer)) : status;
  }
  return exitStatus(outcome);
}

const Command kSavingsCommand{"savings", "interest earned on a deposit compounded over a term", kSavingsUsage,
                              runSavingsCommand};

}  // namespace accrua::cli
