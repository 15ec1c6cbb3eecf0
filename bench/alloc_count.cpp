// Preloaded into a program (LD_PRELOAD) by bench/batch_bench.py: counts the
// calls to the allocation functions, from every thread, and prints the count
// on standard error as the program exits ("allocations: N"), so that two runs
// of different lengths tell what one more input line allocates.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>

extern "C" {

void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

namespace {

std::atomic<unsigned long> calls{0};

void count() { calls.fetch_add(1, std::memory_order_relaxed); }

__attribute__((destructor)) void report() { std::fprintf(stderr, "allocations: %lu\n", calls.load()); }

}  // namespace

void* malloc(std::size_t size) {
  count();
  return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
  count();
  return __libc_calloc(n, size);
}

void* realloc(void* block, std::size_t size) {
  count();
  return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
  count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  count();
  *block = __libc_memalign(alignment, size);
  return *block ? 0 : ENOMEM;
}

}  // extern "C"
