#include "cli/daily_command.h"

#include <array>
#include <utility>

#include "cli/pdf_option.h"
#include "cli/report_option.h"
#include "daily/daily_command.h"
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

constexpr std::array<OptionKind, 2> kDailyOptions{{
    {"start", true},
    {"receive", true},
}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The masked field holds nothing but its mask's shape, so a date outside
// that shape never reaches the day count.
std::string dateOption(const Options& options, std::string_view name) {
  std::string text = *options.value(name);
  if (!fitsDateField(text)) {
    throw UsageError("--" + std::string(name) + " must fit the date field mm/dd/yyyy, not \"" + text + "\"");
  }
  return text;
}

constexpr std::array<std::string_view, 2> kDailyRequired{"principal", "rate"};

constexpr std::array<ShownField, 11> kDailyShown{{
    {"Start Date", Field::MaskEdit_StartDate},
    {"Receive Date", Field::MaskEdit_ReceiveDate},
    {"Number of Days", Field::MaskEdit_Days, "days"},
    {"Principal Balance", Field::MaskEdit_DayPrinciple, "principal"},
    {"Interest Rate", Field::MaskEdit_DayInterest, "rate"},
    {"Payment Amount", Field::MaskEdit_DayPayment, "payment"},
    {"Daily Rate", Field::MaskEdit_DailyRate},
    {"Interest Per Period", Field::MaskEdit_IntPerPeriod},
    {"Principal Payment", Field::MaskEdit_principlePayment},
    {"Interest Accrued", Field::MaskEdit_IntAccrued},
    {"Remaining Balance", Field::MaskEdit_RemainingBalance},
}};

bool datesGiven(const Options& options) { return options.has("start") || options.has("receive"); }

void chooseDaysOrDates(const Options& options, Scenario&) {
  if (datesGiven(options) && options.has("days")) throw UsageError("give --days or the dates, not both");
  if (!datesGiven(options) && !options.has("days")) throw UsageError("--days or --start and --receive are required");
}

void setUpDates(const Options& options, Scenario& s) {
  // The window writes today's date into both date fields when it is shown.
  const std::string now = FormatDateText(s.currentDay());
  s.form.set(Field::MaskEdit_StartDate, now);
  s.form.set(Field::MaskEdit_ReceiveDate, now);
  if (options.has("start")) s.form.set(Field::MaskEdit_StartDate, dateOption(options, "start"));
  if (options.has("receive")) s.form.set(Field::MaskEdit_ReceiveDate, dateOption(options, "receive"));
  if (datesGiven(options)) {
    // The dates come first in the tab's Tab order, so their day count runs
    // before any other field is left: as on leaving the receive date field,
    // or the start date field when only that one was typed. Whatever it
    // says, the days field it writes is no typed field, and Calculate
    // follows as before.
    const Field left = options.has("receive") ? Field::MaskEdit_ReceiveDate : Field::MaskEdit_StartDate;
    MaskEdit_StartDateExit(s.outcome, left, s.currentDay());
  }
}

}  // namespace

bool fitsDateField(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
  // The field holds a blank in any digit place it was not typed into, the
  // year's too (a cleared field reads "  /  /    ").
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!isDigit(text[i]) && text[i] != ' ') return false;
  }
  return true;
}

const CommandParts kDailyParts{
    .name = "daily",
    .summary = "interest on a balance for a number of days, and a payment's split",
    .usage = kDailyUsage,
    .options = kDailyOptions,
    .required = kDailyRequired,
    .choose = chooseDaysOrDates,
    .setUp = setUpDates,
    .shown = kDailyShown,
    // The fields' exit rules have run as they were left (the frame).
    .calculate = [](const Options&, Scenario& s) { BitBtn_DayCalculateClick(s.outcome); },
    .buildReport = [](ReportDocument& doc, const Scenario& s,
                      ReportDevice device) { BuildDailyReport(doc, s.form, device); },
};

const Command kDailyCommand = framedCommand<kDailyParts>();

}  // namespace accrua::cli
