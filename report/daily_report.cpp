#include "report/daily_report.h"

#include <array>
#include <string>
#include <string_view>

namespace accrua {

namespace {

enum class ValueField { Plain, Money };

struct LabelledLine {
  std::string_view label;
  Field field;
  ValueField kind;
  std::string_view suffix;
};

// "Payment Amount: " has no blank before its colon, as the report always had.
constexpr std::array<LabelledLine, 11> kLines{{
    {"Start Date : ", Field::MaskEdit_StartDate, ValueField::Plain, ""},
    {"Receive Date : ", Field::MaskEdit_ReceiveDate, ValueField::Plain, ""},
    {"Total Days : ", Field::MaskEdit_Days, ValueField::Plain, ""},
    {"Annual Interest Rate : ", Field::MaskEdit_DayInterest, ValueField::Plain, "%"},
    {"Daily Interest Rate : ", Field::MaskEdit_DailyRate, ValueField::Plain, ""},
    {"Beginning Balance : ", Field::MaskEdit_DayPrinciple, ValueField::Money, ""},
    {"Payment Amount: ", Field::MaskEdit_DayPayment, ValueField::Money, ""},
    {"Interest Payment : ", Field::MaskEdit_IntPerPeriod, ValueField::Money, ""},
    {"Principal Payment : ", Field::MaskEdit_principlePayment, ValueField::Money, ""},
    {"Interest Accrued : ", Field::MaskEdit_IntAccrued, ValueField::Money, ""},
    {"Remaining Balance : ", Field::MaskEdit_RemainingBalance, ValueField::Money, ""},
}};

// Value fields are 20 wide and the whole line 71, which puts every colon in
// column 50; money is right-aligned in the first 10 of its field.
constexpr int kValueWidth = 20;
constexpr int kMoneyWidth = 10;
constexpr int kLineWidth = 71;

std::string labelledLine(const LabelledLine& line, const Form& form) {
  std::string value = form.text(line.field);
  value += line.suffix;
  if (line.kind == ValueField::Money) value = PadLeft(value, " ", kMoneyWidth);
  std::string joined(line.label);
  joined += PadRight(value, " ", kValueWidth);
  return PadLeft(joined, " ", kLineWidth);
}

}  // namespace

void BuildDailyReport(ReportDocument& doc, const Form& form, ReportDevice device) {
  doc.setFace("Arial");
  doc.setSize(12);
  doc.setBold(true);
  doc.setUnderline(false);
  doc.add(PadLeft("Daily Interest Results", " ", device == ReportDevice::Printer ? 93 : 97));
  doc.add("");
  doc.add("");

  // Bold stays on from the title: every labelled line is bold.
  doc.setFace("courier new");
  doc.setSize(10);
  doc.setUnderline(false);
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    doc.add(labelledLine(kLines[i], form));
    if (i + 1 < kLines.size()) doc.add("");
  }
}

}  // namespace accrua
