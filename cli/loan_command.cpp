#include "cli/loan_command.h"

#include <array>
#include <utility>

#include "cli/pdf_option.h"
#include "cli/report_option.h"
#include "core/outcome.h"
#include "loan/loan_calculate.h"
#include "text/money.h"

namespace accrua::cli {

namespace {

constexpr std::string_view kLoanUsage =
    "usage: accrua-cli loan [--mode payment|count|schedule] --principal TEXT --rate TEXT\n"
    "                       [--payment TEXT] [--years TEXT] [--months TEXT] [--schedule]\n"
    "                       [--report preview|printer [--purpose TEXT] [--date mm/dd/yyyy]]\n"
    "                       [--pdf FILE [--paper a4|letter]]\n"
    "\n"
    "Runs the loan tab's Calculate on the texts given, as if typed into a fresh\n"
    "window (fields not given keep their initial texts). Without --mode: a payment\n"
    "and a term mean schedule, a payment alone means count, otherwise payment.\n"
    "\n"
    "  --mode payment    the monthly payment for the term (years and months)\n"
    "  --mode count      the number of payments the payment needs\n"
    "  --mode schedule   the amortization schedule of the payment over the term\n"
    "  --schedule        also print the schedule as CSV after the fields\n"
    "  --report DEVICE   then print the amortization report as the preview or the\n"
    "                    printer gets it, after an empty line\n"
    "  --purpose TEXT    the loan's purpose in the report (default GENERAL)\n"
    "  --date DATE       the date of the loan in the report (default today)\n"
    "  --pdf FILE        also write the report as the printer prints it into a PDF\n"
    "                    file (after the calculation, like --report)\n"
    "  --paper SIZE      the PDF's paper: a4 (the default) or letter\n";

constexpr std::array<std::pair<std::string_view, Field>, 12> kLoanFields{{
    {"Principal Balance", Field::MaskEdit_Principle},
    {"Interest Rate", Field::MaskEdit_Interest},
    {"Payment Amount", Field::MaskEdit_Payment},
    {"Number of Years", Field::MaskEdit_Years},
    {"Number of Months", Field::MaskEdit_Months},
    {"Payment Answer", Field::MaskEdit_PaymentAnswer},
    {"Years Answer", Field::MaskEdit_YearsAnswer},
    {"Months Answer", Field::MaskEdit_MonthsAnswer},
    {"Total Payments Paid", Field::MaskEdit_TotalPayments},
    {"Total Principal Paid", Field::MaskEdit_TotalPrinciple},
    {"Total Interest Paid", Field::MaskEdit_TotalInterest},
    {"Total Number of Payments", Field::MaskEdit_TotalNumberPayments},
}};

constexpr std::array<OptionKind, 12> kLoanOptions{{
    {"mode", true},
    {"principal", true},
    {"rate", true},
    {"payment", true},
    {"years", true},
    {"months", true},
    {"schedule", false},
    kReportOption,
    kPdfOption,
    kPaperOption,
    kPurposeOption,
    kDateOption,
}};

LoanMode chooseMode(const Options& options) {
  if (const std::optional<std::string> mode = options.value("mode")) {
    if (*mode == "payment") return LoanMode::PaymentAmount;
    if (*mode == "count") return LoanMode::NumberOfPayments;
    if (*mode == "schedule") return LoanMode::Amortization;
    throw UsageError("--mode must be payment, count or schedule, not \"" + *mode + "\"");
  }
  const bool payment = options.has("payment");
  const bool term = options.has("years") || options.has("months");
  if (payment && term) return LoanMode::Amortization;
  if (payment) return LoanMode::NumberOfPayments;
  return LoanMode::PaymentAmount;
}

}  // namespace

void printLoanFields(std::ostream& out, const Form& form) {
  for (const auto& [name, field] : kLoanFields) printField(out, name, form.text(field));
}

void printLoanSchedule(std::ostream& out, const LoanRows& rows) {
  out << "Month,Payment,Principal,Interest,Balance\n";
  for (std::size_t k = 0; k < rows.PaymentRows.size(); ++k) {
    out << IntegerText(static_cast<std::int64_t>(k + 1)) << ',' << rows.PaymentRows[k] << ',' << rows.PrincipalRows[k]
        << ',' << rows.InterestRows[k] << ',' << rows.BalanceRows[k] << '\n';
  }
}

int runLoanCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  const Options options(args, kLoanOptions);
  if (options.help()) {
    out << kLoanUsage;
    return kExitEnabled;
  }
  if (!options.has("principal")) throw UsageError("--principal is required");
  if (!options.has("rate")) throw UsageError("--rate is required");
  const LoanMode mode = chooseMode(options);
  const std::optional<ReportDevice> report = reportDevice(options);
  const std::optional<PdfRequest> pdf = pdfRequest(options);

  Form form;
  const std::array<FieldOption, 5> entries{{
      {"principal", Field::MaskEdit_Principle},
      {"rate", Field::MaskEdit_Interest},
      {"payment", Field::MaskEdit_Payment},
      {"years", Field::MaskEdit_Years},
      {"months", Field::MaskEdit_Months},
  }};
  typeOptionsIntoForm(options, entries, form);

  // Calculate pressed with no entry field focused: no exit rule runs first.
  LoanState state;
  LoanRows rows;
  Outcome outcome(form);
  BitBtn_CalculateClick(outcome, state, rows, mode);

  playMessages(outcome, err);
  printLoanFields(out, form);
  if (options.has("schedule")) {
    out << '\n';
    printLoanSchedule(out, rows);
  }
  if ((report || pdf) && exitStatus(outcome) == kExitEnabled) {
    const std::optional<LoanInformation> info = loanInformation(options, today(), err);
    if (!info) return kExitStopped;
    // The payment-amount group, whose answer the report prints, is shown in that mode only.
    const auto build = [&](ReportDocument& doc) {
      BuildAmortizationReport(doc, form, mode == LoanMode::PaymentAmount, rows, *info);
    };
    const int status = report ? printReport(out, err, build) : kExitEnabled;
    return pdf && status == kExitEnabled ? writePdfReport(*pdf, err, build) : status;
  }
  return exitStatus(outcome);
}

const Command kLoanCommand{"loan", "payment, number of payments or amortization schedule of a loan", kLoanUsage,
                           runLoanCommand};

}  // namespace accrua::cli
