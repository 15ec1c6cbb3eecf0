// A loan tab without a window: the form of field texts, the loan state and the
// row stores kept across commands, and the steps of each command as readable
// lines ("set MaskEdit_Payment=599.55", "box Error: ...", "focus ...").
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/outcome.h"
#include "loan/loan_state.h"

namespace accrua::testing {

std::string describe(const Step& step);
std::vector<std::string> describe(const std::vector<Step>& steps);

struct LoanTab {
  Form form;
  LoanState state;
  LoanRows rows;

  void type(std::initializer_list<std::pair<Field, std::string>> entries);
  // Runs Calculate in the mode and returns its steps as lines.
  std::vector<std::string> calculate(LoanMode mode);
  const std::string& text(Field f) const { return form.text(f); }
};

}  // namespace accrua::testing
