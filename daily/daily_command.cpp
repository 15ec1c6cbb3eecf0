/*
 * Turns the daily tab's texts into answers in two passes: the checks validate the fields and stop
 * at the first refusal, then the click handler reads the same fields again and calculates. The
 * form inside Outcome carries the values between the two, so the checks must run first.
 */
#include "daily/daily_command.h"

#include "checks/refusal.h"
#include "text/money.h"

namespace accrua {

bool CheckDailyEntries(Outcome& out) {
  using F = Field;
  const std::optional<std::int32_t> days = wholeNumberOrRefuse(out, F::MaskEdit_Days);
  if (!days) return false;
  if (*days <= 0) {
    refuse(out,
           Refusal{BoxKind::Error, kDaysInvalidMessage, F::MaskEdit_Days, Refusal::Replacement{F::MaskEdit_Days, "1"}});
    return false;
  }
  const std::optional<Extended> principal =
      nonZeroMoneyOrRefuse(out, F::MaskEdit_DayPrinciple, kPrincipalMissingMessage);
  if (!principal) return false;
  // This precedes the rate and payment checks, so a refusal there still leaves the principal
  // rewritten. The field is watched, so a changed text also disables the reports.
  out.setText(F::MaskEdit_DayPrinciple, MoneyText(*principal));

  if (!nonZeroMoneyOrRefuse(out, F::MaskEdit_DayInterest, kRateMissingMessage)) return false;
  return moneyOrRefuse(out, F::MaskEdit_DayPayment).has_value();
}

// Days 10, principal 1000, rate 36.5 and payment 50 give 1 a day, 10 for the period, 40 off the
// principal and 960 remaining.
void BitBtn_DayCalculateClick(Outcome& out) {
  withFaultsRecorded(out, [&] {
    if (!CheckDailyEntries(out)) return;
    // The fields as they now read: the principal as the check rewrote it.
    const DailyAnswers a =
        CalcDailyInterest(passedCount(out, Field::MaskEdit_Days), passedMoney(out, Field::MaskEdit_DayPrinciple),
                          passedMoney(out, Field::MaskEdit_DayInterest), passedMoney(out, Field::MaskEdit_DayPayment));
    // Every text is made before the first is written, so a fault leaves
    // the answers of the last calculation whole.
    std::string accrued = MoneyText(a.unpaidInterest);
    std::string dailyRate = GeneralNumberText(a.dailyInterest);
    std::string perPeriod = MoneyText(a.periodInterest);
    std::string principalPayment = MoneyText(a.principalPayment);
    std::string remaining = MoneyText(a.remainingBalance);
    out.setText(Field::MaskEdit_IntAccrued, std::move(accrued));
    out.setText(Field::MaskEdit_DailyRate, std::move(dailyRate));
    out.setText(Field::MaskEdit_IntPerPeriod, std::move(perPeriod));
    out.setText(Field::MaskEdit_principlePayment, std::move(principalPayment));
    out.setText(Field::MaskEdit_RemainingBalance, std::move(remaining));
    // Reached only when every check passed and no fault was raised; a refused run leaves the
    // lambda early.
    out.enableResults(Page::Daily);
  });
}

}  // namespace accrua
