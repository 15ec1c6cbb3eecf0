#include "print/report_fonts.h"

#include <QFontMetricsF>

#include "print/page_model.h"
#include "report/report_document.h"

namespace accrua {

bool reportFontsUsable() {
  // The two faces every report uses: its fixed-pitch body and its titles.
  for (const char* face : {"Courier New", "Arial"}) {
    const QFontMetricsF metrics(reportFont(LineFormat{face, 10, false, false}));
    // Without a font Qt falls back to its box engine, which has no glyphs.
    if (!metrics.inFont(QLatin1Char('0')) || !metrics.inFont(QLatin1Char('A'))) return false;
  }
  return true;
}

}  // namespace accrua
