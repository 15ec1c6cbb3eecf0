// The two option items: read once when the window is made, flipped and
// written on every click, with the store's failures shown as faults.
#include "tests/support/ratemill_fixture.h"

namespace accrua::test {
namespace {

using Options = RatemillTest;

// Each case opens a window on a store filled afresh, so the counters cover that window alone. A
// missing value counts as off, just as "0" does. The date is read first, and both reads share one
// opening of the store.
TEST_F(Options, CheckMarksComeFromTheStore) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> stored;
    bool printer;
    bool date;
  };
  const Case cases[] = {
      {"nothing stored", {}, false, false},
      {"printer on", {{kUseDefaultPrinter, "1"}}, true, false},
      {"date on", {{kUseDefaultDate, "1"}, {kUseDefaultPrinter, "0"}}, false, true},
      {"both on", {{kUseDefaultDate, "1"}, {kUseDefaultPrinter, "1"}}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options = {};
    options.values = c.stored;
    open();
    EXPECT_EQ(action("UseDefaultPrinter1")->isChecked(), c.printer);
    EXPECT_EQ(action("UseDefaultDate1")->isChecked(), c.date);
    EXPECT_EQ(w().useDefaultPrinter(), c.printer);
    EXPECT_EQ(w().useDefaultDate(), c.date);
    EXPECT_EQ(options.reads, (std::vector<std::string>{kUseDefaultDate, kUseDefaultPrinter}));
    EXPECT_EQ(options.opens, 1);
    EXPECT_TRUE(options.writes.empty());  // reading writes nothing back
    EXPECT_TRUE(prompts.calls.empty());
  }
}

// The marks are set after both reads have succeeded. With a bad date value the printer value is
// not even read; with a bad printer value the date has been read as on, and its mark still stays
// off. The window opens either way.
TEST_F(Options, AValueOfAnotherTypeSkipsTheRestAndBothStartOff) {
  options = {};
  options.values = {{kUseDefaultDate, "1"}, {kUseDefaultPrinter, "1"}};
  options.badTypeValue = kUseDefaultDate;
  open();
  EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{faultCall("Invalid data type for 'USEDEFAULTDATE'.")});
  EXPECT_EQ(options.reads, std::vector<std::string>{kUseDefaultDate});
  EXPECT_FALSE(action("UseDefaultPrinter1")->isChecked());
  EXPECT_FALSE(action("UseDefaultDate1")->isChecked());
  EXPECT_TRUE(w().isVisible());

  // The same for the printer value, read second: the date mark is skipped too.
  options.reads.clear();
  prompts.calls.clear();
  // Replaces the earlier bad value, so the date now reads well and the printer read fails.
  options.badTypeValue = kUseDefaultPrinter;
  open();
  EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{faultCall("Invalid data type for 'USEDEFAULTPRINTER'.")});
  EXPECT_FALSE(action("UseDefaultDate1")->isChecked());
}

TEST_F(Options, EachClickFlipsAndStoresTheOption) {
  struct Case {
    const char* item;
    const char* value;
  };
  for (const Case& c : {Case{"UseDefaultPrinter1", kUseDefaultPrinter}, Case{"UseDefaultDate1", kUseDefaultDate}}) {
    SCOPED_TRACE(c.item);
    options = {};
    open();
    // The empty store starts the option off, so the first click writes "1" and the second "0".
    choose(c.item);
    EXPECT_TRUE(action(c.item)->isChecked());
    choose(c.item);
    EXPECT_FALSE(action(c.item)->isChecked());
    const std::vector<std::pair<std::string, std::string>> writes = {{c.value, "1"}, {c.value, "0"}};
    EXPECT_EQ(options.writes, writes);
    EXPECT_EQ(options.opens, 3);  // once at start, once per click
    EXPECT_TRUE(prompts.calls.empty());
  }
}

// Failing is switched on after the window was made, so it is the click's write that fails. The
// flip is not undone, and the check mark and useDefaultPrinter() must agree on the new state.
TEST_F(Options, AFailedWriteIsShownAndTheCheckMarkKeepsItsNewState) {
  options.failWrites = true;
  choose("UseDefaultPrinter1");
  EXPECT_EQ(prompts.boxes(), std::vector<PromptCall>{faultCall("Failed to set data for 'USEDEFAULTPRINTER'.")});
  EXPECT_TRUE(action("UseDefaultPrinter1")->isChecked());
  EXPECT_TRUE(w().useDefaultPrinter());
  EXPECT_TRUE(w().isVisible());
}

}  // namespace
}  // namespace accrua::test
