// Whole reports compared with the golden files in tests/golden/, one file per
// case. Each line of a file is one report line: its format in brackets, padded
// so that every text starts in the same column (column c of the report is
// column c + 21 of the file), then the text between bars:
//
//   [courier new 10 BU] |     PMT     DATE ...|
//
// B and U stand for bold and underline, "-" for off.
//
// Run the tests with ACCRUA_UPDATE_GOLDEN=1 in the environment to rewrite the
// files from what the builders produce now; then read every changed line
// against the report's layout before committing it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_document.h"

namespace accrua::testing {

// The document in the golden form, one string per file line.
std::vector<std::string> GoldenLines(const ReportDocument& doc);

// Compares doc with tests/golden/<name>.txt (or rewrites the file), listing
// every differing line with its number.
::testing::AssertionResult MatchesGolden(const ReportDocument& doc, const std::string& name);

}  // namespace accrua::testing
