#include "text/row_store.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace accrua {
namespace {

TEST(RowStore, GivesBackEveryLineAsWrittenWhicheverWay) {
  RowStore store;
  store.push_back("12.50");
  store.push_back("18", 2000, ".00");
  store.push_back("", 3, "");
  store.push_back("-7", 0, ".25");
  store.push_back("");
  const std::vector<std::string> expected{"12.50", "18" + std::string(2000, '0') + ".00", "000", "-7.25", ""};
  ASSERT_EQ(store.size(), expected.size());
  EXPECT_EQ(store.lines(), expected);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(store.length(k), expected[k].size());
    EXPECT_EQ(store.at(k), expected[k]);
    std::string appended = "x";
    store.appendTo(appended, k);
    EXPECT_EQ(appended, "x" + expected[k]);
  }
  EXPECT_EQ(store.front(), "12.50");
  EXPECT_EQ(store.back(), "");
  EXPECT_THROW(store.at(expected.size()), std::out_of_range);
}

TEST(RowStore, EqualByTextNotByHowTheLinesWereWritten) {
  RowStore whole{"1000.00", "5.00"};
  RowStore pieces;
  pieces.push_back("1", 3, ".00");
  pieces.push_back("5", 0, ".00");
  EXPECT_TRUE(whole == pieces);
  pieces.pop_back();
  EXPECT_FALSE(whole == pieces);
  pieces.push_back("5", 0, ".01");
  EXPECT_FALSE(whole == pieces);
}

TEST(RowStore, DroppingAndClearingLeaveTheOtherLinesWhole) {
  RowStore store;
  store.push_back("9", 40, ".00");
  store.push_back("123.45");
  store.pop_back();
  store.push_back("6.78");
  EXPECT_EQ(store.lines(), (std::vector<std::string>{"9" + std::string(40, '0') + ".00", "6.78"}));
  store.clear();
  EXPECT_TRUE(store.empty());
  store.push_back("1.00");
  EXPECT_EQ(store.lines(), std::vector<std::string>{"1.00"});
}

}  // namespace
}  // namespace accrua
