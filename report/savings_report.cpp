#include "report/savings_report.h"

#include <algorithm>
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

void requireRow(const RowStore& store, std::size_t i) {
  if (i >= store.size()) throw std::out_of_range("The savings row stores differ in length");
}

// Line i of the store right-justified, as it stands; `cell` is the room it
// is made in, kept from row to row.
void appendRow(std::string& line, std::string& cell, const RowStore& store, std::size_t i, int width) {
  cell.clear();
  store.appendTo(cell, i);
  AppendPadLeft(line, cell, " ", width);
}

}  // namespace

std::string SavingsYearText(std::size_t period, int periodsPerYear) {
  const Extended years = xdiv(static_cast<Extended>(period), static_cast<Extended>(periodsPerYear));
  return PadTwoDecimalsZero(GeneralNumberText(RoundToCents(years)));
}

void BuildSavingsReport(ReportDocument& doc, const Form& form, Compounding compounding, const SavingsRows& rows,
                        ReportDevice device) {
  const int periodsPerYear = PeriodsPerYear(compounding);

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
  // Balances over centuries run to thousands of digits: the document gets
  // its room once. A period line is at least 70 characters, each amount
  // widening it past its column; a year adds a header and two totals about
  // as long as its last balance.
  std::size_t chars = 0;
  const auto perYear = static_cast<std::size_t>(periodsPerYear);
  for (std::size_t i = 0; i < n && i < rows.SavingsBalanceRows.size(); ++i) {
    const std::size_t balance = rows.SavingsBalanceRows.lengthBound(i);
    chars +=
        33 + std::max<std::size_t>(19, rows.SavingsInterestRows.lengthBound(i)) + std::max<std::size_t>(18, balance);
    if ((i + 1) % perYear == 0 || i + 1 == n) chars += 300 + 2 * balance;
  }
  doc.reserve(n + 8 * (n / perYear + 1), chars);
  std::string line;
  std::string cell;
  for (std::size_t i = 0; i < n; ++i) {
    // The interest's text made once, for the line and for both sums, which
    // add what that text reads back as: a row of thousands of digits is slow
    // to write and to read.
    cell.clear();
    std::optional<Extended> interest;
    rows.SavingsInterestRows.appendTo(cell, i, &interest);
    const Extended amount = interest ? *interest : RowAmount(rows.SavingsInterestRows, i);
    yearly.add(amount);
    overall.add(amount);

    const std::size_t period = i + 1;
    line.clear();
    AppendPadLeft(line, IntegerText(static_cast<std::int64_t>(period)) + ".", " ", 26);
    AppendPadLeft(line, SavingsYearText(period, periodsPerYear), " ", 7);
    AppendPadLeft(line, cell, " ", 19);
    requireRow(rows.SavingsBalanceRows, i);
    appendRow(line, cell, rows.SavingsBalanceRows, i, 18);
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
