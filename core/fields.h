// The entry and answer fields of the calculator window, named as the window's
// components, and the texts a command works on. The window maps each Field to
// its widget once, by objectName; the core and the command-line tool only see
// the texts.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace accrua {

enum class Field {
  // loan page
  MaskEdit_Principle,
  MaskEdit_Interest,
  MaskEdit_Payment,
  MaskEdit_Years,
  MaskEdit_Months,
  MaskEdit_YearsAnswer,
  MaskEdit_MonthsAnswer,
  MaskEdit_PaymentAnswer,
  MaskEdit_TotalPayments,
  MaskEdit_TotalPrinciple,
  MaskEdit_TotalInterest,
  MaskEdit_TotalNumberPayments,
  // savings page
  MaskEdit_SaveAmount,
  MaskEdit_SaveInterest,
  MaskEdit_SaveYears,
  MaskEdit_SaveMonths,
  MaskEdit_SaveIntAccrued,
  MaskEdit_SaveEndBalance,
  // daily page
  MaskEdit_DailyRate,
  MaskEdit_IntPerPeriod,
  MaskEdit_principlePayment,
  MaskEdit_IntAccrued,
  MaskEdit_RemainingBalance,
  MaskEdit_StartDate,
  MaskEdit_ReceiveDate,
  MaskEdit_Days,
  MaskEdit_DayPrinciple,
  MaskEdit_DayInterest,
  MaskEdit_DayPayment,
};

inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::MaskEdit_DayPayment) + 1;

// The component name, which is also the widget's objectName.
std::string_view fieldName(Field f);
std::optional<Field> fieldByName(std::string_view name);

// The text each field holds when the window opens.
std::string_view initialText(Field f);

// Fields whose text change disables the report commands.
bool isWatched(Field f);

// The class of an entry field, which fixes its exit rule.
enum class EntryClass { None, Money, Rate, Count, Date };
EntryClass entryClass(Field f);

// The texts of all fields, as a command reads and rewrites them.
class Form {
 public:
  Form();  // every field at its initial text
  const std::string& text(Field f) const { return texts_[static_cast<std::size_t>(f)]; }
  void set(Field f, std::string text) { texts_[static_cast<std::size_t>(f)] = std::move(text); }

 private:
  std::array<std::string, kFieldCount> texts_;
};

}  // namespace accrua
