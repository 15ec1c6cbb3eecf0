#include "cli/whatif_command.h"

#include <array>
#include <string>
#include <vector>

#include "cli/command_charts.h"
#include "cli/loan_command.h"
#include "cli/output_options.h"
#include "cli/report_option.h"
#include "cli/typed_text.h"
#include "text/money.h"

namespace accrua::cli {

namespace {

constexpr std::string_view kWhatIfDescription =
    "Runs the loan tab's Calculate exactly as accrua-cli loan does (the same\n"
    "options, checks, messages and status), then the plan of paying more: the\n"
    "loan's schedule walked again month by month in cents with the extras added\n"
    "to its payment, until nothing is owed. Prints the loan's fields, then the\n"
    "plan's: Plan Total Paid, Plan Total Extra, Plan Total Interest, Plan Number\n"
    "of Payments, Interest Saved and Payments Saved (against the loan's\n"
    "schedule), Plan Last Balance and, with --date, Plan Last Payment Date.\n"
    "\n"
    "An amount is money of at least 0.01 once rounded to cents, a month a whole\n"
    "number of 1 or more. The extras of a month are cut to what is owed, and\n"
    "the plan ends in the month that leaves nothing owed: a lump in a later\n"
    "month is not paid. A lump after the loan's last month is refused (status\n"
    "1). The reports (--report, --pdf) are accrua-cli loan's. --chart draws the\n"
    "schedule's balance and interest paid so far, dashed, under the plan's,\n"
    "with the month the plan pays the loan off marked.\n"
    "\n"
    "The 30-year loan of 100000 at 6 % takes 361 payments; with 100 more a month\n"
    "(the first example) 252, and 39900.41 of interest is saved; with a lump of\n"
    "10000 in month 60 (the second) 297, and 28050.00 is saved.\n";

// The first two are the worked examples the description tells the figures of.
constexpr std::string_view kWhatIfExamples =
    "  accrua-cli whatif --principal 100000 --rate 6 --years 30 --extra 100\n"
    "  accrua-cli whatif --principal 100000 --rate 6 --years 30 --lump 10000@60\n"
    "  accrua-cli whatif --principal 100000 --rate 6 --years 30 --date 01/15/2027\n"
    "    --lump 5000@06/01/2030 --schedule\n";

constexpr OptionKind kExtraOption{
    .name = "extra",
    .value = "AMOUNT",
    .help =
        "paid on top of the payment every month from --extra-from (default 1) to --extra-to (default the "
        "last month)"};
constexpr OptionKind kExtraFromOption{
    .name = "extra-from", .value = "K", .help = "the first month of --extra; goes with --extra"};
constexpr OptionKind kExtraToOption{
    .name = "extra-to", .value = "M", .help = "the last month of --extra; goes with --extra"};
constexpr OptionKind kWhatIfDateOption{
    .name = "date",
    .value = "mm/dd/yyyy",
    .help =
        "the date of the loan: payment k falls k months after it, as in the loan's report; lumps by date, the "
        "Plan Last Payment Date and a Date column in --csv and the JSON schedule follow it"};
constexpr OptionKind kWhatIfPurposeOption{
    .name = "purpose",
    .value = "TEXT",
    .help = "the loan's purpose in the chart's heading, in capitals (default GENERAL); goes with --chart"};
constexpr OptionKind kLumpOption{
    .name = "lump",
    .repeats = true,
    .value = "AMOUNT@K|AMOUNT@mm/dd/yyyy",
    .help =
        "paid once in month K, or in the first month whose payment falls on or after the date (month 1 for a "
        "date before it; needs --date); may be given many times (the lumps of one month add up)"};

// The loan's own options, then the extras'.
const std::vector<OptionKind> kWhatIfOptions = [] {
  std::vector<OptionKind> kinds(kLoanParts.options.begin(), kLoanParts.options.end());
  kinds.insert(kinds.end(),
               {kExtraOption, kExtraFromOption, kExtraToOption, kLumpOption, kWhatIfDateOption, kWhatIfPurposeOption});
  return kinds;
}();

constexpr std::string_view kAmountRule = "an amount of money of at least 0.01 once rounded to cents";
constexpr std::string_view kMonthRule = "a month: a whole number of 1 or more";
constexpr std::string_view kLumpForm = "AMOUNT@MONTH or AMOUNT@mm/dd/yyyy";

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// An extra's amount in cents, read as the program reads money; nothing when
// it is not money, is negative or rounds to 0.00.
std::optional<Extended> extraCents(std::string_view text) {
  const std::optional<Extended> amount = ParseMoney(text);
  if (!amount || !(*amount > 0)) return std::nullopt;
  Extended cents = 0;
  try {
    cents = RoundToCents(*amount);
  } catch (const ArithmeticFault&) {
    return std::nullopt;  // too large to have cents
  }
  if (cents == 0) return std::nullopt;
  return cents;
}

// A month, read as the program reads a count; nothing below 1.
std::optional<std::int32_t> extraMonth(std::string_view text) {
  const std::optional<std::int32_t> month = ParseWholeNumber(text);
  if (!month || *month < 1) return std::nullopt;
  return month;
}

std::int32_t monthOption(const Options& options, const OptionKind& kind) {
  const std::string text = *options.value(kind);
  const std::optional<std::int32_t> month = extraMonth(text);
  if (!month)
    throw UsageError("--" + std::string(kind.name) + " must be " + std::string(kMonthRule) + ", not " + quoted(text));
  return *month;
}

// A date as the loan's --date reads it (the loan information dialog's rule).
std::optional<Date> loanDate(const std::string& typed, Scenario& s) {
  return ParseDateText(latin1FromTyped(typed, false), s.currentDay());
}

[[noreturn]] void refuseLump(const std::string& text, std::string_view what = {}) {
  std::string problem = "--lump must be " + std::string(kLumpForm);
  if (!what.empty()) problem += " (" + std::string(what) + ")";
  throw UsageError(problem + ", not " + quoted(text));
}

LumpRequest lumpOf(const std::string& text, const PlanRequest& request, Scenario& s) {
  const std::size_t at = text.find('@');
  if (at == std::string::npos) refuseLump(text);
  LumpRequest lump;
  const std::optional<Extended> amount = extraCents(std::string_view(text).substr(0, at));
  if (!amount) refuseLump(text, "AMOUNT " + std::string(kAmountRule));
  lump.amount = *amount;
  const std::string where = text.substr(at + 1);
  if (where.find('/') == std::string::npos) {
    const std::optional<std::int32_t> month = extraMonth(where);
    if (!month) refuseLump(text, "MONTH " + std::string(kMonthRule));
    lump.month = *month;
    return lump;
  }
  // A lump's date is written as the loan's --date is: as the date field
  // holds it.
  if (!fitsDateField(where)) refuseLump(text, "the date as mm/dd/yyyy");
  lump.date = loanDate(where, s);
  if (!lump.date) refuseLump(text, "a real date");
  if (!request.origination) throw UsageError("--lump " + text + " is by date: it needs --date, the date of the loan");
  return lump;
}

// The extras and the loan's date, each refused as a usage error before any
// text is typed.
PlanRequest planRequest(const Options& options, Scenario& s) {
  PlanRequest request;
  if (const std::optional<std::string> date = options.value(kWhatIfDateOption)) {
    // The loan's own rule for the text first, with its message: the date
    // field's form; then, as a plan needs its dates, a real date.
    dateFieldOption(options, kWhatIfDateOption);
    request.origination = loanDate(*date, s);
    if (!request.origination) throw UsageError("--date must be a date mm/dd/yyyy, not " + quoted(*date));
  }
  if (const std::optional<std::string> extra = options.value(kExtraOption)) {
    const std::optional<Extended> cents = extraCents(*extra);
    if (!cents) throw UsageError("--extra must be " + std::string(kAmountRule) + ", not " + quoted(*extra));
    request.extras.monthly = *cents;
    if (options.has(kExtraFromOption)) request.extras.from = monthOption(options, kExtraFromOption);
    if (options.has(kExtraToOption)) request.extras.to = monthOption(options, kExtraToOption);
    if (request.extras.from > request.extras.to) {
      throw UsageError("--extra-from " + IntegerText(request.extras.from) + " is after --extra-to " +
                       IntegerText(request.extras.to));
    }
  } else if (options.has(kExtraFromOption) || options.has(kExtraToOption)) {
    throw UsageError("--extra-from and --extra-to go with --extra");
  }
  request.lumpTexts = options.values(kLumpOption);
  for (const std::string& text : request.lumpTexts) request.lumps.push_back(lumpOf(text, request, s));
  return request;
}

void chooseWhatIf(const Options& options, Scenario& s) {
  kLoanParts.choose(options, s);
  // A printed what-if is for later: the reports are the loan's, so whatif
  // has no --report, --pdf or --paper, and its --purpose heads the chart.
  if (options.has(kWhatIfPurposeOption) && !options.has(kChartOption)) {
    throw UsageError("--purpose goes with --chart");
  }
  s.planRequest = planRequest(options, s);
}

std::string lumpRefusal(const Scenario& s, const LumpPastSchedule& refused) {
  std::string text = "The lump sum " + quoted(s.planRequest.lumpTexts[refused.index]) +
                     " falls after the last month of the schedule, month " + IntegerText(refused.lastMonth);
  if (refused.lastDate) text += " (" + FormatDateText(*refused.lastDate) + ")";
  return text + ".";
}

// The loan's Calculate; only when it ended with results, the plan over its
// schedule. A lump after the schedule's last month ends the command there,
// without results, and so does a fault of the plan's arithmetic (amounts
// near the top of the extended range), shown as the loan shows its own.
void calculateWhatIf(const Options& options, Scenario& s) {
  s.rowsRead = true;  // the plan reads the schedule's rows
  kLoanParts.calculate(options, s);
  if (!s.outcome.endsEnabled()) return;
  try {
    const Baseline baseline = BaselineOf(s.form, s.loan, s.loanRows);
    LumpMonths lumps = ResolveLumps(s.planRequest.lumps, baseline.months, s.planRequest.origination);
    if (lumps.refused) {
      s.outcome.disableResults();
      s.outcome.message(BoxKind::Error, lumpRefusal(s, *lumps.refused));
      return;
    }
    ExtraPayments extras = s.planRequest.extras;
    extras.lumps = std::move(lumps.lumps);
    s.plan = BuildExtraPaymentPlan(baseline, extras);
  } catch (const ArithmeticFault& e) {
    s.plan.reset();
    s.outcome.disableResults();
    s.outcome.fault(e.what());
  }
}

// The plan's answers and its rows: Month, the payment's date on a dated
// schedule, then its five stores; none when the command ended without a
// plan, its columns all the same.
void planResult(const Scenario& s, Result& r) {
  using Kind = ScheduleColumn::Kind;
  const PlanRows* rows = s.plan ? &s.plan->rows : nullptr;
  const auto store = [&](const RowStore PlanRows::*member) { return rows ? &(rows->*member) : nullptr; };
  r.planSchedule.columns.assign({{"Month", Kind::Number},
                                 {"Date", Kind::Date},
                                 {"Payment", Kind::Amount, store(&PlanRows::PaymentRows)},
                                 {"Extra", Kind::Amount, store(&PlanRows::ExtraRows)},
                                 {"Principal", Kind::Amount, store(&PlanRows::PrincipalRows)},
                                 {"Interest", Kind::Amount, store(&PlanRows::InterestRows)},
                                 {"Balance", Kind::Amount, store(&PlanRows::BalanceRows)}});
  r.planSchedule.rows = rows ? rows->PaymentRows.size() : 0;
  if (s.plan) r.planAnswers = PlanAnswers(*s.plan, s.planRequest.origination);
}

}  // namespace

const CommandParts kWhatIfParts{
    .name = "whatif",
    .summary = "what paying more saves on a loan: a monthly extra, lump sums",
    .description = kWhatIfDescription,
    .examples = kWhatIfExamples,
    .options = kWhatIfOptions,
    .required = kLoanParts.required,
    .scheduleOption = kLoanParts.scheduleOption,
    .choose = chooseWhatIf,
    .shown = kLoanParts.shown,
    .calculate = calculateWhatIf,
    .schedule = kLoanParts.schedule,
    .plan = planResult,
    .notes = kLoanParts.notes,
    .chart = planChart,
    .reportOf = kLoanParts.name,
    .takesLoanInformation = true,
    .noResultsReason = kLoanParts.noResultsReason,
};

const Command kWhatIfCommand = framedCommand<kWhatIfParts>();

}  // namespace accrua::cli
