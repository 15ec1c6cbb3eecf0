#include "cli/daily_command.h"

#include <array>
#include <utility>

#include "cli/field_options.h"
#include "cli/pdf_option.h"
#include "cli/report_option.h"
#include "daily/daily_command.h"
#include "daily/date_fields.h"
#include "report/daily_report.h"
#include "text/date.h"

namespace accrua::cli {

namespace {

constexpr std::string_view kDailyDescription =
    "Runs the daily tab's Calculate on the texts given, as if typed into a fresh\n"
    "window (fields not given keep their initial texts; the date fields hold\n"
    "today's date). Give the days, or the dates: --start, --receive or both (a\n"
    "date given alone is paired with today's date). With dates, their day count\n"
    "runs first, as on leaving the receive date field.\n";

constexpr std::string_view kDailyExamples =
    "  accrua-cli daily --principal 10000 --rate 8 --days 30\n"
    "  accrua-cli daily --principal 25000 --rate 8 --payment 500 --start 01/01/2026\n"
    "    --receive 03/02/2026 --report printer\n";

constexpr OptionKind kStartOption{
    .name = "start",
    .value = "mm/dd/yyyy",
    .help =
        "the start date, as the date field holds it (a blank may stand for a digit of the month or the day); "
        "not with --days"};
constexpr OptionKind kReceiveOption{
    .name = "receive", .value = "mm/dd/yyyy", .help = "the receive date, as the date field holds it; not with --days"};

constexpr std::array<OptionKind, 2> kDailyOptions{kStartOption, kReceiveOption};

constexpr std::array<const OptionKind*, 2> kDailyRequired{&kPrincipalOption, &kRateOption};

constexpr std::array<ShownField, 11> kDailyShown{{
    {Field::MaskEdit_StartDate},
    {Field::MaskEdit_ReceiveDate},
    {Field::MaskEdit_Days, &kDaysOption},
    {Field::MaskEdit_DayPrinciple, &kPrincipalOption},
    {Field::MaskEdit_DayInterest, &kRateOption},
    {Field::MaskEdit_DayPayment, &kPaymentOption},
    {Field::MaskEdit_DailyRate},
    {Field::MaskEdit_IntPerPeriod},
    {Field::MaskEdit_principlePayment},
    {Field::MaskEdit_IntAccrued},
    {Field::MaskEdit_RemainingBalance},
}};

bool datesGiven(const Options& options) { return options.has(kStartOption) || options.has(kReceiveOption); }

void chooseDaysOrDates(const Options& options, Scenario&) {
  if (datesGiven(options) && options.has(kDaysOption)) throw UsageError("give --days or the dates, not both");
  if (!datesGiven(options) && !options.has(kDaysOption)) {
    throw UsageError("--days or --start and --receive are required");
  }
}

void setUpDates(const Options& options, Scenario& s) {
  // The window writes today's date into both date fields when it is shown.
  const std::string now = FormatDateText(s.currentDay());
  s.form.set(Field::MaskEdit_StartDate, now);
  s.form.set(Field::MaskEdit_ReceiveDate, now);
  if (options.has(kStartOption)) s.form.set(Field::MaskEdit_StartDate, dateFieldOption(options, kStartOption));
  if (options.has(kReceiveOption)) {
    s.form.set(Field::MaskEdit_ReceiveDate, dateFieldOption(options, kReceiveOption));
  }
  if (datesGiven(options)) {
    // The dates come first in the tab's Tab order, so their day count runs
    // before any other field is left: as on leaving the receive date field,
    // or the start date field when only that one was typed. Whatever it
    // says, the days field it writes is no typed field, and Calculate
    // follows as before.
    const Field left = options.has(kReceiveOption) ? Field::MaskEdit_ReceiveDate : Field::MaskEdit_StartDate;
    MaskEdit_StartDateExit(s.outcome, left, s.currentDay());
  }
}

}  // namespace

const CommandParts kDailyParts{
    .name = "daily",
    .summary = "interest on a balance for a number of days, and a payment's split",
    .description = kDailyDescription,
    .examples = kDailyExamples,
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
