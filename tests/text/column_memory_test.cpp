#include "text/column_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "text/row_store.h"

namespace accrua {
namespace {

using column_memory::freeHeld;
using column_memory::giveBack;
using column_memory::heldBytes;
using column_memory::heldColumns;
using column_memory::kHeldBytes;
using column_memory::kHeldColumns;
using column_memory::kSmallestHeld;
using column_memory::take;

// Each case starts with nothing kept (and leaves what it keeps to the
// process's end, when it is freed: the sanitizer build's leak check sees it).
void fromNothingKept(const std::function<void()>& work) {
  freeHeld();
  ASSERT_EQ(heldColumns(), 0u);
  ASSERT_EQ(heldBytes(), 0u);
  work();
}

// A column of `bytes`, written to the end (the sanitizer build sees a write
// past the room it was given).
void* written(std::size_t bytes) {
  void* p = take(bytes);
  std::memset(p, 0x5a, bytes);
  return p;
}

TEST(ColumnMemory, KeepsAGivenBackColumnForTheNextThatFitsInIt) {
  fromNothingKept([] {
    void* const a = written(100000);
    giveBack(a, 100000);
    EXPECT_EQ(heldColumns(), 1u);
    EXPECT_EQ(heldBytes(), 100000u);
    // Taken again for as much or less, with its whole room kept with it.
    void* const b = written(60000);
    EXPECT_EQ(b, a);
    EXPECT_EQ(heldColumns(), 0u);
    giveBack(b, 60000);
    EXPECT_EQ(heldBytes(), 100000u);
    // Not for more: that is new memory, and both are kept after it.
    void* const c = written(100001);
    EXPECT_NE(c, a);
    EXPECT_EQ(heldColumns(), 1u);
    giveBack(c, 100001);
    EXPECT_EQ(heldBytes(), 200001u);
    // The smallest that fits goes first.
    void* const d = written(kSmallestHeld);
    EXPECT_EQ(d, a);
    giveBack(d, kSmallestHeld);
  });
}

TEST(ColumnMemory, SmallColumnsGoStraightBack) {
  fromNothingKept([] {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{8}, kSmallestHeld - 1}) {
      SCOPED_TRACE(bytes);
      void* const p = written(bytes);
      giveBack(p, bytes);
      EXPECT_EQ(heldColumns(), 0u);
    }
    giveBack(nullptr, 100000);
    EXPECT_EQ(heldColumns(), 0u);
  });
}

constexpr std::size_t k64 = 64 << 10;
constexpr std::size_t k512 = 512 << 10;

// As many columns of `each` bytes as are kept, then one of `last`.
std::vector<std::size_t> fullThen(std::size_t each, std::size_t last) {
  std::vector<std::size_t> given(kHeldColumns, each);
  given.push_back(last);
  return given;
}

