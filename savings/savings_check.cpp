#include "savings/savings_check.h"

#include <utility>

#include "text/exit_rules.h"
#include "text/money.h"

namespace accrua {

namespace {

SavingsCheck failure(SavingsCheck r, BoxKind box, std::string message, Field focus) {
  r.passed = false;
  r.box = box;
  r.message = std::move(message);
  r.focus = focus;
  return r;
}

// Yearly, Bi-Yearly and Quarterly compare the months TEXT with the accepted
// texts, so "06" is refused bi-yearly; Monthly compares the value.
bool monthsFit(std::string_view text, std::int32_t value, int compoundingIndex) {
  switch (PeriodsPerYear(compoundingIndex)) {
    case 2: return text == "0" || text == "6";
    case 4: return text == "0" || text == "3" || text == "6" || text == "9";
    case 12: return value >= 0 && value <= 11;
    default: return text == "0";
  }
}

const char* monthsEnding(int compoundingIndex) {
  switch (PeriodsPerYear(compoundingIndex)) {
    case 2: return "0 or 6!";
    case 4: return "0, 3, 6 or 9!";
    case 12: return "a number >= 0 and <= 11!";
    default: return "0!";
  }
}

// The value of a text the checks have passed. The rewritten deposit reads
// back unless its cents pushed it past the extended range.
Extended passedMoney(std::string_view text) {
  const std::optional<Extended> v = ParseMoney(text);
  if (!v) throw ArithmeticFault(FaultKind::Overflow);
  return *v;
}

std::int32_t passedCount(std::string_view text) { return ParseWholeNumber(text).value_or(0); }

}  // namespace

std::string CompoundingMessage(int compoundingIndex) {
  return "When calculating the interest earned on a loan compounded " + IntegerText(PeriodsPerYear(compoundingIndex)) +
         " times per year," + "\n" + "the number of months must be " + monthsEnding(compoundingIndex);
}

SavingsCheck CheckSavingsEntries(std::string_view deposit, std::string_view rate, std::string_view years,
                                 std::string_view months, int compoundingIndex) {
  SavingsCheck r;
  const std::optional<Extended> depositValue = ParseMoney(deposit);
  if (!depositValue) {
    return failure(r, BoxKind::Error, notValidValue(deposit), Field::MaskEdit_SaveAmount);
  }
  if (*depositValue == 0) {
    return failure(r, BoxKind::Error, "You must enter the AMOUNT DEPOSITED in order to continue!",
                   Field::MaskEdit_SaveAmount);
  }
  r.depositRewritten = true;
  r.depositText = MoneyText(*depositValue);

  const std::optional<Extended> rateValue = ParseMoney(rate);
  if (!rateValue) {
    return failure(r, BoxKind::Error, notValidValue(rate), Field::MaskEdit_SaveInterest);
  }
  if (*rateValue == 0) {
    return failure(r, BoxKind::Error, "You must enter the INTEREST RATE in order to continue!",
                   Field::MaskEdit_SaveInterest);
  }
  const std::optional<std::int32_t> yearsValue = ParseWholeNumber(years);
  if (!yearsValue) {
    return failure(r, BoxKind::Error, notValidInteger(years), Field::MaskEdit_SaveYears);
  }
  const std::optional<std::int32_t> monthsValue = ParseWholeNumber(months);
  if (!monthsValue) {
    return failure(r, BoxKind::Error, notValidInteger(months), Field::MaskEdit_SaveMonths);
  }
  if (*yearsValue == 0 && *monthsValue == 0) {
    return failure(r, BoxKind::Error, "You must enter the NUMBER of YEARS and/or MONTHS in order to continue!",
                   Field::MaskEdit_SaveYears);
  }
  // Bounds the period count (and so the running time and the stores) and
  // keeps years x periods far inside the 32-bit range.
  if (*yearsValue < -kMaxSavingsYears || *yearsValue > kMaxSavingsYears) {
    return failure(r, BoxKind::Error, "The number of YEARS must be between -1000 and 1000!", Field::MaskEdit_SaveYears);
  }
  if (!monthsFit(months, *monthsValue, compoundingIndex)) {
    r = failure(r, BoxKind::Information, CompoundingMessage(compoundingIndex), Field::MaskEdit_SaveMonths);
    r.replacement = SavingsCheck::Replacement{Field::MaskEdit_SaveMonths, "0"};
    return r;
  }
  r.passed = true;
  return r;
}

void BitBtn_SaveCalculateClick(Outcome& out, SavingsRows& rows, int compoundingIndex) {
  try {
    const SavingsCheck check = CheckSavingsEntries(
        out.text(Field::MaskEdit_SaveAmount), out.text(Field::MaskEdit_SaveInterest),
        out.text(Field::MaskEdit_SaveYears), out.text(Field::MaskEdit_SaveMonths), compoundingIndex);
    if (check.depositRewritten) out.setText(Field::MaskEdit_SaveAmount, check.depositText);
    if (!check.passed) {
      out.message(check.box, check.message);
      if (check.replacement) out.setText(check.replacement->field, check.replacement->text);
      out.focus(check.focus);
      return;
    }
    // The values of the fields as they now read: the deposit as rewritten.
    const Form& form = out.form();
    const Extended deposit = passedMoney(form.text(Field::MaskEdit_SaveAmount));
    const Extended rate = passedMoney(form.text(Field::MaskEdit_SaveInterest));
    const std::int32_t years = passedCount(form.text(Field::MaskEdit_SaveYears));
    const std::int32_t months = passedCount(form.text(Field::MaskEdit_SaveMonths));

    // Built aside and moved in whole: a fault halfway leaves the earlier
    // rows, which still match the answer fields and the reports they feed.
    SavingsRows fresh;
    const SavingsResult result =
        CalcSavingsInterest(deposit, rate, years, months, PeriodsPerYear(compoundingIndex), fresh);
    rows = std::move(fresh);
    out.setText(Field::MaskEdit_SaveIntAccrued, MoneyText(result.totalInterest));
    out.setText(Field::MaskEdit_SaveEndBalance, MoneyText(result.endingBalance));
    out.enableResults(Page::Savings);
  } catch (const ArithmeticFault& fault) {
    out.fault(fault.what());
  }
}

}  // namespace accrua
