#include "report/savings_report.h"

#include <string>

#include "report/report_sums.h"
#include "savings/savings_calc.h"
#include "text/money.h"

namespace accrua {

namespace {

// "PMT" in columns 23-25, "YEAR" 30-33, "INTEREST" 45-52, "BALANCE" 64-70,
// then underscores to column 95.
std::string columnHeader() {
  std::string header = PadLeft("PMT ", " ", 26);
  header += PadLeft("YEAR", " ", 7);
  header += PadLeft("INTEREST", " ", 19);
  header += PadLeft("BALANCE", " ", 18);
  return PadRight(header, "_", 95);
}

const std::string& rowAt(const std::vector<std::string>& store, std::size_t i) {
  if (i >= store.size()) throw std::out_of_range("The savings row stores differ in length");
  return store[i];
}

}  // namespace

std::string SavingsYearText(std::size_t period, int periodsPerYear) {
  const Extended years = xdiv(static_cast<Extended>(period), static_cast<Extended>(periodsPerYear));
  return PadTwoDecimalsZero(GeneralNumberText(RoundToCents(years)));
}

void BuildSavingsReport(ReportDocument& doc, const Form& form, int compoundingIndex, const SavingsRows& rows,
                        ReportDevice device) {
  const int periodsPerYear = PeriodsPerYear(compoundingIndex);

  doc.setFace("Arial");
  doc.setSize(12);
  doc.setBold(true);
  doc.setUnderline(false);
  doc.add(PadLeft("Interest Earned on Deposit", " ", device == ReportDevice::Printer ? 91 : 95));
  doc.add("");

  doc.setFace("Courier New");
  doc.setSize(10);
  std::string deposit = PadRight("     INTEREST RATE:  " + form.text(Field::MaskEdit_SaveInterest) + "%", " ", 57);
  deposit += PadLeft("AMOUNT DEPOSITED:  " + PadTwoDecimals(form.text(Field::MaskEdit_SaveAmount)), " ", 35);
  doc.add(deposit);
  doc.add("");
  doc.add("");
  doc.setUnderline(true);
  doc.add(columnHeader());
  doc.setBold(false);
  doc.setUnderline(false);

  ReportSum yearly;
  ReportSum overall;
  const std::size_t n = rows.SavingsInterestRows.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& interest = rows.SavingsInterestRows[i];
    yearly.add(interest);
    overall.add(interest);

    const std::size_t period = i + 1;
    std::string line = PadLeft(IntegerText(static_cast<std::int64_t>(period)) + ".", " ", 26);
    line += PadLeft(SavingsYearText(period, periodsPerYear), " ", 7);
    line += PadLeft(interest, " ", 19);
    line += PadLeft(rowAt(rows.SavingsBalanceRows, i), " ", 18);
    doc.add(line);

    const bool last = period == n;
    if (period % static_cast<std::size_t>(periodsPerYear) != 0 && !last) continue;

    doc.add(PadLeft(PadRight("-", "-", 48), " ", 70));
    doc.setBold(true);
    doc.add(PadLeft("YEARLY TOTALS ", " ", 36) + PadLeft(yearly.text(), " ", 16));
    doc.add(PadLeft("OVERALL TOTALS ", " ", 37) + PadLeft(overall.text(), " ", 15));
    if (!last) {
      doc.add("");
      doc.add("");
      doc.add("");
      doc.setFace("Courier New");
      doc.setUnderline(true);
      doc.setSize(10);
      doc.add(columnHeader());
      doc.setBold(false);
      doc.setUnderline(false);
    }
    yearly.reset();
  }
}

}  // namespace accrua
