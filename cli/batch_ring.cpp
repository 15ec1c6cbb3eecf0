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

// The ring's slots and counts: chunk n is in slot n % slots; `filled` chunks
// have been read, `taken` handed to a job, `written` written, and `held` is
// the input the unwritten ones hold. Every count is read and changed under
// the mutex; a slot belongs to the reader from its write to its count, then
// to one job until it is done, then to the writer.
class Ring {
 public:
  Ring(unsigned jobs, const RingSteps& steps)
      : steps_(steps),
        slots_(4 * static_cast<std::size_t>(jobs)),  // while the oldest is slow, the others have work ahead
        mayHold_(std::max(kHeldInputBytes, 2 * jobs * InputReader::kChunkBytes)),
        ring_(slots_),
        done_(slots_, false) {}

  // Reads on the calling thread until the input ends or a step fails.
  void read();
  void work(unsigned job);
  void writeInOrder();
  // No more chunks: the jobs and the writer finish what is left.
  void end();
  void throwAnyFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  template <typename Step>
  void guarded(Step step) {
    try {
      step();
    } catch (...) {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
  }
  BatchChunk& slot(std::size_t n) { return ring_[n % slots_]; }

  const RingSteps& steps_;
  const std::size_t slots_;
  const std::size_t mayHold_;
  std::vector<BatchChunk> ring_;
  std::vector<bool> done_;
  std::mutex mutex_;
  std::condition_variable toCompute_, toWrite_, toRead_;
  std::size_t filled_ = 0, taken_ = 0, written_ = 0, held_ = 0;
  bool ended_ = false;
  std::exception_ptr failure_;
};

void Ring::read() {
  guarded([&] {
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        toRead_.wait(lock, [&] { return filled_ - written_ < slots_ && (held_ < mayHold_ || filled_ == written_); });
        if (failure_) return;
      }
      BatchChunk& chunk = slot(filled_);
      chunk.output.clear();
      chunk.allEnabled = true;
      if (!steps_.read(chunk.input)) return;
      {
        std::lock_guard lock(mutex_);
        held_ += chunk.input.text.size();
        ++filled_;
      }
      toCompute_.notify_one();
    }
  });
}

void Ring::work(unsigned job) {
  for (;;) {
    std::size_t n;
    {
      std::unique_lock lock(mutex_);
      toCompute_.wait(lock, [&] { return taken_ < filled_ || ended_; });
      if (taken_ == filled_) return;
      n = taken_++;
    }
    guarded([&] { steps_.compute(slot(n), job); });
    {
      std::lock_guard lock(mutex_);
      done_[n % slots_] = true;
    }
    toWrite_.notify_one();
  }
}

void Ring::writeInOrder() {
  bool unflushed = false;
  for (;;) {
    BatchChunk* chunk;
    {
      std::unique_lock lock(mutex_);
      const auto ready = [&] { return done_[written_ % slots_] || (ended_ && written_ == filled_); };
      if (!ready() && unflushed) {
        // Out with what is written before waiting for the next answer.
        lock.unlock();
        guarded(steps_.flush);
        unflushed = false;
        lock.lock();
      }
      toWrite_.wait(lock, ready);
      if (!done_[written_ % slots_]) break;
      chunk = &slot(written_);
    }
    guarded([&] { steps_.write(*chunk); });
    unflushed = true;
    const std::size_t size = chunk->input.text.size();
    chunk->input.clear();  // gives back the room of a long record
    if (chunk->output.capacity() > kKeptOutputBytes) std::string().swap(chunk->output);
    {
      std::lock_guard lock(mutex_);
      done_[written_ % slots_] = false;
      held_ -= size;
      ++written_;
    }
    toRead_.notify_one();
  }
  if (unflushed) guarded(steps_.flush);
}

void Ring::end() {
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  toCompute_.notify_all();
  toWrite_.notify_all();
}

}  // namespace

void runOrderedRing(unsigned jobs, const RingSteps& steps) {
  jobs = std::max(1u, jobs);
  Ring ring(jobs, steps);
  std::vector<std::thread> workers;
  for (unsigned job = 0; job < jobs; ++job) workers.emplace_back([&ring, job] { ring.work(job); });
  std::thread writer([&ring] { ring.writeInOrder(); });
  ring.read();
  ring.end();
  for (std::thread& t : workers) t.join();
  writer.join();
  ring.throwAnyFailure();
}

}  // namespace accrua::cli
