/*
 * Turns what a loan command did into plain strings that tests can compare. Calculate runs against
 * the tab's own form, state and rows, so each run builds on what earlier ones left, and the
 * recorded steps come back as lines.
 */
#include "loan_test_support.h"

#include <cstring>

#include "loan/loan_command.h"

namespace accrua::testing {

std::string describe(const Step& step) {
  switch (step.kind) {
    case Step::Kind::SetText: return "set " + std::string(fieldName(step.field)) + "=" + step.text;
    case Step::Kind::Message: return "box " + std::string(boxCaption(step.box)) + ": " + step.text;
    case Step::Kind::Focus: return "focus " + std::string(fieldName(step.field));
    case Step::Kind::EnableResults: return step.page == Page::Loan ? "enable loan" : "enable other page";
    case Step::Kind::DisableResults: return "disable";
    case Step::Kind::Fault: return "fault: " + step.text;
  }
  return "?";
}

std::vector<std::string> describe(const std::vector<Step>& steps) {
  std::vector<std::string> lines;
  for (const Step& s : steps) lines.push_back(describe(s));
  return lines;
}

void LoanTab::type(std::initializer_list<std::pair<Field, std::string>> entries) {
  for (const auto& [field, text] : entries) form.set(field, text);
}

std::vector<std::string> LoanTab::calculate(LoanMode mode) {
  Outcome out(form);
  // The outcome is new for each call, so the lines cover this run alone.
  BitBtn_CalculateClick(out, state, rows, mode);
  return describe(out.steps());
}

std::string bits(Extended x) {
  unsigned char b[10];
  std::memcpy(b, &x, sizeof b);
  std::string hex;
  // Byte 9 holds the sign and the high exponent bits, so counting down puts them first: 1.0 gives
  // 3fff8000000000000000.
  for (int k = 9; k >= 0; --k) {
    hex += "0123456789abcdef"[b[k] >> 4];
    hex += "0123456789abcdef"[b[k] & 15];
  }
  return hex;
}

std::vector<std::string> amountBits(const RowStore& store) {
  std::vector<std::string> all;
  for (std::size_t k = 0; k < store.size(); ++k) {
    const std::optional<Extended> amount = store.amount(k);
    // The "text " prefix cannot occur in hex digits, so a text line never equals an amount.
    all.push_back(amount ? bits(*amount) : "text " + store[k]);
  }
  return all;
}

}  // namespace accrua::testing
