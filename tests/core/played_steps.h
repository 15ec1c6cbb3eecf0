// An Outcome's steps as the window plays them, one readable line each, so a
// test compares whole sequences and a failure shows them.
#pragma once

#include <string>
#include <vector>

#include "core/outcome.h"

namespace accrua {

inline std::vector<std::string> played(const Outcome& out) {
  std::vector<std::string> lines;
  for (const Step& s : out.steps()) {
    switch (s.kind) {
      case Step::Kind::SetText: lines.push_back("set " + std::string(fieldName(s.field)) + " " + s.text); break;
      case Step::Kind::Message: lines.push_back(std::string(boxCaption(s.box)) + ": " + s.text); break;
      case Step::Kind::Focus: lines.push_back("focus " + std::string(fieldName(s.field))); break;
      case Step::Kind::EnableResults:
        lines.push_back(s.page == Page::Loan      ? "enable loan"
                        : s.page == Page::Savings ? "enable savings"
                                                  : "enable daily");
        break;
      case Step::Kind::DisableResults: lines.push_back("disable"); break;
      case Step::Kind::Fault: lines.push_back("fault " + s.text); break;
    }
  }
  return lines;
}

}  // namespace accrua
