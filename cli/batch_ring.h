// The ordered worker ring of accrua-cli batch. The calling thread reads
// chunk n of the input into slot n % slots, any of the jobs computes it into
// the chunk's own output, and one writer thread hands the chunks on in
// their input order, so the results come out in order however the work is
// shared. The reader waits while every slot is taken or the input held
// passes what it may hold (kHeldInputBytes at the least), so memory does not
// grow with the input. The
// writer flushes whenever it would otherwise wait: an answer is out as soon
// as every answer before it is, and a fast batch still writes in large
// pieces.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "cli/batch_input.h"

namespace accrua::cli {

// A chunk of input and what its records gave. Jobs write into chunks side
// by side, each appending to its own output many times a line, so each
// chunk has cache lines of its own (a pair of them, as processors fetch).
struct alignas(128) BatchChunk {
  InputChunk input;
  std::string output;
  bool allEnabled = true;  // every record ended with results
};

struct RingSteps {
  // Reads the next chunk; false at the end of the input.
  std::function<bool(InputChunk& input)> read;
  // Computes a chunk (its output empty and allEnabled true beforehand) on
  // job `job`, one of 0 to jobs - 1, so a job can keep what it reuses.
  std::function<void(BatchChunk& chunk, unsigned job)> compute;
  // Writes a computed chunk, in order.
  std::function<void(const BatchChunk& chunk)> write;
  std::function<void()> flush;
};

// The input held at once: two full chunks a job, and at least 2 MiB, which
// is two of the longest records (a job works on such a record in some
// twenty copies of its text, so these few bound the memory of a batch of
// them).
inline constexpr std::size_t kHeldInputBytes = std::size_t{2} << 20;

// Runs until the input has ended and every chunk is written. An exception
// from a step ends the run once the threads have stopped and is thrown on;
// the chunks read before it are written first.
void runOrderedRing(unsigned jobs, const RingSteps& steps);

}  // namespace accrua::cli
