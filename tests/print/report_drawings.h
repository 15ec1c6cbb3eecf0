// What the printing tests and the page model's benchmark share: the savings
// report whose balances grow to thousands of digits, and the page model's
// drawing as it was before it cut lines at the paper's edge (every line drawn
// whole and clipped), the reference that shows the cut changes nothing seen.
#pragma once

#include <QPagedPaintDevice>
#include <QPainter>

#include "core/fields.h"
#include "core/outcome.h"
#include "print/page_model.h"
#include "report/report_document.h"
#include "report/savings_report.h"
#include "savings/savings_calc.h"
#include "savings/savings_command.h"

namespace accrua::testing {

// A deposit of 1e4000 at 90 % compounded monthly for 1000 years: lines of
// about 8,800 characters over some 250 pages.
inline ReportDocument longBalancesSavingsReport(int years = 1000) {
  Form form;
  form.set(Field::MaskEdit_SaveAmount, "1e4000");
  form.set(Field::MaskEdit_SaveInterest, "90");
  form.set(Field::MaskEdit_SaveYears, std::to_string(years));
  form.set(Field::MaskEdit_SaveMonths, "0");
  SavingsRows rows;
  Outcome out(form);
  BitBtn_SaveCalculateClick(out, rows, Compounding::Monthly);
  ReportDocument doc;
  BuildSavingsReport(doc, form, Compounding::Monthly, rows, ReportDevice::Printer);
  return doc;
}

// Every line drawn whole at its point, as the page model did before it drew
// only what reaches the paper.
inline void drawWholeLines(QPagedPaintDevice& device, const ReportDocument& doc) {
  QPainter painter(&device);
  const int pageHeight = device.height();
  int y = 0;
  bool pageHasLines = false;
  for (const ReportLine& line : doc.lines()) {
    const QFont font = reportFont(line.format);
    const QFontMetrics metrics(font, &device);
    if (pageHasLines && y + metrics.height() > pageHeight) {
      device.newPage();
      y = 0;
    }
    painter.setFont(font);
    if (!line.text.empty()) painter.drawText(0, y + metrics.ascent(), QString::fromLatin1(line.text));
    y += metrics.height();
    pageHasLines = true;
  }
}

}  // namespace accrua::testing
