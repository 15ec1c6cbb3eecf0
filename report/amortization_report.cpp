#include "report/amortization_report.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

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
  void add(Extended pay, Extended prin, Extended intr) {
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
// and interest columns of the payment lines. `total` is room kept from line
// to line.
void addTotalsLine(ReportDocument& doc, std::string_view label, const Sums& sums, std::string& total) {
  std::string line(label);
  const std::pair<const ReportSum*, int> columns[] = {
      {&sums.payments, 17}, {&sums.principal, 19}, {&sums.interest, 17}};
  for (const auto& [sum, width] : columns) {
    total.clear();
    sum->appendTo(total);
    AppendPadLeft(line, total, " ", width);
  }
  doc.add(line);
}

// The same from the three sums' values.
void addTotalsLine(ReportDocument& doc, std::string_view label, const Extended (&sums)[3], std::string& total) {
  std::string line(label);
  const int widths[] = {17, 19, 17};
  for (int k = 0; k < 3; ++k) {
    total.clear();
    AppendMoneyText(total, sums[k]);
    AppendPadLeft(line, total, " ", widths[k]);
  }
  doc.add(line);
}

void writeTotals(ReportDocument& doc, const Sums& yearly, const Sums& overall) {
  std::string total;
  addTotalsLine(doc, "     YEARLY TOTALS   ", yearly, total);
  addTotalsLine(doc, "     OVERALL TOTALS  ", overall, total);
}

void requireRow(const RowStore& store, std::size_t i) {
  if (i >= store.size()) throw std::out_of_range("The amortization row stores differ in length");
}

// PadTwoDecimals of the `length` characters at text, in place: gives the
// new length.
std::size_t padTwoDecimals(char* text, std::size_t length) {
  std::size_t point = 0;
  while (point < length && text[point] != '.') ++point;
  if (point == length) {
    std::memcpy(text + length, ".00", 3);
    return length + 3;
  }
  if (length - point == 2) {
    text[length] = '0';
    return length + 1;
  }
  return length;
}

// A column of row amounts as printed: the store's text with two decimals,
// right-justified in its width, and what the text reads back as. A row
// holding the same amount as the row before (the payment, month after month)
// takes the text and value made for that one.
class AmountColumn {
 public:
  AmountColumn(const RowStore& store, std::size_t width) : store_(store), width_(width) {}

  // Makes row i's text; false when it is too long for a line's room (only a
  // store given long texts has such lines).
  bool prepare(std::size_t i) {
    if (length_ == 0 || i != row_ + 1 || !store_.sameAmount(i, row_)) {
      char* const text = cell_.text();
      const std::size_t length = store_.writeShort(text, i, &value_);
      if (length == std::string::npos || length + 3 > PaddedLine::kField) {
        length_ = 0;
        return false;
      }
      length_ = padTwoDecimals(text, length);
    }
    row_ = i;
    return true;
  }
  void put(PaddedLine& line) const { line.put(cell_, length_, width_); }
  // What the text of the row last prepared reads back as (std::nullopt: no
  // number).
  const std::optional<Extended>& value() const { return value_; }

 private:
  const RowStore& store_;
  std::size_t width_;
  PaddedLine::Cell cell_;
  std::size_t length_ = 0;
  std::size_t row_ = 0;
  std::optional<Extended> value_;
};

// The payment line's columns.
struct PaymentColumns {
  explicit PaymentColumns(const LoanRows& rows)
      : payment(rows.PaymentRows, 15),
        principal(rows.PrincipalRows, 19),
        interest(rows.InterestRows, 17),
        balance(rows.BalanceRows, 18) {}
  bool prepare(std::size_t i) {
    return payment.prepare(i) && principal.prepare(i) && interest.prepare(i) && balance.prepare(i);
  }
  AmountColumn payment, principal, interest, balance;
};

// Columns 1-5 spaces, then the payment number, the date and the four
// amounts right-justified to columns 8, 23, 38, 57, 74 and 92, written into
// the document in place.
void addPaymentLine(ReportDocument& doc, const PaymentColumns& columns, std::size_t i, const PaddedLine::Cell& date,
                    std::size_t dateLength) {
  constexpr std::size_t kRoom = PaddedLine::room(7);
  PaddedLine line(doc.beginLine(kRoom), kRoom);
  line.putSpaces(5);
  line.putNumber(i + 1, 3);
  line.put(date, dateLength, 15);
  columns.payment.put(line);
  columns.principal.put(line);
  columns.interest.put(line);
  columns.balance.put(line);
  doc.endLine(line.length());
}

// The same for texts of any length.
std::string paymentLine(const LoanRows& rows, std::size_t i, const std::string& date) {
  std::string line = "     ";
  AppendPadLeft(line, IntegerText(static_cast<std::int64_t>(i) + 1), " ", 3);
  AppendPadLeft(line, date, " ", 15);
  const std::pair<const RowStore*, int> amounts[] = {
      {&rows.PaymentRows, 15}, {&rows.PrincipalRows, 19}, {&rows.InterestRows, 17}, {&rows.BalanceRows, 18}};
  for (const auto& [store, width] : amounts) AppendPadLeft(line, PadTwoDecimals((*store)[i]), " ", width);
  return line;
}

// ------------------------------------------------------ rows of whole cents

// The sums at the end of a calendar year and after the last row: yearly,
// then overall, each payments, principal, interest.

// A field's text after kField spaces, right-justified in its width by
// moving the kField characters that end where the text ends: what
// PaddedLine::put does, here inline for the thousands of lines of a long
// schedule.
struct CentCell {
  CentCell() { std::memset(chars, ' ', sizeof chars); }
  // Where a text written backwards ends: its kField characters before are
  // spaces again, then the text goes before `field`.
  char* field() {
    std::memset(chars + PaddedLine::kField, ' ', PaddedLine::kField);
    return chars + 2 * PaddedLine::kField;
  }
  char* text() { return chars + PaddedLine::kField; }
  // The text ends at `end` (the text written at text(), or digits written
  // backwards to the middle of the cell).
  char* put(char* out, std::size_t width) const {
    const std::size_t size = std::max(length, width);
    std::memcpy(out, end - size, PaddedLine::kField);
    return out + size;
  }
  char chars[3 * PaddedLine::kField];
  const char* end = chars + PaddedLine::kField;
  std::size_t length = 0;
};

// A row's amount as printed, PadTwoDecimals of its store's text, from its
// whole cents; the text is made again only where they change.
struct CentColumn {
  void set(std::int64_t c) {
    if (cell.length != 0 && c == cents) return;
    cents = c;
    char* const end = cell.field();
    cell.end = end;
    cell.length = static_cast<std::size_t>(end - WriteCentsTwoDecimals(end, c));
  }
  CentCell cell;
  std::int64_t cents = 0;
};

// The sums at the end of a calendar year and after the last row: yearly,
// then overall, each payments, principal, interest; as whole cents where
// their texts are those of the exact sums (`exact`), else as the extended
// sums of the rows' values.
struct YearEnd {
  bool exact = false;
  std::int64_t yearlyCents[3] = {};
  std::int64_t overallCents[3] = {};
  Extended yearly[3] = {};
  Extended overall[3] = {};
};

// A totals line from whole cents, written in place: the label in columns
// 1-21, each sum's MoneyText right-justified as PadLeft makes it.
void addTotalsLine(ReportDocument& doc, std::string_view label, const std::int64_t (&cents)[3]) {
  constexpr std::size_t kRoom = PaddedLine::room(4);
  char* const line = doc.beginLine(kRoom);
  std::memcpy(line, label.data(), label.size());
  char* p = line + label.size();
  const std::size_t widths[] = {17, 19, 17};
  CentCell cell;  // each field's text put after spaces again
  for (int k = 0; k < 3; ++k) {
    char* const end = cell.field();
    cell.end = end;
    cell.length = static_cast<std::size_t>(end - WriteCentsTwoDecimals(end, cents[k]));
    p = cell.put(p, widths[k]);
  }
  doc.endAsciiLine(static_cast<std::size_t>(p - line));
}

void writeTotals(ReportDocument& doc, const YearEnd& sums) {
  if (sums.exact) {
    addTotalsLine(doc, "     YEARLY TOTALS   ", sums.yearlyCents);
    addTotalsLine(doc, "     OVERALL TOTALS  ", sums.overallCents);
    return;
  }
  std::string total;
  addTotalsLine(doc, "     YEARLY TOTALS   ", sums.yearly, total);
  addTotalsLine(doc, "     OVERALL TOTALS  ", sums.overall, total);
}

// Line i of a store of plain cents.
std::int64_t centsOf(const RowStore& store, std::size_t i) {
  std::int64_t c = 0;
  store.plainCents(i, c);
  return c;
}

// Adds rows first to first + count - 1 to the yearly and the overall sums
// (payments, principal, interest), each row's amount as `of` gives it from
// its cents, in a loop of no calls where the sums stay in registers
// (through the document they went to memory and back for every row).
template <typename Sum, typename Of>
void addRows(Sum (&yearly)[3], Sum (&overall)[3], const LoanRows& rows, std::size_t first, std::size_t count, Of of) {
  Sum yearPaid = yearly[0], yearPrincipal = yearly[1], yearInterest = yearly[2];
  Sum paid = overall[0], overallPrincipal = overall[1], overallInterest = overall[2];
  for (std::size_t i = first; i < first + count; ++i) {
    const Sum pay = of(centsOf(rows.PaymentRows, i));
    const Sum principal = of(centsOf(rows.PrincipalRows, i));
    const Sum interest = of(centsOf(rows.InterestRows, i));
    yearPaid += pay;
    yearPrincipal += principal;
    yearInterest += interest;
    paid += pay;
    overallPrincipal += principal;
    overallInterest += interest;
  }
  yearly[0] = yearPaid;
  yearly[1] = yearPrincipal;
  yearly[2] = yearInterest;
  overall[0] = paid;
  overall[1] = overallPrincipal;
  overall[2] = overallInterest;
}

// Whether every row is plain cents (RowStore::plainCents); then `exact`
// tells whether the MoneyText of every sum the report adds over the rows
// (of values cents / 100, each within 2^-64 of its own magnitude, added one
// by one) is that of the exact sum of their cents. With A the sum of the
// magnitudes of every summed row and n the rows, each sum lies within
// (n + 2) * 2^-64 * A of its exact value: at most half a tenth of a cent
// here. Below 10^14 its 18 digits then stand within a thousandth of a cent
// more, and the rounding to cents (half up) gives the exact sum's cents; a
// zero sum stays below the tenth of a cent that would show its sign.
bool plainCentRows(const LoanRows& rows, std::size_t n, bool& exact) {
  if (!rows.BalanceRows.allPlainCents()) return false;
  unsigned __int128 magnitude = 0;
  for (const RowStore* store : {&rows.PaymentRows, &rows.PrincipalRows, &rows.InterestRows}) {
    for (std::size_t i = 0; i < n; ++i) {
      std::int64_t c = 0;
      if (!store->plainCents(i, c)) return false;
      magnitude += static_cast<std::uint64_t>(c < 0 ? -c : c);
    }
  }
  constexpr unsigned __int128 kTwo63 = static_cast<unsigned __int128>(1) << 63;
  exact = magnitude < 10'000'000'000'000'000ULL && 20 * (n + 2) * magnitude <= kTwo63;
  return true;
}

// Whether writeCentRows writes the payment lines of these rows: four stores
// of as many rows, every one whole cents below 10^15, and every payment date
// within the years 1 to 9999; `exact` then as plainCentRows tells it.
bool centRows(const LoanRows& rows, const LoanInformation& info, bool& exact) {
  const std::size_t n = rows.PaymentRows.size();
  if (n == 0 || rows.PrincipalRows.size() != n || rows.InterestRows.size() != n || rows.BalanceRows.size() != n) {
    return false;
  }
  const Date origination = info.origination;
  if (origination.year < 1 || PaymentDate(origination, n - 1).year > 9999) return false;
  return plainCentRows(rows, n, exact);
}

// The payment lines and the year-end blocks of a schedule whose every row is
// whole cents below 10^15 (every schedule the loan tab builds in cents): the
// same lines and formats as the general loop below, written from the cents.
// Each row's text is then its cents' own digits and what it reads back as
// cents / 100, so the six sums are those of the general loop, which cannot
// leave the extended range here; where their texts are those of the exact
// sums (plainCentRows tells: every schedule but one of amounts near 10^14),
// the cents are added instead. They are added a calendar year of rows at
// a time, before its lines. The dates step month by month, within the years 1 to 9999 of
// the date text's four digits.
// False, writing nothing, where the rows are not all such.
bool writeCentRows(ReportDocument& doc, const LoanRows& rows, const LoanInformation& info, const std::string& header) {
  YearEnd sums;
  if (!centRows(rows, info, sums.exact)) return false;
  const std::size_t n = rows.PaymentRows.size();
  const Date origination = info.origination;

  CentCell date;
  date.length = 10;  // "mm/dd/yyyy"
  date.end = date.text() + date.length;
  CentColumn payment, principal, interest, balance;
  int year = origination.year;
  int month = origination.month;
  // The payment number's digits, counted up in place from 0, ending in the
  // middle of the cell.
  CentCell number;
  char* const last = number.chars + 2 * PaddedLine::kField - 1;
  *last = '0';
  number.end = last + 1;
  number.length = 1;
  // A line here is at most 113 characters (a payment number of 20 digits,
  // amount texts of 18), and the last field moves kField characters from
  // column 96 at the latest: room(4) holds it, and less room to make is
  // less to clear, line after line.
  constexpr std::size_t kRoom = PaddedLine::room(4);
  for (std::size_t first = 0; first < n;) {
    // The rows up to the next January's, or to the end; `month` is that of
    // the row before.
    const std::size_t count = std::min(n - first, static_cast<std::size_t>(month == 12 ? 12 : 12 - month));
    if (sums.exact) {
      addRows(sums.yearlyCents, sums.overallCents, rows, first, count, [](std::int64_t c) { return c; });
    } else {
      addRows(sums.yearly, sums.overall, rows, first, count,
              [](std::int64_t c) { return static_cast<Extended>(c) / 100; });
    }
    for (std::size_t i = first; i < first + count; ++i) {
      if (month == 12) {
        month = 1;
        ++year;
      } else {
        ++month;
      }
      for (char* d = last;; --d) {
        if (*d == ' ') {
          *d = '1';
          ++number.length;
          break;
        }
        if (*d != '9') {
          ++*d;
          break;
        }
        *d = '0';
      }
      const int day = PaymentDay(origination.day, year, month);
      char* t = date.text();
      t[0] = static_cast<char>('0' + month / 10);
      t[1] = static_cast<char>('0' + month % 10);
      t[2] = '/';
      t[3] = static_cast<char>('0' + day / 10);
      t[4] = static_cast<char>('0' + day % 10);
      t[5] = '/';
      t[6] = static_cast<char>('0' + year / 1000);
      t[7] = static_cast<char>('0' + year / 100 % 10);
      t[8] = static_cast<char>('0' + year / 10 % 10);
      t[9] = static_cast<char>('0' + year % 10);
      payment.set(centsOf(rows.PaymentRows, i));
      principal.set(centsOf(rows.PrincipalRows, i));
      interest.set(centsOf(rows.InterestRows, i));
      balance.set(centsOf(rows.BalanceRows, i));

      doc.setBold(false);
      doc.setUnderline(false);
      char* const line = doc.beginLine(kRoom);
      std::memset(line, ' ', 5);
      char* p = number.put(line + 5, 3);
      p = date.put(p, 15);
      p = payment.cell.put(p, 15);
      p = principal.cell.put(p, 19);
      p = interest.cell.put(p, 17);
      p = balance.cell.put(p, 18);
      doc.endAsciiLine(static_cast<std::size_t>(p - line));
    }
    first += count;
    // A year-end block closes every calendar year before the first payment
    // of the next, and the last row closes the report.
    doc.setBold(true);
    writeTotals(doc, sums);
    if (first == n) {
      doc.setBold(false);
      doc.setUnderline(false);
      break;
    }
    for (int k = 0; k < 4; ++k) doc.add("");
    doc.setUnderline(true);
    doc.add(header);
    for (int k = 0; k < 3; ++k) {
      sums.yearly[k] = 0;
      sums.yearlyCents[k] = 0;
    }
  }
  return true;
}

}  // namespace

