// Random field texts through each tab's Calculate command, as the window
// runs it (the exit rule of the field left first), and the row stores and
// answers through the three report builders. A few commands run on the same
// state, so a refused or faulting command meets the rows of an earlier one.
//
// Properties, beyond running within the time a 12000-month schedule takes:
// - loan: the four stores have equal size, at most 12000 lines, every line
//   reads back as a number; each balance is the previous one (the principal
//   for the first) minus the principal part, and each payment is its
//   principal plus interest, in cents; payments never grow; the report
//   commands end enabled only over a schedule built by this command, whose
//   answers agree with the rows;
// - savings: two stores of equal size, at most 12011 periods, the count the
//   term gives, each balance the previous one plus the interest, and the
//   answers equal to the last row and the sum of the interest;
// - daily: the date exit rule leaves dates in both fields and the day count
//   between them; the answers split the payment as the tab says;
// - reports: only a sum beyond the extended range may fail; every line has
//   its layout's width and columns wherever the values fit; the amortization
//   report is the one the same rows held as texts give.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "checks/exit_rules.h"
#include "core/extended.h"
#include "core/fields.h"
#include "core/outcome.h"
#include "daily/daily_command.h"
#include "daily/date_fields.h"
#include "fuzz/fuzz_check.h"
#include "loan/loan_command.h"
#include "loan/loan_state.h"
#include "report/amortization_report.h"
#include "report/daily_report.h"
#include "report/report_document.h"
#include "report/savings_report.h"
#include "savings/savings_calc.h"
#include "savings/savings_command.h"
#include "text/date.h"
#include "text/money.h"

