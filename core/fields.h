// The entry and answer fields of the calculator window, named as the window's
// components, and the texts a command works on. The window maps each Field to
// its widget once, by objectName; the core and the command-line tool only see
// the texts.
#pragma once

#include <array>
#include <cstddef>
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

namespace field_captions {

// What names each field, in the order of Field: the caption of its label in
// the window and, where it differs, the name a list of a tab's texts gives it.
struct Captions {
  Field field;
  std::string_view caption;
  std::string_view listed = {};
};

inline constexpr std::array<Captions, kFieldCount> kCaptions{{
    {Field::MaskEdit_Principle, "Principal Balance"},
    {Field::MaskEdit_Interest, "Interest Rate"},
    {Field::MaskEdit_Payment, "Payment Amount"},
    {Field::MaskEdit_Years, "Number of Years"},
    {Field::MaskEdit_Months, "Number of Months"},
    {Field::MaskEdit_YearsAnswer, "Years", "Years Answer"},
    {Field::MaskEdit_MonthsAnswer, "Months", "Months Answer"},
    {Field::MaskEdit_PaymentAnswer, "Payment Amount", "Payment Answer"},
    {Field::MaskEdit_TotalPayments, "Total Payments Paid"},
    {Field::MaskEdit_TotalPrinciple, "Total Principal Paid"},
    {Field::MaskEdit_TotalInterest, "Total Interest Paid"},
    {Field::MaskEdit_TotalNumberPayments, "Total Number of Payments"},
    {Field::MaskEdit_SaveAmount, "Amount Deposited"},
    {Field::MaskEdit_SaveInterest, "Interest Rate"},
    {Field::MaskEdit_SaveYears, "Years"},
    {Field::MaskEdit_SaveMonths, "Months"},
    {Field::MaskEdit_SaveIntAccrued, "Interest Accrued"},
    {Field::MaskEdit_SaveEndBalance, "Ending Balance"},
    {Field::MaskEdit_DailyRate, "Daily Rate"},
    {Field::MaskEdit_IntPerPeriod, "Interest Per Period"},
    {Field::MaskEdit_principlePayment, "Principal Payment"},
    {Field::MaskEdit_IntAccrued, "Interest Accrued"},
    {Field::MaskEdit_RemainingBalance, "Remaining Balance"},
    {Field::MaskEdit_StartDate, "Start Date"},
    {Field::MaskEdit_ReceiveDate, "Receive Date"},
    {Field::MaskEdit_Days, "Number of Days"},
    {Field::MaskEdit_DayPrinciple, "Principal Balance"},
    {Field::MaskEdit_DayInterest, "Interest Rate"},
    {Field::MaskEdit_DayPayment, "Payment Amount"},
}};

constexpr bool inFieldOrder() {
  for (std::size_t i = 0; i < kFieldCount; ++i)
    if (kCaptions[i].field != static_cast<Field>(i)) return false;
  return true;
}
static_assert(inFieldOrder(), "one row per Field, in the order of Field");

}  // namespace field_captions

// The caption of the field's label in the window ("Principal Balance").
// MaskEdit_PaymentAnswer, alone in its group, has no label: its caption is
// the group's title, which names it to a screen reader.
constexpr std::string_view fieldCaption(Field f) {
  return field_captions::kCaptions[static_cast<std::size_t>(f)].caption;
}

// The field's name in a list of a tab's texts ("Principal Balance: 1000.00"
// in the tool's output): its caption, but "Payment Answer", "Years Answer"
// and "Months Answer" for the loan's answers, which so read apart from the
// entry fields (the payment answer's caption is the payment field's).
constexpr std::string_view listedName(Field f) {
  const field_captions::Captions& c = field_captions::kCaptions[static_cast<std::size_t>(f)];
  return c.listed.empty() ? c.caption : c.listed;
}

// The component name, which is also the widget's objectName.
std::string_view fieldName(Field f);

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
