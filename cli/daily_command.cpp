#include "cli/daily_command.h"

#include <array>
#include <utility>

#include "cli/pdf_option.h"
#include "cli/report_option.h"
#include "core/outcome.h"
#include "daily/daily_calc.h"
#include "daily/date_fields.h"
#include "report/daily_report.h"
#include "text/date.h"

namespace accrua::cli {

namespace {

constexpr std::string_view kDailyUsage =
    "usage: accrua-cli daily --principal TEXT --rate TEXT [--payment TEXT]\n"
    "                        (--days TEXT | --start DATE --receive DATE)\n"
    "                        [--report preview|printer]\n"
    "                        [--pdf FILE [--paper a4|letter]]\n"
    "\n"
    "Runs the daily tab's Calculate on the texts given, as if typed into a fresh\n"
    "window (fields not given keep their initial texts; the date fields hold\n"
    "today's date). With dates, their day count runs first, as on leaving the\n"
    "receive date field; a date given alone is paired with today's date.\n"
    "\n"
    "  --principal TEXT  the principal balance\n"
    "  --rate TEXT       the yearly interest rate in percent\n"
    "  --payment TEXT    the payment (default 0.00)\n"
    "  --days TEXT       the number of days, typed\n"
    "  --start DATE      the start date, mm/dd/yyyy as the date field holds it\n"
    "  --receive DATE    the receive date, mm/dd/yyyy as the date field holds it\n"
    "  --report DEVICE   then print the daily interest report as the preview or the\n"
    "                    printer lays it out (only when the command ends with\n"
    "                    results)\n"
    "  --pdf FILE        also write the report as the printer prints it into a PDF\n"
    "                    file (after the calculation, like --report)\n"
    "  --paper SIZE      the PDF's paper: a4 (the default) or letter\n";

constexpr std::array<OptionKind, 9> kDailyOptions{{
    {"principal", true},
    {"rate", true},
    {"payment", true},
    {"days", true},
    {"start", true},
    {"receive", true},
    kReportOption,
    kPdfOption,
    kPaperOption,
}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The masked field refuses to be left with a year digit missing, and holds
// nothing but its mask's shape, so a date outside that shape never reaches
// the day count.
std::string dateOption(const Options& options, std::string_view name) {
  std::string text = *options.value(name);
  if (!fitsDateField(text)) {
    throw UsageError("--" + std::string(name) + " must fit the date field mm/dd/yyyy, not \"" + text + "\"");
  }
  return text;
}

}  // namespace

bool fitsDateField(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
  for (std::size_t i : {0, 1, 3, 4}) {
    if (!isDigit(text[i]) && text[i] != ' ') return false;
  }
  for (std::size_t i : {6, 7, 8, 9}) {
    if (!isDigit(text[i])) return false;
  }
  return true;
}

void printDailyFields(std::ostream& out, const Form& form) {
  constexpr std::array<std::pair<std::string_view, Field>, 11> kDailyFields{{
      {"Start Date", Field::MaskEdit_StartDate},
      {"Receive Date", Field::MaskEdit_ReceiveDate},
      {"Number of Days", Field::MaskEdit_Days},
      {"Principal Balance", Field::MaskEdit_DayPrinciple},
      {"Interest Rate", Field::MaskEdit_DayInterest},
      {"Payment Amount", Field::MaskEdit_DayPayment},
      {"Daily Rate", Field::MaskEdit_DailyRate},
      {"Interest Per Period", Field::MaskEdit_IntPerPeriod},
      {"Principal Payment", Field::MaskEdit_principlePayment},
      {"Interest Accrued", Field::MaskEdit_IntAccrued},
      {"Remaining Balance", Field::MaskEdit_RemainingBalance},
  }};
  for (const auto& [name, field] : kDailyFields) printField(out, name, form.text(field));
}

int runDailyCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  const Options options(args, kDailyOptions);
  if (options.help()) {
    out << kDailyUsage;
    return kExitEnabled;
  }
  if (!options.has("principal")) throw UsageError("--principal is required");
  if (!options.has("rate")) throw UsageError("--rate is required");
  const bool dates = options.has("start") || options.has("receive");
  if (dates && options.has("days")) throw UsageError("give --days or the dates, not both");
  if (!dates && !options.has("days")) throw UsageError("--days or --start and --receive are required");
  const std::optional<ReportDevice> report = reportDevice(options);
  const std::optional<PdfRequest> pdf = pdfRequest(options);

  // The window writes today's date into both date fields when it is shown.
  const Date now = today();
  Form form;
  form.set(Field::MaskEdit_StartDate, FormatDateText(now));
  form.set(Field::MaskEdit_ReceiveDate, FormatDateText(now));
  if (options.has("start")) form.set(Field::MaskEdit_StartDate, dateOption(options, "start"));
  if (options.has("receive")) form.set(Field::MaskEdit_ReceiveDate, dateOption(options, "receive"));
  const std::array<FieldOption, 4> entries{{
      {"principal", Field::MaskEdit_DayPrinciple},
      {"rate", Field::MaskEdit_DayInterest},
      {"payment", Field::MaskEdit_DayPayment},
      {"days", Field::MaskEdit_Days},
  }};
  typeOptionsIntoForm(options, entries, form);

  Outcome outcome(form);
  if (dates) {
    // Calculate takes the focus from the receive date field, or from the start
    // date field when only that one was typed.
    const Field left = options.has("receive") ? Field::MaskEdit_ReceiveDate : Field::MaskEdit_StartDate;
    MaskEdit_StartDateExit(outcome, left, now);
  }
  BitBtn_DayCalculateClick(outcome);

  playMessages(outcome, err);
  printDailyFields(out, form);
  if ((report || pdf) && exitStatus(outcome) == kExitEnabled) {
    const auto build = [&](ReportDevice device) {
      return [&, device](ReportDocument& doc) { BuildDailyReport(doc, form, device); };
    };
    const int status = report ? printReport(out, err, build(*report)) : kExitEnabled;
    return pdf && status == kExitEnabled ? writePdfReport(*pdf, err, build(ReportDevice::Printer)) : status;
  }
  return exitStatus(outcome);
}

const Command kDailyCommand{"daily", "interest on a balance for a number of days, and a payment's split", kDailyUsage,
                            runDailyCommand};

}  // namespace accrua::cli
