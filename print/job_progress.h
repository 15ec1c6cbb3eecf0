// How a long job (a print job, the filling of the preview) tells the user how
// far it got and learns that the user cancelled it. The window layer shows a
// progress dialog through its prompts; the tests answer from a script.
#pragma once

#include <cstddef>

namespace accrua {

class JobProgress {
 public:
  virtual ~JobProgress() = default;
  // done of total steps so far; false once the user cancelled the job, which
  // then stops at once and leaves nothing behind.
  virtual bool advance(std::size_t done, std::size_t total) = 0;
};

// A job nobody watches: it always goes on.
class NoProgress final : public JobProgress {
 public:
  bool advance(std::size_t, std::size_t) override { return true; }
};

}  // namespace accrua