bool AmortizationReportInCents(const LoanRows& rows, const LoanInformation& info) {
  bool exact = false;
  return centRows(rows, info, exact);
}

void BuildAmortizationReport(ReportDocument& doc, const Form& form, LoanMode mode, const LoanRows& rows,
                             const LoanInformation& info) {
  const std::string& payment =
      form.text(mode == LoanMode::PaymentAmount ? Field::MaskEdit_PaymentAnswer : Field::MaskEdit_Payment);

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
  const std::string header = columnHeader();
  doc.add(header);
  doc.setBold(false);
  doc.setUnderline(false);

  const std::size_t n = rows.PaymentRows.size();
  // Room for the whole report at once: a payment line is 92 characters, a
  // year adds two totals lines of 74, four empty ones and a header of 95.
  const std::size_t years = n / 12 + 2;
  doc.reserve(n + 8 * years, 93 * n + 250 * years);
  if (writeCentRows(doc, rows, info, header)) return;
  Sums yearly;
  Sums overall;
  PaymentColumns columns(rows);
  PaddedLine::Cell dateCell;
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
        doc.add(header);
        yearly.reset();
      }
    }

    requireRow(rows.PrincipalRows, i);
    requireRow(rows.InterestRows, i);
    requireRow(rows.BalanceRows, i);
    // The sums add what the texts read back as, which the stores give as
    // they write the texts (RowAmount says which text is no number).
    const std::size_t dateLength = static_cast<std::size_t>(WriteDateText(dateCell.text(), date) - dateCell.text());
    const bool written = columns.prepare(i) && dateLength <= PaddedLine::kField;
    const auto valueOf = [&](const AmountColumn& column, const RowStore& store) {
      return written && column.value() ? *column.value() : RowAmount(store, i);
    };
    const Extended pay = valueOf(columns.payment, rows.PaymentRows);
    const Extended prin = valueOf(columns.principal, rows.PrincipalRows);
    const Extended intr = valueOf(columns.interest, rows.InterestRows);
    yearly.add(pay, prin, intr);
    overall.add(pay, prin, intr);

    doc.setBold(false);
    doc.setUnderline(false);
    if (written) {
      addPaymentLine(doc, columns, i, dateCell, dateLength);
    } else {
      doc.add(paymentLine(rows, i, FormatDateText(date)));
    }

    if (i + 1 == n) {
      doc.setBold(true);
      writeTotals(doc, yearly, overall);
      doc.setBold(false);
      doc.setUnderline(false);
    }
  }
}

}  // namespace accrua
