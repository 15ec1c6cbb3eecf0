// The text form of a result: the boxes, the fault and the notes on standard
// error in their order, and the status the calculation's steps give.
#include "cli/text_result.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/outcome.h"

namespace accrua::cli {
namespace {

TEST(TextResult, WritesBoxesAndTheFaultInOrder) {
  Form form;
  Outcome out(form);
  out.setText(Field::MaskEdit_Principle, "5.00");
  out.message(BoxKind::Error, "first");
  out.focus(Field::MaskEdit_Principle);
  out.message(BoxKind::Plain, "second\nline");
  out.message(BoxKind::Information, "third");
  out.fault("Floating point overflow");
  Result r;
  r.takeOutcome(out);
  std::ostringstream err;
  writeTextMessages(err, r);
  EXPECT_EQ(err.str(), "Error: first\nAccrua: second\nline\nInformation: third\nAccrua: Floating point overflow.\n");
  EXPECT_EQ(r.status, kExitStopped);
}

TEST(ExitStatus, IsZeroOnlyWhenTheReportCommandsEndEnabled) {
  Form form;
  Outcome enabled(form);
  enabled.enableResults(Page::Loan);
  Result r;
  r.takeOutcome(enabled);
  EXPECT_EQ(r.status, kExitEnabled);
  Outcome disabled(form);
  disabled.enableResults(Page::Loan);
  disabled.disableResults();
  r.clear();
  r.takeOutcome(disabled);
  EXPECT_EQ(r.status, kExitStopped);
}

}  // namespace
}  // namespace accrua::cli
