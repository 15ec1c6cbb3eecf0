#include "text/column_memory.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ACCRUA_HIDE(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ACCRUA_SHOW(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ACCRUA_HIDE(p, n) ((void)(p), (void)(n))
#define ACCRUA_SHOW(p, n) ((void)(p), (void)(n))
#endif

namespace accrua::column_memory {

namespace {

// A kept column's block starts with its room in bytes, then the room, as
// operator new aligns.
constexpr std::size_t kHead = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(kHead >= sizeof(std::size_t));

std::size_t roomOf(const unsigned char* block) {
  std::size_t room = 0;
  std::memcpy(&room, block, sizeof room);
  return room;
}

unsigned char* blockOf(void* p) { return static_cast<unsigned char*>(p) - kHead; }

// A kept column's room is hidden from the address sanitizer while it is
// kept, as freed memory is.
void freeKept(unsigned char* block) {
  ACCRUA_SHOW(block + kHead, roomOf(block));
  ::operator delete(block);
}

// The columns the process keeps, in no order, freed at its end. A store
// that ends after that (a static object destroyed later) gives its column
// back to malloc: `ended` outlives `kept`.
bool ended = false;

struct Kept {
  std::mutex lock;
  std::array<unsigned char*, kHeldColumns> blocks{};
  std::size_t count = 0;
  std::size_t bytes = 0;

  constexpr Kept() = default;
  Kept(const Kept&) = delete;
  Kept& operator=(const Kept&) = delete;
  ~Kept() {
    freeAll();
    ended = true;
  }

  // The smallest column of at least `bytes`, or count.
  std::size_t fitting(std::size_t bytes) const {
    std::size_t best = count;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t room = roomOf(blocks[k]);
      if (room >= bytes && (best == count || room < roomOf(blocks[best]))) best = k;
    }
    return best;
  }
  std::size_t smallest() const {
    std::size_t best = 0;
    for (std::size_t k = 1; k < count; ++k) {
      if (roomOf(blocks[k]) < roomOf(blocks[best])) best = k;
    }
    return best;
  }
  unsigned char* remove(std::size_t k) {
    unsigned char* const block = blocks[k];
    bytes -= roomOf(block);
    blocks[k] = blocks[--count];
    return block;
  }
  void freeAll() {
    const std::lock_guard<std::mutex> held(lock);
    while (count > 0) freeKept(remove(count - 1));
  }
};

Kept kept;

}  // namespace

void* take(std::size_t bytes) {
  if (bytes < kSmallestHeld) return ::operator new(bytes);
  if (!ended) {
    const std::lock_guard<std::mutex> held(kept.lock);
    const std::size_t k = kept.fitting(bytes);
    if (k < kept.count) {
      unsigned char* const block = kept.remove(k);
      ACCRUA_SHOW(block + kHead, roomOf(block));
      return block + kHead;
    }
  }
  auto* const block = static_cast<unsigned char*>(::operator new(kHead + bytes));
  std::memcpy(block, &bytes, sizeof bytes);
  return block + kHead;
}

void giveBack(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (bytes < kSmallestHeld) {
    ::operator delete(p);
    return;
  }
  unsigned char* const block = blockOf(p);
  const std::size_t room = roomOf(block);
  if (ended || room > kHeldBytes) {
    ::operator delete(block);
    return;
  }
  const std::lock_guard<std::mutex> held(kept.lock);
  // Room is made by freeing smaller columns: a larger one saves more.
  while (kept.count == kHeldColumns || kept.bytes + room > kHeldBytes) {
    const std::size_t k = kept.smallest();
    if (roomOf(kept.blocks[k]) >= room) {
      ::operator delete(block);
      return;
    }
    freeKept(kept.remove(k));
  }
  ACCRUA_HIDE(p, room);
  kept.blocks[kept.count++] = block;
  kept.bytes += room;
}

void freeHeld() noexcept {
  if (!ended) kept.freeAll();
}

std::size_t heldColumns() noexcept {
  if (ended) return 0;
  const std::lock_guard<std::mutex> held(kept.lock);
  return kept.count;
}

std::size_t heldBytes() noexcept {
  if (ended) return 0;
  const std::lock_guard<std::mutex> held(kept.lock);
  return kept.bytes;
}

}  // namespace accrua::column_memory