// However many columns come back, the process keeps at most kHeldColumns of
// them and kHeldBytes in all, the larger ones before the smaller.
TEST(ColumnMemory, KeepsABoundedNumberAndSizeLargestFirst) {
  struct Case {
    const char* name;
    std::vector<std::size_t> given;  // bytes of each column, in order
    std::size_t columns;             // kept after them
    std::size_t bytes;
  };
  const std::vector<Case> cases = {
      {"more columns than are kept", std::vector<std::size_t>(kHeldColumns + 3, k64), kHeldColumns, kHeldColumns * k64},
      {"a larger column for a smaller one when full", fullThen(k64, k64 + 8), kHeldColumns, kHeldColumns * k64 + 8},
      {"no smaller column for a larger one", fullThen(k64 + 8, k64), kHeldColumns, kHeldColumns * (k64 + 8)},
      {"more bytes than are kept", std::vector<std::size_t>(5, k512), kHeldBytes / k512, kHeldBytes / k512 * k512},
      {"larger ones make room by freeing smaller ones", {k64, k64, k512, k512, k512, k512}, 4, 4 * k512},
      {"a column larger than all that is kept", {k64, kHeldBytes + 8}, 1, k64},
      {"a column of all that is kept", {k64, kHeldBytes}, 1, kHeldBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fromNothingKept([&c] {
      std::vector<void*> columns;
      for (const std::size_t bytes : c.given) columns.push_back(written(bytes));
      for (std::size_t k = 0; k < columns.size(); ++k) {
        giveBack(columns[k], c.given[k]);
        EXPECT_LE(heldColumns(), kHeldColumns);
        EXPECT_LE(heldBytes(), kHeldBytes);
      }
      EXPECT_EQ(heldColumns(), c.columns);
      EXPECT_EQ(heldBytes(), c.bytes);
      // Each column kept can be taken again and written.
      std::vector<void*> again;
      while (heldColumns() > 0) again.push_back(written(kSmallestHeld));
      for (void* p : again) giveBack(p, kSmallestHeld);
    });
  }
}

// The threads share what is kept: what one gives back, another takes; and
// however they take and give back at once, no column is handed to two of
// them (each writes its own mark over the whole column and finds it whole
// before it gives the column back) and the bounds hold.
TEST(ColumnMemory, ThreadsShareWhatIsKeptAndTakeNoColumnTwice) {
  fromNothingKept([] {
    void* theirs = nullptr;
    std::thread other([&theirs] {
      theirs = written(100000);
      giveBack(theirs, 100000);
    });
    other.join();
    EXPECT_EQ(heldColumns(), 1u);
    void* const mine = written(100000);
    EXPECT_EQ(mine, theirs);
    giveBack(mine, 100000);

    constexpr int kThreads = 8;
    std::vector<int> broken(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([t, &broken] {
        for (int round = 0; round < 500; ++round) {
          const std::size_t bytes = kSmallestHeld + static_cast<std::size_t>((round * 7919 + t * 104729) % 200000);
          auto* const p = static_cast<unsigned char*>(take(bytes));
          const auto mark = static_cast<unsigned char>(t + 1);
          std::memset(p, mark, bytes);
          std::this_thread::yield();
          for (std::size_t k = 0; k < bytes; k += 61) broken[t] += p[k] != mark;
          broken[t] += p[bytes - 1] != mark;
          giveBack(p, bytes);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(broken, std::vector<int>(kThreads, 0));
    EXPECT_LE(heldColumns(), kHeldColumns);
    EXPECT_LE(heldBytes(), kHeldBytes);
    freeHeld();
    EXPECT_EQ(heldColumns(), 0u);
    EXPECT_EQ(heldBytes(), 0u);
  });
}

// A schedule's stores take the columns the last one's stores gave back: the
// lines read as written, zeros where the store asks for them.
TEST(ColumnMemory, RowStoresTakeTheColumnsOfStoresThatEnded) {
  fromNothingKept([] {
    constexpr std::size_t kLines = 12000;
    std::uintptr_t first = 0;
    {
      RowStore store;
      std::int64_t* const room = store.centsToWrite(kLines);
      first = reinterpret_cast<std::uintptr_t>(room);
      for (std::size_t k = 0; k < kLines; ++k) room[k] = static_cast<std::int64_t>(k) + 1;
      EXPECT_EQ(store[kLines - 1], "120");
    }
    EXPECT_EQ(heldColumns(), 1u);
    RowStore zeros;
    const std::int64_t* const room = zeros.centsInPlace(kLines);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(room), first);
    std::size_t notZero = 0;
    for (std::size_t k = 0; k < kLines; ++k) notZero += zeros[k] != "0";
    EXPECT_EQ(notZero, 0u);
    // A store whose column grew line by line, through new columns, and its
    // copy keep every line.
    RowStore grown;
    grown.centsToWrite(0);
    for (int k = 0; k < 3000; ++k) grown.pushAmount(static_cast<Extended>(k) * kCent, AmountText::GeneralNumber);
    const RowStore copy = grown;
    ASSERT_EQ(copy.size(), 3000u);
    EXPECT_EQ(copy[1999], "19.99");
    EXPECT_EQ(copy[2999], "29.99");
    EXPECT_TRUE(copy == grown);
    EXPECT_TRUE(copy.allPlainCents());
  });
}

}  // namespace
}  // namespace accrua
