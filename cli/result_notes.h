// Notes where a result is right but surprises, said beside it without
// changing any figure or the status: the text form writes each as a
// "Note: " line on standard error, JSON as a member of "notes", a batch's
// CSV in its notes column.
#pragma once

#include <string_view>

#include "cli/result.h"
#include "core/fields.h"
#include "loan/loan_state.h"

namespace accrua::cli {

// The significant digits an amount keeps: an extended value of 64 bits of
// significand gives back every decimal text of 18 digits, and the texts of
// amounts write 18.
inline constexpr int kAmountDigits = 18;

// The significant digits of a money or rate text as the fields take it
// (blanks and a sign before digits and a point, an exponent after them),
// from the first digit that is not 0 to the last; 0 when it has none.
int significantDigits(std::string_view text);

// A typed field's text with more significant digits than an amount keeps
// ("99999999999999999999" is read as 1E20): the note names the field and the
// text as typed.
void noteDigits(std::string_view fieldName, std::string_view typed, Result& r);

// A loan's schedule that leaves a balance after its last row (naming it and
// the month), and one whose balance grows because the payment does not cover
// the first month's interest.
void noteLoanSchedule(const Form& form, const LoanRows& rows, Result& r);

}  // namespace accrua::cli
