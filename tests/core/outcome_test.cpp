/*
 * Checks that an Outcome changes its Form at once while recording the steps for later playing, and
 * when its results count as enabled. Further tests cover the texts of faults and boxes and the
 * table of fields, which is walked by index up to kFieldCount.
 */
#include "core/outcome.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace accrua {
namespace {

TEST(Outcome, SetTextChangesTheFormAndIsRecordedOnlyWhenTheTextDiffers) {
  Form form;
  Outcome out(form);
  out.setText(Field::MaskEdit_Principle, "0.00");  // unchanged: no step
  EXPECT_TRUE(out.steps().empty());
  out.setText(Field::MaskEdit_Principle, "1500.00");
  EXPECT_EQ(form.text(Field::MaskEdit_Principle), "1500.00");
  // Fatal on purpose: the next line indexes steps()[0], which must not be read from an empty list.
  ASSERT_EQ(out.steps().size(), 1u);
  EXPECT_EQ(out.steps()[0].kind, Step::Kind::SetText);
}

TEST(Outcome, EndsEnabledFollowsTheWindowsEnablingRules) {
  Form form;
  Outcome out(form);
  EXPECT_FALSE(out.endsEnabled());
  out.enableResults(Page::Loan);
  EXPECT_TRUE(out.endsEnabled());
  out.setText(Field::MaskEdit_TotalPayments, "5.00");  // answer field: no change rule
  EXPECT_TRUE(out.endsEnabled());
  out.setText(Field::MaskEdit_SaveInterest, "7");  // entry field without a change rule
  EXPECT_TRUE(out.endsEnabled());
  // The enabling made for the loan page outlived the two writes above; a write to a watched field
  // ends it.
  out.setText(Field::MaskEdit_Years, "30");  // watched
  EXPECT_FALSE(out.endsEnabled());
}

TEST(Outcome, FaultTextGetsOneFullStop) {
  EXPECT_EQ(withFullStop("Floating point division by zero"), "Floating point division by zero.");
  EXPECT_EQ(withFullStop("'x' is not a valid date."), "'x' is not a valid date.");
  EXPECT_STREQ(boxCaption(BoxKind::Plain), "Accrua");
  EXPECT_STREQ(boxCaption(BoxKind::Information), "Information");
}

// The field of a component name: each name names one field.
std::optional<Field> fieldByName(std::string_view name) {
  // The first match wins. If two fields shared a name, the later one would resolve to the earlier,
  // and the round trip below would fail for it.
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (fieldName(static_cast<Field>(i)) == name) return static_cast<Field>(i);
  }
  return std::nullopt;
}

TEST(Fields, NamesRoundTripAndInitialTextsMatchTheWindow) {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const Field f = static_cast<Field>(i);
    EXPECT_EQ(fieldByName(fieldName(f)), f);
  }
  EXPECT_EQ(initialText(Field::MaskEdit_DailyRate), "0.0");
  // An empty date is not an empty string: the mask keeps both slashes and a blank for each missing
  // digit, ten characters in all.
  EXPECT_EQ(initialText(Field::MaskEdit_StartDate), "  /  /    ");
  EXPECT_FALSE(isWatched(Field::MaskEdit_SaveMonths));
  EXPECT_TRUE(isWatched(Field::MaskEdit_SaveAmount));
}

}  // namespace
}  // namespace accrua
