// The memory of the row stores' columns of cents, kept for the next store.
//
// A 12000-month schedule writes 96 KB of cents in each of its stores, a plan
// of extra payments five more such columns. Given back to malloc when the
// stores end, memory of that size goes back to the kernel (glibc trims the
// top of its heap beyond 128 KB), and the next schedule takes it again as
// fresh pages, each zeroed by the kernel on its first touch: that cost more
// than working the months. So the process keeps the columns its stores gave
// back, a few of them and at most kHeldBytes in all, and hands them to the
// next stores that ask for as much or less, on any thread (one lock, taken
// only for such columns); small columns (below kSmallestHeld) come and go
// through malloc as before, where they cost nothing of the kind. What is
// kept is freed at the process's end, or by freeHeld.
//
// One store for the whole process, not one a thread: thread-local storage
// in this library would make the programs and the drawing module it goes
// into link the dynamic loader itself (__tls_get_addr).
#pragma once

#include <cstddef>
#include <new>

namespace accrua {

namespace column_memory {

// Columns below this many bytes are not kept.
inline constexpr std::size_t kSmallestHeld = 4096;
// What is kept at most: the count of columns and their bytes.
inline constexpr std::size_t kHeldColumns = 16;
inline constexpr std::size_t kHeldBytes = std::size_t{2} << 20;

// Room for `bytes` bytes (aligned as operator new aligns), from the columns
// kept where one is large enough; give it back with giveBack and the same
// count of bytes.
void* take(std::size_t bytes);
void giveBack(void* p, std::size_t bytes) noexcept;

// Frees every column kept.
void freeHeld() noexcept;
// What is kept now: the count of columns and their bytes.
std::size_t heldColumns() noexcept;
std::size_t heldBytes() noexcept;

}  // namespace column_memory

// The allocator of a column: memory through column_memory, and lines that
// hold nothing until written (a resize leaves new lines as they are, for the
// caller to write; values given to the vector are stored as given).
template <class T>
struct ColumnAllocator {
  using value_type = T;

  ColumnAllocator() = default;
  template <class U>
  ColumnAllocator(const ColumnAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(column_memory::take(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { column_memory::giveBack(p, n * sizeof(T)); }

  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
  }

  friend bool operator==(const ColumnAllocator&, const ColumnAllocator&) noexcept { return true; }
};

}  // namespace accrua
