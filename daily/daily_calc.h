// The daily tab's Calculate: the ordered checks of the days, principal, rate
// and payment texts, then simple interest for the days on a 365-day year and
// the split of the payment into interest and principal. The tab keeps no row
// store; the daily report reads the fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/extended.h"
#include "core/outcome.h"

namespace accrua {

struct DailyCheck {
  // A field whose text is replaced once the box has been closed.
  struct Replacement {
    Field field;
    std::string text;
    bool operator==(const Replacement&) const = default;
  };

  bool passed = false;
  // For a failure (always an error box): its text and the field that gets
  // the focus, and at most one text replaced after the box (the days).
  std::string message;
  Field focus = Field::MaskEdit_Days;
  std::optional<Replacement> replacement;
  // Whether the principal was rewritten as MoneyText (also before a later
  // failure), and its new text.
  bool principalRewritten = false;
  std::string principalText;
};

// Runs the checks in order and stops at the first failure. The date fields
// are not looked at.
DailyCheck CheckDailyEntries(std::string_view days, std::string_view principal, std::string_view rate,
                             std::string_view payment);

struct DailyAnswers {
  Extended dailyInterest = 0;     // one day's interest, an amount
  Extended periodInterest = 0;    // all the days, not rounded
  Extended principalPayment = 0;  // the part of the payment that reduces the principal
  Extended unpaidInterest = 0;    // the interest the payment leaves unpaid
  Extended remainingBalance = 0;  // the balance after the payment
};

// Rate x 0.01, x principal, x 1/365 for a day; the payment pays the rounded
// period interest first. Checks nothing; a fault raises ArithmeticFault.
DailyAnswers CalcDailyInterest(std::int32_t days, Extended principal, Extended annualRate, Extended payment);

// The tab's Calculate, after the window has moved the focus to the button.
// Records the principal rewrite, the box, the days reset, the focus; on
// success the five answers, then enables the daily reports. An arithmetic
// fault ends it with a Fault step.
void BitBtn_DayCalculateClick(Outcome& out);

}  // namespace accrua
