#include "daily/daily_calc.h"

#include "text/exit_rules.h"
#include "text/money.h"

namespace accrua {

namespace {

DailyCheck failure(DailyCheck r, std::string message, Field focus) {
  r.passed = false;
  r.message = std::move(message);
  r.focus = focus;
  return r;
}

// The value of a text the checks have passed. The rewritten principal reads
// back unless its cents pushed it past the extended range.
Extended passedMoney(std::string_view text) {
  const std::optional<Extended> v = ParseMoney(text);
  if (!v) throw ArithmeticFault(FaultKind::Overflow);
  return *v;
}

}  // namespace

DailyCheck CheckDailyEntries(std::string_view days, std::string_view principal, std::string_view rate,
                             std::string_view payment) {
  DailyCheck r;
  const std::optional<std::int32_t> daysValue = ParseWholeNumber(days);
  if (!daysValue) return failure(r, notValidInteger(days), Field::MaskEdit_Days);
  if (*daysValue <= 0) {
    r = failure(r, "You must enter a valid number of days in order to continue!", Field::MaskEdit_Days);
    r.replacement = DailyCheck::Replacement{Field::MaskEdit_Days, "1"};
    return r;
  }
  const std::optional<Extended> principalValue = ParseMoney(principal);
  if (!principalValue) return failure(r, notValidValue(principal), Field::MaskEdit_DayPrinciple);
  if (*principalValue == 0) {
    return failure(r, "You must enter the PRINCIPAL BALANCE in order to continue!", Field::MaskEdit_DayPrinciple);
  }
  r.principalRewritten = true;
  r.principalText = MoneyText(*principalValue);

  const std::optional<Extended> rateValue = ParseMoney(rate);
  if (!rateValue) return failure(r, notValidValue(rate), Field::MaskEdit_DayInterest);
  if (*rateValue == 0) {
    return failure(r, "You must enter the INTEREST RATE in order to continue!", Field::MaskEdit_DayInterest);
  }
  if (!ParseMoney(payment)) return failure(r, notValidValue(payment), Field::MaskEdit_DayPayment);
  r.passed = true;
  return r;
}

DailyAnswers CalcDailyInterest(std::int32_t days, Extended principal, Extended annualRate, Extended payment) {
  DailyAnswers a;
  const Extended rateFraction = xmul(annualRate, kCent);
  const Extended yearly = xmul(principal, rateFraction);
  a.dailyInterest = xmul(yearly, kDay);
  a.periodInterest = xmul(static_cast<Extended>(days), a.dailyInterest);
  const Extended roundedInterest = RoundToCents(a.periodInterest);
  a.principalPayment = RoundToCents(xsub(payment, roundedInterest));
  a.remainingBalance = RoundToCents(xsub(principal, a.principalPayment));
  a.unpaidInterest = 0;
  if (a.principalPayment < 0) {
    // The payment does not cover the interest: what is left unpaid comes
    // from the unrounded interest and is added to the balance as it is.
    a.unpaidInterest = RoundToCents(xsub(a.periodInterest, payment));
    a.remainingBalance = xadd(principal, a.unpaidInterest);
    a.principalPayment = 0;
  }
  return a;
}

void BitBtn_DayCalculateClick(Outcome& out) {
  try {
    const DailyCheck check =
        CheckDailyEntries(out.text(Field::MaskEdit_Days), out.text(Field::MaskEdit_DayPrinciple),
                          out.text(Field::MaskEdit_DayInterest), out.text(Field::MaskEdit_DayPayment));
    if (check.principalRewritten) out.setText(Field::MaskEdit_DayPrinciple, check.principalText);
    if (!check.passed) {
      out.message(BoxKind::Error, check.message);
      if (check.replacement) out.setText(check.replacement->field, check.replacement->text);
      out.focus(check.focus);
      return;
    }
    const Form& form = out.form();
    const DailyAnswers a = CalcDailyInterest(ParseWholeNumber(form.text(Field::MaskEdit_Days)).value_or(0),
                                             passedMoney(form.text(Field::MaskEdit_DayPrinciple)),
                                             passedMoney(form.text(Field::MaskEdit_DayInterest)),
                                             passedMoney(form.text(Field::MaskEdit_DayPayment)));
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
    out.enableResults(Page::Daily);
  } catch (const ArithmeticFault& fault) {
    out.fault(fault.what());
  }
}

}  // namespace accrua
