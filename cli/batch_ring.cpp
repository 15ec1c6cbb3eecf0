#include "cli/batch_ring.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace accrua::cli {

namespace {

// A chunk's output beyond this is given back once written, so that one
// line's long schedule keeps no room while the slot waits.
constexpr std::size_t kKeptOutputBytes = std::size_t{1} << 20;

}  // namespace

void runOrderedRing(unsigned jobs, const RingSteps& steps) {
  jobs = std::max(1u, jobs);
  // Four chunks a job: while the oldest is still being computed (a slow
  // line), the others have work ahead.
  const std::size_t slots = 4 * static_cast<std::size_t>(jobs);
  const std::size_t mayHold = std::max(kHeldInputBytes, 2 * jobs * InputReader::kChunkBytes);
  std::vector<BatchChunk> ring(slots);
  std::vector<bool> done(slots, false);
  std::mutex mutex;
  std::condition_variable toCompute, toWrite, toRead;
  std::size_t filled = 0, taken = 0, written = 0, held = 0;
  bool ended = false;
  std::exception_ptr failure;
  const auto fail = [&] {
    std::lock_guard lock(mutex);
    if (!failure) failure = std::current_exception();
  };

  const auto work = [&](unsigned job) {
    for (;;) {
      std::size_t n;
      {
        std::unique_lock lock(mutex);
        toCompute.wait(lock, [&] { return taken < filled || ended; });
        if (taken == filled) return;
        n = taken++;
      }
      try {
        steps.compute(ring[n % slots], job);
      } catch (...) {
        fail();
      }
      {
        std::lock_guard lock(mutex);
        done[n % slots] = true;
      }
      toWrite.notify_one();
    }
  };
  const auto writeInOrder = [&] {
    bool unflushed = false;
    for (;;) {
      BatchChunk* chunk;
      {
        std::unique_lock lock(mutex);
        const auto ready = [&] { return done[written % slots] || (ended && written == filled); };
        if (!ready() && unflushed) {
          lock.unlock();
          steps.flush();
          unflushed = false;
          lock.lock();
        }
        toWrite.wait(lock, ready);
        if (!done[written % slots]) break;
        chunk = &ring[written % slots];
      }
      try {
        steps.write(*chunk);
      } catch (...) {
        fail();
      }
      unflushed = true;
      const std::size_t size = chunk->input.text.size();
      chunk->input.clear();  // gives back the room of a long record
      if (chunk->output.capacity() > kKeptOutputBytes) std::string().swap(chunk->output);
      {
        std::lock_guard lock(mutex);
        done[written % slots] = false;
        held -= size;
        ++written;
      }
      toRead.notify_one();
    }
    if (unflushed) {
      try {
        steps.flush();
      } catch (...) {
        fail();
      }
    }
  };

  std::vector<std::thread> workers;
  for (unsigned job = 0; job < jobs; ++job) workers.emplace_back(work, job);
  std::thread writer(writeInOrder);
  try {
    for (;;) {
      {
        std::unique_lock lock(mutex);
        toRead.wait(lock, [&] { return filled - written < slots && (held < mayHold || filled == written); });
        if (failure) break;
      }
      // Only the reader touches this slot until the count below.
      BatchChunk& chunk = ring[filled % slots];
      chunk.output.clear();
      chunk.allEnabled = true;
      if (!steps.read(chunk.input)) break;
      {
        std::lock_guard lock(mutex);
        held += chunk.input.text.size();
        ++filled;
      }
      toCompute.notify_one();
    }
  } catch (...) {
    fail();
  }
  {
    std::lock_guard lock(mutex);
    ended = true;
  }
  toCompute.notify_all();
  toWrite.notify_all();
  for (std::thread& t : workers) t.join();
  writer.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace accrua::cli
