/*
 * Checks how a sender and the current page choose a report and its device, how a component name
 * becomes a sender, and when the loan information is asked for. The functions are called with
 * plain values, so no form, dialog or printer takes part.
 */
#include "report/report_routing.h"

#include <gtest/gtest.h>

namespace accrua {
namespace {

// An empty expected route means that the sender builds no report at all.
struct RouteCase {
  const char* name;
  ReportSender sender;
  Page page;
  std::optional<ReportRoute> expected;
};

constexpr ReportRoute route(ReportKind kind, ReportDevice device) { return {kind, device}; }

// Both menu senders are tried on the three pages, so there the page alone changes the report kind.
// Each button is tried on a page of another kind: the savings print button on the daily page must
// still give Savings, and a route that followed the page would fail.
TEST(RouteReport, ButtonsIgnoreThePageAndMenuItemsFollowIt) {
  using K = ReportKind;
  using D = ReportDevice;
  const RouteCase cases[] = {
      {"preview menu on the loan page", ReportSender::PrintPreview1, Page::Loan, route(K::Amortization, D::Preview)},
      {"preview menu on the savings page", ReportSender::PrintPreview1, Page::Savings, route(K::Savings, D::Preview)},
      {"preview menu on the daily page", ReportSender::PrintPreview1, Page::Daily, route(K::Daily, D::Preview)},
      {"print menu on the loan page", ReportSender::Print1, Page::Loan, route(K::Amortization, D::Printer)},
      {"print menu on the savings page", ReportSender::Print1, Page::Savings, route(K::Savings, D::Printer)},
      {"print menu on the daily page", ReportSender::Print1, Page::Daily, route(K::Daily, D::Printer)},
      {"loan preview button from the daily page", ReportSender::BitBtn_CalculatePrintPreview, Page::Daily,
       route(K::Amortization, D::Preview)},
      {"loan print button", ReportSender::BitBtn_CalculatePrint, Page::Savings, route(K::Amortization, D::Printer)},
      {"savings preview button", ReportSender::BitBtn_SavePrintPreview, Page::Loan, route(K::Savings, D::Preview)},
      {"savings print button", ReportSender::BitBtn_SavePrint, Page::Daily, route(K::Savings, D::Printer)},
      {"daily preview button", ReportSender::BitBtn_DayPrintPreview, Page::Loan, route(K::Daily, D::Preview)},
      {"daily print button", ReportSender::BitBtn_DayPrint, Page::Savings, route(K::Daily, D::Printer)},
      {"any other sender builds nothing", ReportSender::Other, Page::Loan, std::nullopt},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RouteReport(c.sender, c.page), c.expected);
  }
}

// BitBtn_SavePrint is the start of BitBtn_SavePrintPreview, so matching by prefix would confuse
// the two. The rows giving Other cover a name cut short, one with an extra character, one in the
// wrong case and an empty one.
TEST(ReportSenderByName, MatchesWholeNamesOnly) {
  const std::pair<const char*, ReportSender> cases[] = {
      {"Print1", ReportSender::Print1},
      {"PrintPreview1", ReportSender::PrintPreview1},
      {"BitBtn_SavePrint", ReportSender::BitBtn_SavePrint},
      {"BitBtn_SavePrintPreview", ReportSender::BitBtn_SavePrintPreview},
      {"BitBtn_DayPrint", ReportSender::BitBtn_DayPrint},
      {"BitBtn_CalculatePrintPreview", ReportSender::BitBtn_CalculatePrintPreview},
      {"BitBtn_Calculate", ReportSender::Other},
      {"BitBtn_SavePrintPreview1", ReportSender::Other},
      {"print1", ReportSender::Other},
      {"", ReportSender::Other},
  };
  for (const auto& [name, sender] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(reportSenderByName(name), sender);
  }
}

// The four calls cover each pairing of the two devices with the flag. A preview with the flag true
// is the one pairing that does not ask.
TEST(AsksLoanInformation, PrintingAlwaysAsksAPreviewOnlyWithoutTheDefaultDate) {
  EXPECT_TRUE(AsksLoanInformation(ReportDevice::Printer, true));
  EXPECT_TRUE(AsksLoanInformation(ReportDevice::Printer, false));
  EXPECT_TRUE(AsksLoanInformation(ReportDevice::Preview, false));
  EXPECT_FALSE(AsksLoanInformation(ReportDevice::Preview, true));
}

}  // namespace
}  // namespace accrua
