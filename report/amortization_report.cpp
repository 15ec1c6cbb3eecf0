#include "report/amortization_report.h"

#include <cstdint>
#include <stdexcept>

#include "core/extended.h"
#include "loan/loan_state.h"
#include "report/report_sums.h"
#include "text/money.h"

namespace accrua {

namespace {

// Words in columns 6, 14, 29, 50, 68 and 86; 95 characters.
std::string columnHeader() {
  std::string header = "     ";
  header += PadRight("PMT", " ", 8);
  header += PadRight("DATE", " ", 15);
  header += PadRight("PAYMENT AMOUNT", " ", 21);
  header += PadRight("PRINCIPAL", " ", 18);
  header += PadRight("INTEREST", " ", 18);
  header += "BALANCE___";
  return header;
}

// A left half of 57 and a right half of 35: the right halves end in column 92.
std::string headingLine(const std::string& left, const std::string& right) {
  return PadRight(left, " ", 57) + PadLeft(right, " ", 35);
}

struct Sums {
  ReportSum payments, principal, interest;
  void add(const std::string& pay, const std::string& prin, const std::string& intr) {
    payments.add(pay);
    principal.add(prin);
    interest.add(intr);
  }
  void reset() {
    payments.reset();
    principal.reset();
    interest.reset();
  }
};

// The label takes columns 1-21; the totals end under the payment, principal
// and interest columns of the payment lines.
std::string totalsLine(const char* label, const Sums& sums) {
  std::string line = label;
  line += PadLeft(sums.payments.text(), " ", 17);
  line += PadLeft(sums.principal.text(), " ", 19);
  line += PadLeft(sums.interest.text(), " ", 17);
  return line;
}

void writeTotals(ReportDocument& doc, const Sums& yearly, const Sums& overall) {
  doc.add(totalsLine("     YEARLY TOTALS   ", yearly));
  doc.add(totalsLine("     OVERALL TOTALS  ", overall));
}

std::string rowAt(const RowStore& store, std::size_t i) {
  if (i >= store.size()) throw std::out_of_range("The amortization row stores differ in length");
  return store[i];
}

}  // namespace

LoanInformation DefaultLoanInformation(Date today) { return {"GENERAL", FormatDateText(today), today}; }

std::optional<LoanInformation> LoanInformationFromAnswer(std::string purpose, std::string dateText, Date today) {
  const std::optional<Date> origination = ParseDateText(dateText, today);
  if (!origination) return std::nullopt;
  return LoanInformation{std::move(purpose), std::move(dateText), *origination};
}

std::string InvalidOriginationDateMessage(std::string_view dateText) {
  std::string message = "'";
  message.append(dateText).append("' is not a valid date.");
  return message;
}

void BuildAmortizationReport(ReportDocument& doc, const Form& form, bool paymentAmountShown, const LoanRows& rows,
                             const LoanInformation& info) {
  const std::string& payment = form.text(paymentAmountShown ? Field::MaskEdit_PaymentAnswer : Field::MaskEdit_Payment);

  doc.setFace("Arial");
  doc.setSize(12);
  doc.setBold(true);
  doc.setUnderline(false);
  // One width for preview and printer alike.
  doc.add(PadLeft("Amortization Schedule", " ", 92));
  doc.add("");

  doc.setFace("courier new");
  doc.setSize(10);
  doc.add("     " + info.purpose + " LOAN");
  doc.add(headingLine("     INTEREST RATE:  " + form.text(Field::MaskEdit_Interest) + "%",
                      "BEGINNING BALANCE:  " + PadTwoDecimals(form.text(Field::MaskEdit_Principle))));
  doc.add(headingLine("     NUMBER OF PAYMENTS:  " + form.text(Field::MaskEdit_TotalNumberPayments),
                      "MONTHLY PAYMENT:  " + PadTwoDecimals(payment)));
  doc.add(headingLine("     DATE OF LOAN:  " + info.dateText, "AMORTIZED BASE:   365"));
  doc.add("");

  doc.setFace("courier new");
  doc.setSize(10);
  doc.setBold(true);
  doc.setUnderline(true);
  doc.add(columnHeader());
  doc.setBold(false);
  doc.setUnderline(false);

  Sums yearly;
  Sums overall;
  const std::size_t n = rows.PaymentRows.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Date date = PaymentDate(info.origination, i);
    if (date.month == 1) {
      doc.setBold(true);
      // A year-end block closes every calendar year before the first
      // payment of the next; the first payment has no year behind it.
      if (i != 0) {
        writeTotals(doc, yearly, overall);
        for (int k = 0; k < 4; ++k) doc.add("");
        doc.setUnderline(true);
        doc.add(columnHeader());
        yearly.reset();
      }
    }

    const std::string pay = rows.PaymentRows[i];
    const std::string prin = rowAt(rows.PrincipalRows, i);
    const std::string intr = rowAt(rows.InterestRows, i);
    const std::string balance = rowAt(rows.BalanceRows, i);
    yearly.add(pay, prin, intr);
    overall.add(pay, prin, intr);

    doc.setBold(false);
    doc.setUnderline(false);
    std::string line = "     ";
    line += PadLeft(IntegerText(static_cast<std::int64_t>(i) + 1), " ", 3);
    line += PadLeft(FormatDateText(date), " ", 15);
    line += PadLeft(PadTwoDecimals(pay), " ", 15);
    line += PadLeft(PadTwoDecimals(prin), " ", 19);
    line += PadLeft(PadTwoDecimals(intr), " ", 17);
    line += PadLeft(PadTwoDecimals(balance), " ", 18);
    doc.add(line);

    if (i + 1 == n) {
      doc.setBold(true);
      writeTotals(doc, yearly, overall);
      doc.setBold(false);
      doc.setUnderline(false);
    }
  }
}

}  // namespace accrua