namespace accrua::fuzz {
namespace {

// Texts near the edges the checks and calculations care about.
// clang-format off
constexpr const char* kEdgeTexts[] = {
    "0", "1", "-1", "2", "3", "5", "6", "9", "11", "12", "13", "30", "-3", "-12", "100", "999", "1000", "1001",
    "12000", "12001", "-12000", "2147483647", "-2147483648", "$7FFFFFFF", "$80000000", "$FFFFFFFF", "$1F",
    "0.00", "-0.00", ".", "0.005", "0.01", "-0.01", "1E3", "1e3", "  12.5", "100000", "599.55", "500", "500.01",
    "1000", "2000", "1234.567", "-5000", "10000", "0.0005", "-1200", "1200", "1e-20", "1e20", "1e300",
    "1e4000", "1e4930", "-1e4930", "1.1897314953572317650e4932", "-1.1897314953572317650e4932",
    "1.18973149535723176e4932", "1e-4940", "3.6e-4951", "9999999999999999", "1e15", "1e16", "1e18",
    "0.4999999999999999999", "12.345", "8", "65.75", "65.74", "88.85",
};
// clang-format on

std::string fieldText(FuzzedDataProvider& p) {
  // Five kinds of text, equally likely: raw bytes, an edge text, a small number in the range of
  // terms and rates, any 32-bit number, and a decimal of any size. Nothing here makes the text
  // valid, so refusals are tested as much as calculations.
  switch (p.ConsumeIntegralInRange<int>(0, 4)) {
    case 0: return p.ConsumeRandomLengthString(24);
    case 1: {
      std::string s = kEdgeTexts[p.ConsumeIntegralInRange<std::size_t>(0, std::size(kEdgeTexts) - 1)];
      // About one edge text in eight gets up to three stray characters after it, so a parser that
      // stops early is tried on a good number with a bad end.
      if (p.ConsumeIntegralInRange<int>(0, 7) == 0) s += p.ConsumeRandomLengthString(3);
      return s;
    }
    case 2: return IntegerText(p.ConsumeIntegralInRange<std::int32_t>(-30, 1300));
    case 3: return IntegerText(p.ConsumeIntegral<std::int32_t>());
    default: {
      // A decimal with a point somewhere and sometimes an exponent.
      std::string s = IntegerText(p.ConsumeIntegral<std::int64_t>() >> p.ConsumeIntegralInRange<int>(0, 62));
      // A draw of 0 or of the full length leaves the number whole, and a point is not put directly
      // after the minus. "-123" with point 2 becomes "-1.23"; with point 1 it stays "-123".
      const std::size_t point = p.ConsumeIntegralInRange<std::size_t>(0, s.size());
      if (point > 0 && point < s.size() && s[point - 1] != '-') s.insert(point, ".");
      // The exponents run past both ends of the extended range that the edge texts sit at, about
      // 3.6E-4951 and 1.19E4932, so overflow and underflow both turn up.
      if (p.ConsumeIntegralInRange<int>(0, 3) == 0) s += "E" + IntegerText(p.ConsumeIntegralInRange<int>(-4960, 4940));
      return s;
    }
  }
}

// The day is drawn last because its upper limit depends on the year and month already drawn; the
// result is therefore a real calendar date, February 29 included in leap years only.
Date someDate(FuzzedDataProvider& p) {
  Date d;
  d.year = p.ConsumeIntegralInRange<int>(1, 9999);
  d.month = p.ConsumeIntegralInRange<int>(1, 12);
  d.day = p.ConsumeIntegralInRange<int>(1, daysInMonth(d.year, d.month));
  return d;
}

// Only the last two kinds are sure to be written by the date formatter; callers must expect the
// empty mask and plain garbage too.
std::string dateText(FuzzedDataProvider& p, Date today) {
  switch (p.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return std::string(kEmptyDateText);
    case 1: return p.ConsumeRandomLengthString(12);
    case 2: return FormatDateText(today);
    default: return FormatDateText(someDate(p));
  }
}

// Cents of a text below 1e12 in magnitude: there the 15 significant digits
// of the row stores and the 18 of the money texts are exact to the cent.
std::optional<std::int64_t> moderateCents(std::string_view text) {
  const auto c = textCents(text);
  // The result is empty both for a text without cents and for one at or beyond 1e14 cents. Callers
  // take an empty result as "cannot be compared exactly" and skip the check, so it must not be
  // read as a failure.
  if (!c || *c >= 100000000000000LL || *c <= -100000000000000LL) return std::nullopt;
  return c;
}

// Writes the sign apart from the magnitude so that amounts under one unit keep it: -5 gives "-",
// then "0.", then "0" and "5", so "-0.05". Zero gives "0.00" and never "-0.00", which makes the
// result fit for direct comparison with the form's answers.
std::string centsText(std::int64_t cents) {
  const bool negative = cents < 0;
  const std::int64_t m = negative ? -cents : cents;
  std::string s = negative ? "-" : "";
  s += std::to_string(m / 100) + ".";
  s.push_back(static_cast<char>('0' + (m % 100) / 10));
  s.push_back(static_cast<char>('0' + m % 10));
  return s;
}

// Only spaces are removed, and a text of nothing but spaces becomes empty. The report checks cut
// fixed columns and use this to drop the alignment padding before comparing a cell.
std::string trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// The length is tested first because the subtraction is unsigned: with a tail longer than the text
// it would wrap round and substr would throw.
bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// No length test is needed, as substr cuts the count to what is there and a shorter text then
// compares unequal.
bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// The steps of a command: a fault, if any, is the last one.
void checkSteps(const Outcome& out) {
  const auto& steps = out.steps();
  // Written as i + 1 < size because size - 1 would wrap round for an empty list. The last step is
  // left out of the loop, since a fault is allowed there.
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    FUZZ_CHECK(steps[i].kind != Step::Kind::Fault, "a step after the fault");
  }
}

// Looks through the whole list, so the step may stand anywhere. For a fault this comes to the same
// as looking at the end, once checkSteps has passed; a message may be followed by other steps.
bool ended(const Outcome& out, Step::Kind kind) {
  return std::any_of(out.steps().begin(), out.steps().end(), [&](const Step& s) { return s.kind == kind; });
}

// Any exception other than an ArithmeticFault escaping a command is a fault
// of the program: the window would show the library's bare text.
template <typename F>
void guarded(const char* what, F&& f) {
  // Handlers are tried in order, so the one for ArithmeticFault has to stay first: it lets the
  // fault through to the caller, which decides whether the rows justify it. Below the general
  // handler it could be reported as a violation instead.
  try {
    f();
  } catch (const ArithmeticFault&) {
    throw;
  } catch (const std::exception& e) {
    // typeid on the reference gives the type actually thrown, not std::exception, which tells
    // apart errors whose what() texts are alike.
    violated("unexpected exception", __FILE__, __LINE__, std::string(what) + ": " + typeid(e).name() + " " + e.what());
  }
}

// ACCRUA_FUZZ_TRACE=1 prints each command and its entries, to see what a
// kept input does when it is run again.
const bool kTrace = std::getenv("ACCRUA_FUZZ_TRACE") != nullptr;

// Called before the exit rule and the command, so the texts are those the command starts from and
// a crash still leaves its entries as the last line printed. The choice is the loan mode or the
// compounding index, and 0 for the daily tab.
void trace(const char* command, const Form& form, std::initializer_list<Field> fields, int choice) {
  if (!kTrace) return;
  std::fprintf(stderr, "%s (%d):", command, choice);
  for (Field f : fields) std::fprintf(stderr, " %s", shown(form.text(f).substr(0, 80)).c_str());
  std::fprintf(stderr, "\n");
}

// ------------------------------------------------------------------- loan

struct LoanCentSums {
  // All in cents. A row is added only if its amounts are below 1e10 cents, so 12000 rows stay
  // under 1.2e14 and cannot overflow. Once moderate is false the sums lack some rows and must not
  // be compared with anything.
  std::int64_t paid = 0, principal = 0, interest = 0;
  bool moderate = true;  // every row below 1e8, so the sums are exact cents
};

// The row properties; base is the principal the schedule started from.
LoanCentSums checkLoanRows(const LoanRows& rows, std::optional<std::int64_t> base) {
  const std::size_t n = rows.PaymentRows.size();
  // This has to come before the loop, which indexes all four stores by the size of the first.
  FUZZ_CHECK(rows.PrincipalRows.size() == n && rows.InterestRows.size() == n && rows.BalanceRows.size() == n,
             "loan stores of different sizes");
  FUZZ_CHECK(n <= static_cast<std::size_t>(kMaxLoanMonths), "loan schedule of " + std::to_string(n) + " rows");
  LoanCentSums sums;
  // Without a base, as when the principal was too large for exact cents, the first row's balance
  // goes unchecked and the chain starts from that balance instead.
  std::optional<std::int64_t> previous = base;
  std::optional<std::int64_t> previousPayment;
  for (std::size_t k = 0; k < n; ++k) {
    const std::string& pay = rows.PaymentRows[k];
    const std::string& prin = rows.PrincipalRows[k];
    const std::string& intr = rows.InterestRows[k];
    const std::string& bal = rows.BalanceRows[k];
    const std::string at = "row " + std::to_string(k + 1) + ": " + pay + " " + prin + " " + intr + " " + bal;
    // Every text must parse whatever its size; the cent checks below apply only to those amounts
    // that are moderate.
    for (const std::string* t : {&pay, &prin, &intr, &bal}) FUZZ_CHECK(ParseMoney(*t).has_value(), at);
    const auto cp = moderateCents(pay), cr = moderateCents(prin), ci = moderateCents(intr), cb = moderateCents(bal);
    if (cp && cr && ci) FUZZ_CHECK(*cp == *cr + *ci, at);
    if (previous && cr && cb) {
      // With 1000.00 before and a principal part of 83.33, 100000 - 8333 = 91667, so the balance
      // must read 916.67. The subtraction is done in whole cents, so no tolerance is needed.
      FUZZ_CHECK(*cb == *previous - *cr, at + ", previous balance " + centsText(*previous));
    }
    // Equal payments pass, and so does a smaller last one that clears the rest of the balance.
    if (cp && previousPayment) FUZZ_CHECK(*cp <= *previousPayment, at);
    // A balance too large for exact cents empties this, which skips the next row's balance check
    // only; the chain picks up again at the next moderate balance.
    previous = cb;
    previousPayment = cp;
    if (cp && cr && ci && *cp < 10000000000LL && *cp > -10000000000LL && *cr < 10000000000LL && *cr > -10000000000LL &&
        *ci < 10000000000LL && *ci > -10000000000LL) {
      sums.paid += *cp;
      sums.principal += *cr;
      sums.interest += *ci;
    } else {
      // This is never set back: one large or unreadable row makes the totals unusable for the
      // whole schedule.
      sums.moderate = false;
    }
  }
  return sums;
}

// The month (1 to 12) and year of a payment date text "mm/dd/yyyy[y]".
std::optional<std::pair<int, int>> monthYear(std::string_view date) {
  // The year takes everything after the second slash because it can have five digits: a loan made
  // in 9999 with 12000 payments runs on for 1000 years. "03/31/10005" gives month 3 and year
  // 10005. The day is left to the caller.
  if (date.size() < 10 || date[2] != '/' || date[5] != '/') return std::nullopt;
  int month = (date[0] - '0') * 10 + (date[1] - '0');
  int year = 0;
  for (char c : date.substr(6)) year = year * 10 + (c - '0');
  return std::make_pair(month, year);
}

const std::string kLoanHeader =
    "     PMT     DATE           PAYMENT AMOUNT       PRINCIPAL         INTEREST          BALANCE___";

// Checks the eight fixed lines at the top, then walks the rest, sorting each line into empty,
// repeated header, totals or payment. The n-th payment line is matched with the n-th row, so an
// extra, lost or displaced line shows up as a mismatch or in the final counts.
void checkAmortizationReport(const ReportDocument& doc, const Form& form, bool paymentShown, const LoanRows& rows,
                             const LoanInformation& info, const LoanCentSums& sums) {
  const std::vector<ReportLine> lines(doc.lines().begin(), doc.lines().end());
  FUZZ_CHECK(lines.size() >= 8, "short amortization report");
  FUZZ_CHECK(lines[0].text.size() == 92 && endsWith(lines[0].text, "Amortization Schedule"), lines[0].text);
  FUZZ_CHECK(lines[0].format.bold && lines[0].format.size == 12, "title format");
  FUZZ_CHECK(lines[1].text.empty(), lines[1].text);
  FUZZ_CHECK(lines[2].text == "     " + info.purpose + " LOAN", lines[2].text);
  // When the payment was what the command worked out, the report has to take it from the answer
  // field; in the other modes it comes from the entry.
  const std::string payment =
      PadTwoDecimals(form.text(paymentShown ? Field::MaskEdit_PaymentAnswer : Field::MaskEdit_Payment));
  // Each line is a left part and a right part. Only the start and the end of the line are
  // compared, so that long field texts, which leave no room for padding, can still be checked.
  const std::pair<std::string, std::string> halves[3] = {
      {"     INTEREST RATE:  " + form.text(Field::MaskEdit_Interest) + "%",
       "BEGINNING BALANCE:  " + PadTwoDecimals(form.text(Field::MaskEdit_Principle))},
      {"     NUMBER OF PAYMENTS:  " + form.text(Field::MaskEdit_TotalNumberPayments), "MONTHLY PAYMENT:  " + payment},
      {"     DATE OF LOAN:  " + info.dateText, "AMORTIZED BASE:   365"},
  };
  for (int i = 0; i < 3; ++i) {
    const std::string& t = lines[3 + i].text;
    FUZZ_CHECK(startsWith(t, halves[i].first) && endsWith(t, halves[i].second), t);
    // The parts have 57 and 35 columns, 92 together. The width is promised only if both fit, as a
    // longer text pushes the line out.
    if (halves[i].first.size() <= 57 && halves[i].second.size() <= 35) FUZZ_CHECK(t.size() == 92, t);
  }
  FUZZ_CHECK(lines[6].text.empty(), lines[6].text);
  FUZZ_CHECK(lines[7].text == kLoanHeader && lines[7].format.underline && lines[7].format.bold, lines[7].text);

  const std::size_t n = rows.PaymentRows.size();
  // Any schedule closes with one totals block, hence the 1; each later January adds another in the
  // loop. An empty schedule has none.
  std::size_t payments = 0, yearly = 0, overall = 0, expectedBlocks = n > 0 ? 1 : 0;
  const std::string* lastOverall = nullptr;
  for (std::size_t li = 8; li < lines.size(); ++li) {
    const ReportLine& line = lines[li];
    const std::string& t = line.text;
    // The column header may come again further down, so it is passed over rather than counted as a
    // payment line.
    if (t.empty() || t == kLoanHeader) continue;
    if (startsWith(t, "     YEARLY TOTALS   ") || startsWith(t, "     OVERALL TOTALS  ")) {
      // After the five leading spaces the first letter is Y or O, which is enough to tell the two
      // kinds of totals apart.
      const bool isYearly = t[5] == 'Y';
      (isYearly ? yearly : overall) += 1;
      // Keeps the latest one, as the overall totals build up and only the last covers every row.
      // The pointer stays good because the copied lines are not changed.
      if (!isYearly) lastOverall = &t;
      FUZZ_CHECK(line.format.bold, t);
      continue;
    }
    // Must come before the row is read: j indexes the stores below, and one line too many would
    // read past their end.
    FUZZ_CHECK(payments < n, "more payment lines than rows: " + t);
    const std::size_t j = payments++;
    FUZZ_CHECK(!line.format.bold && !line.format.underline, t);
    // The first payment falls one month after the origination; a year-end
    // block comes before every January but the first payment's.
    const int monthsOn = info.origination.month - 1 + static_cast<int>(j) + 1;
    // monthsOn counts months from January of the loan's year. A loan of November gives 11
    // (December) for the first payment and 12 (January) for the second, which adds a block. A loan
    // of December gives 12 at once, but there j is 0 and no year has been closed yet.
    if (j > 0 && monthsOn % 12 == 0) ++expectedBlocks;
    const std::string number = std::to_string(j + 1);
    const std::string cells[4] = {PadTwoDecimals(rows.PaymentRows[j]), PadTwoDecimals(rows.PrincipalRows[j]),
                                  PadTwoDecimals(rows.InterestRows[j]), PadTwoDecimals(rows.BalanceRows[j])};
    const int widths[4] = {15, 19, 17, 18};
    // The columns are 8 for the number, 15 for the date, then the four widths: 8 + 15 + 15 + 19 +
    // 17 + 18 = 92. From payment 1000 on, or with a wider amount, the layout is not checked.
    bool fits = number.size() <= 3;
    for (int c = 0; c < 4; ++c) fits = fits && static_cast<int>(cells[c].size()) <= widths[c];
    // The line has already been counted, and so has its year-end block, so skipping the layout
    // does not upset the totals at the end.
    if (!fits) continue;
    FUZZ_CHECK(t.size() == 92, t);
    FUZZ_CHECK(trimmed(t.substr(0, 8)) == number, t);
    const std::string date = trimmed(t.substr(8, 15));
    const auto my = monthYear(date);
    FUZZ_CHECK(my.has_value(), t);
    // For monthsOn 11 this is month 12 of the loan's year; for 12 it is month 1 and the division
    // below adds a year.
    const int month = monthsOn % 12 + 1;
    const int year = info.origination.year + monthsOn / 12;
    FUZZ_CHECK(my->first == month && my->second == year, t);
    // The loan's day, pulled back to the end of a shorter month.
    const int d = info.origination.day;
    const bool leapYear = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Each month starts again from the loan's own day, not from the previous payment's. A loan of
    // the 31st falls on February 28 and then on March 31, not March 28.
    int day = d;
    if (month == 2 && d >= 29) day = leapYear ? 29 : 28;
    if (d == 31 && (month == 4 || month == 6 || month == 9 || month == 11)) day = 30;
    // Adding 100 and dropping the first digit gives two digits: day 7 becomes 107 and then "07".
    const std::string dayText = std::to_string(100 + day).substr(1);
    FUZZ_CHECK(date.substr(3, 2) == dayText, t);
    // The amounts begin after the number and date columns, 8 + 15.
    std::size_t col = 23;
    for (int c = 0; c < 4; ++c) {
      FUZZ_CHECK(trimmed(t.substr(col, static_cast<std::size_t>(widths[c]))) == cells[c], t);
      col += static_cast<std::size_t>(widths[c]);
    }
  }
  // The loop catches too many payment lines; this catches too few.
  FUZZ_CHECK(payments == n, "payment lines " + std::to_string(payments) + " for " + std::to_string(n) + " rows");
  {
    // Every block has one yearly and one overall line, so the two counts must match each other as
    // well as the number of year ends.
    FUZZ_CHECK(yearly == overall && yearly == expectedBlocks, "totals blocks " + std::to_string(yearly) + "/" +
                                                                  std::to_string(overall) + ", years " +
                                                                  std::to_string(expectedBlocks));
  }
  if (n > 0 && lastOverall && sums.moderate) {
    const std::string& t = *lastOverall;
    // The line is 21 columns of label, then 17, 19 and 17 for payments, principal and interest, 74
    // in all. A line of another length has an amount outside its column, and cutting it at these
    // positions would give wrong texts.
    if (t.size() == 74) {
      FUZZ_CHECK(trimmed(t.substr(21, 17)) == centsText(sums.paid) &&
                     trimmed(t.substr(38, 19)) == centsText(sums.principal) &&
                     trimmed(t.substr(57, 17)) == centsText(sums.interest),
                 t);
    }
  }
}

// Lives through all commands of one input. The principal is remembered here because the form may
// already hold a new one while the rows are still those of an earlier command.
struct LoanRun {
  LoanState state;
  LoanRows rows;
  std::optional<std::int64_t> base;  // the principal in cents of the rows now stored
};

void runLoanCommand(FuzzedDataProvider& p, LoanRun& run, Form& form, Date today) {
  const Field entries[] = {Field::MaskEdit_Principle, Field::MaskEdit_Interest, Field::MaskEdit_Payment,
                           Field::MaskEdit_Years, Field::MaskEdit_Months};
  for (Field f : entries) {
    // Fields not drawn keep their text from the command before, so entries mix with answers the
    // program wrote itself.
    if (p.ConsumeBool()) form.set(f, fieldText(p));
  }
  const LoanMode mode = static_cast<LoanMode>(p.ConsumeIntegralInRange<int>(0, 2));
  const LoanRows before = run.rows;
  trace("loan", form, {entries[0], entries[1], entries[2], entries[3], entries[4]}, static_cast<int>(mode));

  Outcome out(form);
  // The exit rule and the command share one Outcome, so their steps form a single list and a fault
  // in either must be its last step.
  runExitRule(entries[p.ConsumeIntegralInRange<int>(0, 4)], out);
  guarded("loan Calculate", [&] { BitBtn_CalculateClick(out, run.state, run.rows, mode); });
  checkSteps(out);

  // A refused command leaves the rows alone, and then the old base must stay, or the old rows
  // would be checked against the new principal. A rebuilt schedule equal to the old one needs no
  // new base, since its first balance and principal part are the same too.
  const bool changed = run.rows.PaymentRows != before.PaymentRows || run.rows.BalanceRows != before.BalanceRows ||
                       run.rows.PrincipalRows != before.PrincipalRows;
  if (changed) run.base = moderateCents(form.text(Field::MaskEdit_Principle));
  // Runs whatever the outcome, so rows left behind by a refused or faulting command have to keep
  // the same rules as a finished schedule.
  const LoanCentSums sums = checkLoanRows(run.rows, run.base);

  const bool faulted = ended(out, Step::Kind::Fault);
  if (out.endsEnabled()) {
    FUZZ_CHECK(!faulted && !run.rows.PaymentRows.empty(), "reports enabled over no new schedule");
    const std::size_t n = run.rows.PaymentRows.size();
    FUZZ_CHECK(form.text(Field::MaskEdit_TotalNumberPayments) == std::to_string(n),
               form.text(Field::MaskEdit_TotalNumberPayments));
    // In the amortization mode the term fields and their answers are not held to the row count.
    if (mode != LoanMode::Amortization) {
      const auto y = ParseWholeNumber(form.text(Field::MaskEdit_Years));
      const auto m = ParseWholeNumber(form.text(Field::MaskEdit_Months));
      // The term is widened to 64 bits before the multiplication so that a huge number of years
      // cannot overflow the check itself. 2 years and 6 months must give 30 rows.
      FUZZ_CHECK(y && m && static_cast<std::int64_t>(*y) * 12 + *m == static_cast<std::int64_t>(n),
                 form.text(Field::MaskEdit_Years) + " years " + form.text(Field::MaskEdit_Months) + " months");
      FUZZ_CHECK(form.text(Field::MaskEdit_YearsAnswer) == form.text(Field::MaskEdit_Years) &&
                     form.text(Field::MaskEdit_MonthsAnswer) == form.text(Field::MaskEdit_Months),
                 "answers differ from the term fields");
    }
    // The totals are compared as texts, so two decimals and the sign count as well as the value.
    if (sums.moderate) {
      FUZZ_CHECK(form.text(Field::MaskEdit_TotalPayments) == centsText(sums.paid),
                 form.text(Field::MaskEdit_TotalPayments));
      FUZZ_CHECK(form.text(Field::MaskEdit_TotalPrinciple) == centsText(sums.principal),
                 form.text(Field::MaskEdit_TotalPrinciple));
      FUZZ_CHECK(form.text(Field::MaskEdit_TotalInterest) == centsText(sums.interest),
                 form.text(Field::MaskEdit_TotalInterest));
    }
  }

  // The report over whatever the stores hold now.
  if (p.ConsumeBool()) {
    LoanInformation info = DefaultLoanInformation(today);
    if (p.ConsumeBool()) {
      std::string purpose = p.ConsumeRandomLengthString(12);
      const auto answer = LoanInformationFromAnswer(purpose, dateText(p, today), today);
      // Without an accepted purpose and date there is nothing to print, and the command ends here;
      // its rows have already been checked.
      if (!answer) return;
      info = *answer;
    }
    const bool paymentShown = mode == LoanMode::PaymentAmount;
    ReportDocument doc;
    try {
      guarded("amortization report", [&] { BuildAmortizationReport(doc, form, mode, run.rows, info); });
    } catch (const ArithmeticFault&) {
      // Adding up amounts below 1e8 cannot leave the extended range, so a fault is excused only
      // when some row was larger or unreadable.
      FUZZ_CHECK(!sums.moderate, "a fault over moderate rows");
      return;
    }
    checkAmortizationReport(doc, form, paymentShown, run.rows, info, sums);
    // The same rows held as their texts print the same report: the rows of
    // whole cents a schedule keeps are written by a shorter route.
    LoanRows texts;
    // The pairs hold pointers, so the rows are added to texts itself and not to copies. Each row
    // goes over as its text, one by one.
    for (const auto& [from, to] : {std::pair(&run.rows.PaymentRows, &texts.PaymentRows),
                                   std::pair(&run.rows.PrincipalRows, &texts.PrincipalRows),
                                   std::pair(&run.rows.InterestRows, &texts.InterestRows),
                                   std::pair(&run.rows.BalanceRows, &texts.BalanceRows)}) {
      for (std::size_t k = 0; k < from->size(); ++k) to->push_back((*from)[k]);
    }
    ReportDocument fromTexts;
    BuildAmortizationReport(fromTexts, form, mode, texts, info);
    // Equal line counts are needed before the loop, which uses one index for both reports.
    FUZZ_CHECK(fromTexts.lines().size() == doc.lines().size(), "the report from the rows' texts");
    for (std::size_t i = 0; i < doc.lines().size(); ++i) {
      FUZZ_CHECK(fromTexts.lines()[i] == doc.lines()[i], "line " + std::to_string(i) + " from the rows' texts");
    }
  }
}

// ---------------------------------------------------------------- savings

int periodsOf(int index) {
  // The callers also draw -1 and 4, which stand for no valid selection. These count as one period
  // a year, and the row count and report checks hold the program to the same rule.
  static constexpr int kPeriods[4] = {1, 2, 4, 12};
  return index >= 0 && index < 4 ? kPeriods[index] : 1;
}

// Only the interest is summed, so a balance too large for exact cents does not clear moderate. At
// most 12011 rows below 1e10 cents keep the sum far inside 64 bits.
struct SavingsCentSums {
  std::int64_t interest = 0;
  bool moderate = true;
};

SavingsCentSums checkSavingsRows(const SavingsRows& rows, std::optional<std::int64_t> base) {
  const std::size_t n = rows.SavingsInterestRows.size();
  FUZZ_CHECK(rows.SavingsBalanceRows.size() == n, "savings stores of different sizes");
  // The largest schedule is the longest term in monthly periods plus 11 odd months.
  FUZZ_CHECK(n <= static_cast<std::size_t>(kMaxSavingsYears) * 12 + 11, "savings rows " + std::to_string(n));
  SavingsCentSums sums;
  std::optional<std::int64_t> previous = base;
  for (std::size_t k = 0; k < n; ++k) {
    const std::string& intr = rows.SavingsInterestRows[k];
    const std::string& bal = rows.SavingsBalanceRows[k];
    const std::string at = "period " + std::to_string(k + 1) + ": " + intr + " " + bal;
    FUZZ_CHECK(ParseMoney(intr).has_value() && ParseMoney(bal).has_value(), at);
    const auto ci = moderateCents(intr), cb = moderateCents(bal);
    // A balance of 100.00 with 0.42 interest must be followed by 100.42. As in the loan rows, an
    // amount beyond exact cents breaks the chain for the rows it touches and no further.
    if (previous && ci && cb) FUZZ_CHECK(*cb == *previous + *ci, at + ", previous " + centsText(*previous));
    previous = cb;
    if (ci && *ci < 10000000000LL && *ci > -10000000000LL) {
      sums.interest += *ci;
    } else {
      sums.moderate = false;
    }
  }
  return sums;
}

// Gives the time passed in years, worked out in integers so that no binary rounding comes in.
// Period 8 of monthly compounding: (1600 + 12) / 24 = 67, so "0.67"; period 7: (1400 + 12) / 24 =
// 58, so "0.58".
std::string expectedYearText(std::size_t period, int ppy) {
  // Hundredths of period / ppy, half up; never an exact half for these
  // divisors except where the quotient is exact.
  const std::int64_t hundredths = (static_cast<std::int64_t>(period) * 200 + ppy) / (2 * ppy);
  return centsText(hundredths);
}

void checkSavingsReport(const ReportDocument& doc, const Form& form, int index, const SavingsRows& rows,
                        ReportDevice device, const SavingsCentSums& sums) {
  const std::vector<ReportLine> lines(doc.lines().begin(), doc.lines().end());
  FUZZ_CHECK(lines.size() >= 6, "short savings report");
  // The device changes the width of the title line only; all the other widths checked below are
  // the same for printer and preview.
  FUZZ_CHECK(lines[0].text.size() == (device == ReportDevice::Printer ? 91u : 95u) &&
                 endsWith(lines[0].text, "Interest Earned on Deposit"),
             lines[0].text);
  const std::string left = "     INTEREST RATE:  " + form.text(Field::MaskEdit_SaveInterest) + "%";
  const std::string right = "AMOUNT DEPOSITED:  " + PadTwoDecimals(form.text(Field::MaskEdit_SaveAmount));
  FUZZ_CHECK(startsWith(lines[2].text, left) && endsWith(lines[2].text, right), lines[2].text);
  if (left.size() <= 57 && right.size() <= 35) FUZZ_CHECK(lines[2].text.size() == 92, lines[2].text);
  const std::string& header = lines[5].text;
  // Pins each column title to its place, and the 25 underscores from column 70 bring the line to
  // 95. The loop below uses this same line to recognise repeated headers.
  FUZZ_CHECK(header.size() == 95 && header.substr(22, 3) == "PMT" && header.substr(29, 4) == "YEAR" &&
                 header.substr(44, 8) == "INTEREST" && header.substr(63, 7) == "BALANCE" &&
                 header.substr(70) == std::string(25, '_'),
             header);

  const int ppy = periodsOf(index);
  // 22 spaces and 48 dashes end at column 70, flush with the right edge of the period lines.
  const std::string rule = std::string(22, ' ') + std::string(48, '-');
  const std::size_t n = rows.SavingsInterestRows.size();
  std::size_t periods = 0, rules = 0, expectedRules = 0;
  const std::string* lastOverall = nullptr;
  for (std::size_t li = 6; li < lines.size(); ++li) {
    const std::string& t = lines[li].text;
    if (t.empty() || t == header) continue;
    if (t == rule) {
      ++rules;
      continue;
    }
    const std::string label = trimmed(t.substr(0, std::min<std::size_t>(t.size(), 37)));
    if (startsWith(label, "YEARLY TOTALS") || startsWith(label, "OVERALL TOTALS")) {
      FUZZ_CHECK(lines[li].format.bold, t);
      if (label[0] == 'O') lastOverall = &t;
      continue;
    }
    FUZZ_CHECK(periods < n, "more period lines than rows: " + t);
    const std::size_t j = periods++;
    // A rule closes each full year and also the last period, but only one is due when both fall
    // together. 30 monthly periods give rules after 12, 24 and 30; 24 periods give two.
    if ((j + 1) % static_cast<std::size_t>(ppy) == 0 || j + 1 == n) ++expectedRules;
    const std::string number = std::to_string(j + 1) + ".";
    const std::string year = expectedYearText(j + 1, ppy);
    const std::string& intr = rows.SavingsInterestRows[j];
    const std::string& bal = rows.SavingsBalanceRows[j];
    // The cells are 26, 7, 19 and 18 columns wide, 70 in all. A text too wide for its cell shifts
    // the rest, so such a line is counted but its columns are not compared.
    if (number.size() > 26 || year.size() > 7 || intr.size() > 19 || bal.size() > 18) continue;
    FUZZ_CHECK(t.size() == 70 && trimmed(t.substr(0, 26)) == number && trimmed(t.substr(26, 7)) == year &&
                   trimmed(t.substr(33, 19)) == intr && trimmed(t.substr(52, 18)) == bal,
               t + " (year " + year + ")");
  }
  FUZZ_CHECK(periods == n, "period lines " + std::to_string(periods) + " for " + std::to_string(n) + " rows");
  FUZZ_CHECK(rules == expectedRules, "rule lines " + std::to_string(rules));
  if (n > 0 && sums.moderate) {
    FUZZ_CHECK(lastOverall != nullptr, "no overall total");
    const std::string& t = *lastOverall;
    const std::string total = centsText(sums.interest);
    // The label fills columns 22 to 36 and the total starts at 37. With a total of up to 15
    // characters the line is exactly 37 + 15 = 52 wide.
    FUZZ_CHECK(t.substr(22, 15) == "OVERALL TOTALS " && trimmed(t.substr(37)) == total, t);
    if (total.size() <= 15) FUZZ_CHECK(t.size() == 52, t);
  }
}

// The base is the deposit in cents that the stored rows grew from, kept for the same reason as the
// loan's: the form can move on while the rows stay.
struct SavingsRun {
  SavingsRows rows;
  std::optional<std::int64_t> base;
};

void runSavingsCommand(FuzzedDataProvider& p, SavingsRun& run, Form& form) {
  const Field entries[] = {Field::MaskEdit_SaveAmount, Field::MaskEdit_SaveInterest, Field::MaskEdit_SaveYears,
                           Field::MaskEdit_SaveMonths};
  for (Field f : entries) {
    if (p.ConsumeBool()) form.set(f, fieldText(p));
  }
  const int index = p.ConsumeIntegralInRange<int>(-1, 4);
  const SavingsRows before = run.rows;
  trace("savings", form, {entries[0], entries[1], entries[2], entries[3]}, index);

  Outcome out(form);
  runExitRule(entries[p.ConsumeIntegralInRange<int>(0, 3)], out);
  guarded("savings Calculate", [&] { BitBtn_SaveCalculateClick(out, run.rows, CompoundingAt(index)); });
  checkSteps(out);
  const bool enabled = out.endsEnabled();
  // Ending enabled counts even if the rows look the same, as they have then just been built from
  // the amount now in the form. A fault that left different rows behind also takes the new amount.
  if (enabled || run.rows.SavingsBalanceRows != before.SavingsBalanceRows ||
      run.rows.SavingsInterestRows != before.SavingsInterestRows) {
    run.base = moderateCents(form.text(Field::MaskEdit_SaveAmount));
  }
  const SavingsCentSums sums = checkSavingsRows(run.rows, run.base);
  if (enabled) {
    FUZZ_CHECK(!ended(out, Step::Kind::Fault), "enabled after a fault");
    const auto years = ParseWholeNumber(form.text(Field::MaskEdit_SaveYears));
    const auto months = ParseWholeNumber(form.text(Field::MaskEdit_SaveMonths));
    FUZZ_CHECK(years && months, "a term that is no number passed");
    const int ppy = periodsOf(index);
    // The odd months give only their whole periods: 1 year and 5 months by quarters is 4 + 20 / 12
    // = 5 periods. A negative term may bring the count below zero, which must then leave no rows.
    const std::int64_t count = static_cast<std::int64_t>(*years) * ppy + static_cast<std::int64_t>(*months) * ppy / 12;
    FUZZ_CHECK(static_cast<std::int64_t>(run.rows.SavingsBalanceRows.size()) == std::max<std::int64_t>(0, count),
               std::to_string(run.rows.SavingsBalanceRows.size()) + " periods for " + std::to_string(*years) + "y " +
                   std::to_string(*months) + "m at " + std::to_string(ppy));
    // With no periods there is no last row, and the end balance has to be the deposit exactly as
    // the field shows it.
    const std::string expectedEnd = run.rows.SavingsBalanceRows.empty() ? form.text(Field::MaskEdit_SaveAmount)
                                                                        : run.rows.SavingsBalanceRows.back();
    FUZZ_CHECK(form.text(Field::MaskEdit_SaveEndBalance) == expectedEnd, form.text(Field::MaskEdit_SaveEndBalance));
    if (sums.moderate) {
      FUZZ_CHECK(form.text(Field::MaskEdit_SaveIntAccrued) == centsText(sums.interest),
                 form.text(Field::MaskEdit_SaveIntAccrued));
    }
  }

  if (p.ConsumeBool()) {
    // Half the reports may use a selection other than the one the rows were calculated with, as if
    // it had been changed in between. The year column and the rules must then follow the report's
    // selection.
    const int reportIndex = p.ConsumeBool() ? index : p.ConsumeIntegralInRange<int>(-1, 4);
    const ReportDevice device = p.ConsumeBool() ? ReportDevice::Printer : ReportDevice::Preview;
    ReportDocument doc;
    try {
      guarded("savings report", [&] { BuildSavingsReport(doc, form, CompoundingAt(reportIndex), run.rows, device); });
    } catch (const ArithmeticFault&) {
      FUZZ_CHECK(!sums.moderate, "a fault over moderate rows");
      return;
    }
    checkSavingsReport(doc, form, reportIndex, run.rows, device, sums);
  }
}

// ------------------------------------------------------------------ daily

void checkDailyReport(const ReportDocument& doc, const Form& form, ReportDevice device) {
  const std::vector<ReportLine> lines(doc.lines().begin(), doc.lines().end());
  // The exact count also protects the indexing below: the 11 labelled lines stand at 3, 5 and so
  // on up to 23.
  FUZZ_CHECK(lines.size() == 24, "daily report of " + std::to_string(lines.size()) + " lines");
  FUZZ_CHECK(lines[0].text.size() == (device == ReportDevice::Printer ? 93u : 97u) &&
                 endsWith(lines[0].text, "Daily Interest Results"),
             lines[0].text);
  // The labels are in printing order, and each row's place in the table decides its line. Money
  // values are set flush right in ten columns; the others follow the label directly, with their
  // suffix.
  const struct {
    const char* label;
    Field field;
    bool money;
    const char* suffix;
  } kLabels[11] = {
      {"Start Date : ", Field::MaskEdit_StartDate, false, ""},
      {"Receive Date : ", Field::MaskEdit_ReceiveDate, false, ""},
      {"Total Days : ", Field::MaskEdit_Days, false, ""},
      {"Annual Interest Rate : ", Field::MaskEdit_DayInterest, false, "%"},
      {"Daily Interest Rate : ", Field::MaskEdit_DailyRate, false, ""},
      {"Beginning Balance : ", Field::MaskEdit_DayPrinciple, true, ""},
      {"Payment Amount: ", Field::MaskEdit_DayPayment, true, ""},
      {"Interest Payment : ", Field::MaskEdit_IntPerPeriod, true, ""},
      {"Principal Payment : ", Field::MaskEdit_principlePayment, true, ""},
      {"Interest Accrued : ", Field::MaskEdit_IntAccrued, true, ""},
      {"Remaining Balance : ", Field::MaskEdit_RemainingBalance, true, ""},
  };
  for (int i = 0; i < 11; ++i) {
    const ReportLine& line = lines[3 + 2 * static_cast<std::size_t>(i)];
    // The blank lines are only between entries, so the eleventh, on the last line, has none after
    // it.
    if (i < 10) FUZZ_CHECK(lines[4 + 2 * static_cast<std::size_t>(i)].text.empty(), "no empty line between");
    FUZZ_CHECK(line.format.bold && !line.format.underline && line.format.size == 10, line.text);
    const std::string value = form.text(kLabels[i].field) + kLabels[i].suffix;
    const std::string label = kLabels[i].label;
    // A money value may have padding between it and the label, so only the label is searched for
    // here and the value is checked by position below.
    FUZZ_CHECK(line.text.find(label + (kLabels[i].money ? "" : value)) != std::string::npos, line.text);
    // Values start at column 51 and the line is 71 wide, which leaves 20 columns; a longer one has
    // no fixed layout.
    if (value.size() > 20) continue;
    FUZZ_CHECK(line.text.size() == 71 && line.text[49] == ':', line.text);
    if (kLabels[i].money && value.size() <= 10) {
      // "500.00" must stand after four spaces. Money of 11 to 20 characters no longer fits the ten
      // columns and is checked below as starting at column 51.
      FUZZ_CHECK(line.text.substr(51, 10) == std::string(10 - value.size(), ' ') + value, line.text);
    } else {
      FUZZ_CHECK(line.text.substr(51, value.size()) == value, line.text);
    }
  }
}

void runDailyCommand(FuzzedDataProvider& p, Form& form, Date today) {
  // The date fields first, as leaving one of them checks both.
  if (p.ConsumeBool()) {
    form.set(Field::MaskEdit_StartDate, dateText(p, today));
    form.set(Field::MaskEdit_ReceiveDate, dateText(p, today));
    const Field left = p.ConsumeBool() ? Field::MaskEdit_StartDate : Field::MaskEdit_ReceiveDate;
    // The date exit has an Outcome of its own, apart from the one for Calculate further down, so a
    // message box shown here is not mistaken for one of the command's.
    Outcome out(form);
    guarded("date exit", [&] { MaskEdit_StartDateExit(out, left, today); });
    checkSteps(out);
    const bool boxed = ended(out, Step::Kind::Message);
    for (const Step& s : out.steps()) {
      if (s.kind == Step::Kind::SetText &&
          (s.field == Field::MaskEdit_StartDate || s.field == Field::MaskEdit_ReceiveDate)) {
        // Whatever the rule writes into a date field must itself read as a date, even when a
        // message was shown as well.
        FUZZ_CHECK(ParseDateText(s.text, today).has_value(), "replaced by no date: " + s.text);
      }
    }
    const auto start = ParseDateText(form.text(Field::MaskEdit_StartDate), today);
    const auto receive = ParseDateText(form.text(Field::MaskEdit_ReceiveDate), today);
    if (!boxed) {
      // Equal dates are in order and give 0 days. After a message box neither the order nor the
      // day count is checked.
      FUZZ_CHECK(start && receive && *start <= *receive, "no box over dates that are not in order");
      // The count is the difference of day numbers, without the start day: 01/31/2024 to
      // 03/01/2024 is 30, as February has 29 days.
      FUZZ_CHECK(form.text(Field::MaskEdit_Days) == std::to_string(dayNumber(*receive) - dayNumber(*start)),
                 form.text(Field::MaskEdit_Days));
    }
  }
  const Field entries[] = {Field::MaskEdit_Days, Field::MaskEdit_DayPrinciple, Field::MaskEdit_DayInterest,
                           Field::MaskEdit_DayPayment};
  for (Field f : entries) {
    // This can replace the day count set by the dates, so from here on the two need not agree.
    if (p.ConsumeBool()) form.set(f, fieldText(p));
  }
  trace("daily", form,
        {Field::MaskEdit_StartDate, Field::MaskEdit_ReceiveDate, entries[0], entries[1], entries[2], entries[3]}, 0);
  Outcome out(form);
  runExitRule(entries[p.ConsumeIntegralInRange<int>(0, 3)], out);
  guarded("daily Calculate", [&] { BitBtn_DayCalculateClick(out); });
  checkSteps(out);
  if (out.endsEnabled()) {
    const auto principal = moderateCents(form.text(Field::MaskEdit_DayPrinciple));
    const auto paid = textCents(form.text(Field::MaskEdit_principlePayment));
    const auto unpaid = textCents(form.text(Field::MaskEdit_IntAccrued));
    const auto remaining = moderateCents(form.text(Field::MaskEdit_RemainingBalance));
    // The sign is looked for in the text because "-0.00" must be refused too, and as a number it
    // would pass for zero.
    FUZZ_CHECK(form.text(Field::MaskEdit_principlePayment)[0] != '-', form.text(Field::MaskEdit_principlePayment));
    FUZZ_CHECK(form.text(Field::MaskEdit_IntAccrued)[0] != '-', form.text(Field::MaskEdit_IntAccrued));
    // Interest still owed means the payment did not even cover the interest, so none of it may
    // have gone to the principal.
    if (unpaid && *unpaid > 0) FUZZ_CHECK(paid && *paid == 0, form.text(Field::MaskEdit_principlePayment));
    if (principal && remaining && paid && unpaid && *paid < 10000000000000LL && *unpaid < 10000000000000LL) {
      // Unpaid interest is added to the balance, otherwise the principal part comes off. From
      // 1000.00, a part of 88.85 leaves 911.15, while 5.00 of unpaid interest makes it 1005.00.
      const std::int64_t expected = *unpaid > 0 ? *principal + *unpaid : *principal - *paid;
      FUZZ_CHECK(*remaining == expected,
                 form.text(Field::MaskEdit_RemainingBalance) + " expected " + centsText(expected));
    }
  }
  if (p.ConsumeBool()) {
    const ReportDevice device = p.ConsumeBool() ? ReportDevice::Printer : ReportDevice::Preview;
    ReportDocument doc;
    guarded("daily report", [&] { BuildDailyReport(doc, form, device); });
    checkDailyReport(doc, form, device);
  }
}

}  // namespace
}  // namespace accrua::fuzz

