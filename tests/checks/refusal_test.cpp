#include "checks/refusal.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/outcome.h"

namespace accrua {
namespace {

// A value read after the checks passed its text never stands in for a text
// that does not read: a money text carried past the range by its rewrite is
// an overflow, as any other in the calculation; a count text that does not
// read (the checks never ran on it) is no zero either.
TEST(PassedTexts, ReadTheirValueOrThrowNeverGiveAStandIn) {
  Form form;
  Outcome out(form);
  form.set(Field::MaskEdit_Principle, "1250.50");
  form.set(Field::MaskEdit_Years, "$1E");
  EXPECT_EQ(passedMoney(out, Field::MaskEdit_Principle), 1250.50L);
  EXPECT_EQ(passedCount(out, Field::MaskEdit_Years), 30);

  form.set(Field::MaskEdit_Principle, "1.19e4932");
  EXPECT_THROW(passedMoney(out, Field::MaskEdit_Principle), ArithmeticFault);
  for (const char* count : {"", "abc", "2.5", "2147483648"}) {
    SCOPED_TRACE(count);
    form.set(Field::MaskEdit_Years, count);
    EXPECT_THROW(passedCount(out, Field::MaskEdit_Years), std::logic_error);
  }
  EXPECT_TRUE(out.steps().empty());
}

}  // namespace
}  // namespace accrua
