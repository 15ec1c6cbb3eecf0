// A loan tab without a window: the form of field texts, the loan state and the
// row stores kept across commands, and the steps of each command as readable
// lines ("set MaskEdit_Payment=599.55", "box Error: ...", "focus ...").
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/extended.h"
#include "core/outcome.h"
#include "loan/loan_state.h"
#include "text/row_store.h"

namespace accrua::testing {

std::string describe(const Step& step);
std::vector<std::string> describe(const std::vector<Step>& steps);

// The ten bytes of an extended value in hexadecimal, sign and exponent
// first: two amounts are the same bit for bit when these are equal.
std::string bits(Extended x);
// Each line of a store as the bits of its amount, or its text where it holds
// one.
std::vector<std::string> amountBits(const RowStore& store);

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