// The entry point libFuzzer calls for every input. The form and both row stores are created anew
// each time, so a result depends on the input alone and a kept input does the same when run again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace accrua;
  using namespace accrua::fuzz;
  FuzzedDataProvider p(data, size);
  // The current date comes from the input and not from the clock, for the same repeatability.
  const Date today = someDate(p);
  // One form serves all three tabs, so texts set by one command are still there when another tab's
  // command follows.
  Form form;
  LoanRun loan;
  SavingsRun savings;
  const int commands = p.ConsumeIntegralInRange<int>(1, 4);
  // Stops when the data is used up, since every further draw would give its lowest value and only
  // repeat the same command.
  for (int i = 0; i < commands && p.remaining_bytes() > 0; ++i) {
    // The try is inside the loop so that a fault ends just the one command, and the next one still
    // runs on the state it left.
    try {
      switch (p.ConsumeIntegralInRange<int>(0, 2)) {
        case 0: runLoanCommand(p, loan, form, today); break;
        case 1: runSavingsCommand(p, savings, form); break;
        default: runDailyCommand(p, form, today); break;
      }
    } catch (const ArithmeticFault&) {
      // Raised past a command only by a report over rows beyond any amount,
      // which the checks above have already allowed for.
    }
  }
  // A broken property is reported by the checks themselves; the return value only tells libFuzzer
  // that the input may be kept.
  return 0;
}
