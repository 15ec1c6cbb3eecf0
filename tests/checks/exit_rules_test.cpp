/*
 * Checks what happens to a field's text when the field is left: the wording of the messages, the
 * rules as run on a form, and the bare results without one. The table tests pass their rows to
 * expectRule, which derives the expected steps from the row alone, so a new case needs only a new
 * row. An unreadable amount is kept for correction, while an unreadable rate or count is replaced
 * by "0".
 */
#include "checks/exit_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace accrua {
namespace {

TEST(ExitMessages, QuoteTheTextAndEndInTheirSentence) {
  EXPECT_EQ(notValidValue("1,500"), "\"1,500\" is not a valid value!");
  EXPECT_EQ(notValidValue(""), "\"\" is not a valid value!");
  EXPECT_EQ(notValidInteger("2.5"), "\"2.5\" is not a valid integer value!");
  EXPECT_EQ(notValidDate("13/01/1998"), "\"13/01/1998\" is not a valid date!");
}

Step message(const std::string& text) { return Step::message(BoxKind::Error, text); }

// The outcome and the final text vary independently: a pass may rewrite the text, and a failure
// may leave it alone. Equal text and finalText mean that no setText step is expected.
struct RuleCase {
  const char* name;
  Field field;
  const char* text;
  bool passes;
  const char* finalText;
};

// Runs the rule on a form whose field holds the text; checks the steps in
// their order, and the text the field is left with.
void expectRule(const RuleCase& c) {
  SCOPED_TRACE(c.name);
  Form form;
  form.set(c.field, c.text);
  Outcome out(form);
  EXPECT_EQ(runExitRule(c.field, out), c.passes);
  EXPECT_EQ(form.text(c.field), c.finalText);

  std::vector<Step> expected;
  // The std::string makes this a comparison of characters; two const char* would be compared by
  // address.
  const bool changes = std::string(c.text) != c.finalText;
  // The steps are compared as a sequence, so the order counts. A rate of "6%" gives the message
  // quoting "6%", then setText to "0", then focus. Counts expect this same wording too, not that
  // of notValidInteger.
  if (!c.passes) expected.push_back(message(notValidValue(c.text)));
  if (changes) expected.push_back(Step::setText(c.field, c.finalText));
  if (!c.passes) expected.push_back(Step::focus(c.field));
  EXPECT_EQ(out.steps(), expected);
}

// Padding goes by the text, not the number: "1E3" becomes "1E3.00", which the last row shows is
// rejected when the field is left again.
TEST(MoneyExitRule, PadsAReadableTextAndKeepsAnUnreadableOne) {
  const Field f = Field::MaskEdit_Principle;
  const RuleCase cases[] = {
      {"whole", f, "1500", true, "1500.00"},
      {"one decimal", f, "1500.5", true, "1500.50"},
      {"three decimals stay", f, "1500.125", true, "1500.125"},
      {"point last stays", f, "12.", true, "12."},
      {"leading blank stays", f, " 12.5", true, " 12.50"},
      {"negative passes", f, "-3", true, "-3.00"},
      {"zero passes", f, "0", true, "0.00"},
      {"exponent gets decimals", f, "1E3", true, "1E3.00"},
      {"separator", f, "1,500", false, "1,500"},
      {"currency sign", f, "$15", false, "$15"},
      {"empty", f, "", false, ""},
      {"padded exponent", f, "1E3.00", false, "1E3.00"},
  };
  for (const auto& c : cases) expectRule(c);
}

TEST(RateExitRule, ResetsAnUnreadableTextToZero) {
  const Field f = Field::MaskEdit_Interest;
  const RuleCase cases[] = {
      {"percent sign", f, "6%", false, "0"},
      {"empty", f, "", false, "0"},
      {"readable is not reformatted", f, "6.25", true, "6.25"},
      {"whole is not padded", f, "6", true, "6"},
      {"exponent", f, "1e3", true, "1e3"},
  };
  for (const auto& c : cases) expectRule(c);
}

// 2147483648 is one more than a signed 32-bit integer holds. A leading "$" marks hexadecimal here,
// so "$1F" passes, whereas the money rule rejects "$15".
TEST(CountExitRule, ResetsAnUnreadableWholeNumberToZero) {
  const Field f = Field::MaskEdit_Years;
  const RuleCase cases[] = {
      {"fraction", f, "2.5", false, "0"},
      {"trailing blank", f, "12 ", false, "0"},
      {"too large", f, "2147483648", false, "0"},
      {"empty", f, "", false, "0"},
      {"hexadecimal passes", f, "$1F", true, "$1F"},
      {"negative passes", f, "-4", true, "-4"},
      {"leading blank passes", f, " 30", true, " 30"},
  };
  for (const auto& c : cases) expectRule(c);
}

TEST(ExitRules, EachEntryFieldRunsTheRuleOfItsClass) {
  const Field money[] = {Field::MaskEdit_Principle, Field::MaskEdit_Payment, Field::MaskEdit_SaveAmount,
                         Field::MaskEdit_DayPrinciple, Field::MaskEdit_DayPayment};
  const Field rate[] = {Field::MaskEdit_Interest, Field::MaskEdit_SaveInterest, Field::MaskEdit_DayInterest};
  const Field count[] = {Field::MaskEdit_Years, Field::MaskEdit_Months, Field::MaskEdit_SaveYears,
                         Field::MaskEdit_SaveMonths, Field::MaskEdit_Days};
  // "1.5" tells the three apart: money pads it, a rate keeps it, a count
  // rejects it.
  for (Field f : money) expectRule({"money", f, "1.5", true, "1.50"});
  for (Field f : rate) expectRule({"rate", f, "1.5", true, "1.5"});
  for (Field f : count) expectRule({"count", f, "1.5", false, "0"});

  // Answer fields and the date fields have no rule here.
  const Field none[] = {Field::MaskEdit_PaymentAnswer, Field::MaskEdit_TotalInterest, Field::MaskEdit_RemainingBalance,
                        Field::MaskEdit_StartDate, Field::MaskEdit_ReceiveDate};
  // "junk" is readable as neither an amount nor a count, so a pass with no steps shows that no
  // rule ran.
  for (Field f : none) expectRule({"no rule", f, "junk", true, "junk"});
}

TEST(ExitRules, ResultsStandAloneWithoutAForm) {
  const ExitResult money = MaskEdit_DayPrincipleExit("$15");
  EXPECT_FALSE(money.passed);
  EXPECT_EQ(money.message, "\"$15\" is not a valid value!");
  // An empty newText means the field is left as it is, which differs from a reset to "0".
  EXPECT_FALSE(money.newText.has_value());
  EXPECT_TRUE(money.focusBack);

  const ExitResult count = MaskEdit_YearsExit("2.5");
  EXPECT_FALSE(count.passed);
  EXPECT_EQ(count.message, "\"2.5\" is not a valid value!");
  // An empty optional never equals "0", so this also proves that a new text is present.
  EXPECT_EQ(count.newText, "0");
  EXPECT_TRUE(count.focusBack);

  const ExitResult padded = MaskEdit_DayPrincipleExit("1500.5");
  EXPECT_TRUE(padded.passed);
  EXPECT_EQ(padded.newText, "1500.50");
  EXPECT_FALSE(padded.focusBack);
  EXPECT_FALSE(MaskEdit_DayPrincipleExit("1500.125").newText.has_value());  // nothing to change

  const ExitResult rate = MaskEdit_InterestExit("6.25");
  EXPECT_TRUE(rate.passed);
  EXPECT_FALSE(rate.newText.has_value());
  EXPECT_FALSE(rate.focusBack);
}

}  // namespace
}  // namespace accrua
