// The options that type into a field, by the names the commands give them.
// A command's table of shown fields (cli/command_frame.h) says which field
// each one types into; the value's name in --help comes from the field's
// class (MONEY, RATE, COUNT).
#pragma once

#include "cli/cli_common.h"

namespace accrua::cli {

inline constexpr OptionKind kPrincipalOption{.name = "principal"};
inline constexpr OptionKind kRateOption{.name = "rate"};
inline constexpr OptionKind kPaymentOption{.name = "payment"};
inline constexpr OptionKind kYearsOption{.name = "years"};
inline constexpr OptionKind kMonthsOption{.name = "months"};
inline constexpr OptionKind kDepositOption{.name = "deposit"};
inline constexpr OptionKind kDaysOption{.name = "days"};

}  // namespace accrua::cli
