#include "savings/savings_command.h"

#include <utility>

#include "checks/refusal.h"
#include "text/money.h"

namespace accrua {

namespace {

// Yearly, Bi-Yearly and Quarterly compare the months TEXT with the accepted
// texts, so "06" is refused bi-yearly; Monthly compares the value.
bool monthsFit(std::string_view text, std::int32_t value, Compounding compounding) {
  switch (PeriodsPerYear(compounding)) {
    case 2: return text == "0" || text == "6";
    case 4: return text == "0" || text == "3" || text == "6" || text == "9";
    case 12: return value >= 0 && value <= 11;
    default: return text == "0";
  }
}

const char* monthsEnding(Compounding compounding) {
  switch (PeriodsPerYear(compounding)) {
    case 2: return "0 or 6!";
    case 4: return "0, 3, 6 or 9!";
    case 12: return "a number >= 0 and <= 11!";
    default: return "0!";
  }
}

}  // namespace

std::string CompoundingMessage(Compounding compounding) {
  return "When calculating the interest earned on a loan compounded " + IntegerText(PeriodsPerYear(compounding)) +
         " times per year," + "\n" + "the number of months must be " + monthsEnding(compounding);
}

bool CheckSavingsEntries(Outcome& out, Compounding compounding) {
  using F = Field;
  const std::optional<Extended> deposit = nonZeroMoneyOrRefuse(out, F::MaskEdit_SaveAmount, kDepositMissingMessage);
  if (!deposit) return false;
  out.setText(F::MaskEdit_SaveAmount, MoneyText(*deposit));

  if (!nonZeroMoneyOrRefuse(out, F::MaskEdit_SaveInterest, kRateMissingMessage)) return false;
  const std::optional<Term> term = termOrRefuse(out, F::MaskEdit_SaveYears, F::MaskEdit_SaveMonths);
  if (!term) return false;
  // Bounds the period count (and so the running time and the stores) and
  // keeps years x periods far inside the 32-bit range.
  if (term->years < -kMaxSavingsYears || term->years > kMaxSavingsYears) {
    refuse(out, kSavingsYearsBoundMessage, F::MaskEdit_SaveYears);
    return false;
  }
  if (!monthsFit(out.text(F::MaskEdit_SaveMonths), term->months, compounding)) {
    refuse(out, Refusal{BoxKind::Information, CompoundingMessage(compounding), F::MaskEdit_SaveMonths,
                        Refusal::Replacement{F::MaskEdit_SaveMonths, "0"}});
    return false;
  }
  return true;
}

void BitBtn_SaveCalculateClick(Outcome& out, SavingsRows& rows, Compounding compounding) {
  withFaultsRecorded(out, [&] {
    if (!CheckSavingsEntries(out, compounding)) return;
    // The values of the fields as they now read: the deposit as rewritten.
    const Extended deposit = passedMoney(out, Field::MaskEdit_SaveAmount);
    const Extended rate = passedMoney(out, Field::MaskEdit_SaveInterest);
    const std::int32_t years = passedCount(out, Field::MaskEdit_SaveYears);
    const std::int32_t months = passedCount(out, Field::MaskEdit_SaveMonths);

    // Built aside and moved in whole: a fault halfway leaves the earlier
    // rows, which still match the answer fields and the reports they feed.
    SavingsRows fresh;
    const SavingsResult result = CalcSavingsInterest(deposit, rate, years, months, PeriodsPerYear(compounding), fresh);
    rows = std::move(fresh);
    out.setText(Field::MaskEdit_SaveIntAccrued, MoneyText(result.totalInterest));
    out.setText(Field::MaskEdit_SaveEndBalance, MoneyText(result.endingBalance));
    out.enableResults(Page::Savings);
  });
}

}  // namespace accrua
