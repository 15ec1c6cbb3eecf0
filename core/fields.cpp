/*
 * Keeps one constant row per form field: its component name, opening text, whether changing it
 * disables the reports, and its entry class. The four lookups index that table by the numeric
 * value of Field, and a new Form copies the opening texts out of it under the same index.
 */
#include "core/fields.h"

namespace accrua {

namespace {

struct FieldInfo {
  std::string_view name;
  // Outcome::setText compares texts, not numbers, so "0" and "0.00" count as different.
  std::string_view initial;
  bool watched;
  EntryClass entry;
};

// Rows carry no Field value, so their order must be kept equal to the enum's by hand:
// Field::MaskEdit_Days has the value 25 and reads row 25, counting from 0. Two swapped rows would
// still compile and give each field the other's name and rules.
constexpr std::array<FieldInfo, kFieldCount> kFields{{
    {"MaskEdit_Principle", "0.00", true, EntryClass::Money},
    {"MaskEdit_Interest", "0", true, EntryClass::Rate},
    {"MaskEdit_Payment", "0.00", true, EntryClass::Money},
    {"MaskEdit_Years", "0", true, EntryClass::Count},
    {"MaskEdit_Months", "0", true, EntryClass::Count},
    {"MaskEdit_YearsAnswer", "0", false, EntryClass::None},
    {"MaskEdit_MonthsAnswer", "0", false, EntryClass::None},
    {"MaskEdit_PaymentAnswer", "0.00", false, EntryClass::None},
    {"MaskEdit_TotalPayments", "0.00", false, EntryClass::None},
    {"MaskEdit_TotalPrinciple", "0.00", false, EntryClass::None},
    {"MaskEdit_TotalInterest", "0.00", false, EntryClass::None},
    {"MaskEdit_TotalNumberPayments", "0", false, EntryClass::None},
    {"MaskEdit_SaveAmount", "0.00", true, EntryClass::Money},
    {"MaskEdit_SaveInterest", "0", false, EntryClass::Rate},
    {"MaskEdit_SaveYears", "0", false, EntryClass::Count},
    {"MaskEdit_SaveMonths", "0", false, EntryClass::Count},
    {"MaskEdit_SaveIntAccrued", "0.00", false, EntryClass::None},
    {"MaskEdit_SaveEndBalance", "0.00", false, EntryClass::None},
    {"MaskEdit_DailyRate", "0.0", false, EntryClass::None},
    {"MaskEdit_IntPerPeriod", "0.00", false, EntryClass::None},
    {"MaskEdit_principlePayment", "0.00", false, EntryClass::None},
    {"MaskEdit_IntAccrued", "0", false, EntryClass::None},
    {"MaskEdit_RemainingBalance", "0", false, EntryClass::None},
    {"MaskEdit_StartDate", "  /  /    ", true, EntryClass::Date},
    {"MaskEdit_ReceiveDate", "  /  /    ", true, EntryClass::Date},
    {"MaskEdit_Days", "0", true, EntryClass::Count},
    {"MaskEdit_DayPrinciple", "0.00", true, EntryClass::Money},
    {"MaskEdit_DayInterest", "0", true, EntryClass::Rate},
    {"MaskEdit_DayPayment", "0.00", true, EntryClass::Money},
}};

// There is no range check: f must be a declared enumerator, so that its value stays below
// kFieldCount.
const FieldInfo& info(Field f) { return kFields[static_cast<std::size_t>(f)]; }

}  // namespace

std::string_view fieldName(Field f) { return info(f).name; }

std::string_view initialText(Field f) { return info(f).initial; }
bool isWatched(Field f) { return info(f).watched; }
EntryClass entryClass(Field f) { return info(f).entry; }

Form::Form() {
  for (std::size_t i = 0; i < kFieldCount; ++i) texts_[i] = std::string(kFields[i].initial);
}

}  // namespace accrua
