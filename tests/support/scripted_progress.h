// The progress of long jobs as the window tests answer it: every job's label
// and steps are recorded, and the user can be made to press Cancel at a
// chosen step.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "print/job_progress.h"

namespace accrua::testing {

struct ProgressScript {
  std::vector<QString> labels;              // one per job, in order
  std::optional<std::size_t> cancelAtStep;  // the user cancels at this step of a job (0: the first)
  std::size_t cancelInJob = 0;              // of this job (0: the first asked for)
  std::size_t steps = 0;                    // steps of all jobs
  std::size_t lastDone = 0, lastTotal = 0;  // the last step's figures

  std::unique_ptr<JobProgress> job(const QString& label) {
    labels.push_back(label);
    return std::make_unique<Job>(*this, labels.size() - 1 == cancelInJob);
  }

 private:
  struct Job final : JobProgress {
    Job(ProgressScript& s, bool chosen) : script(s), cancels(chosen) {}
    bool advance(std::size_t done, std::size_t total) override {
      script.lastDone = done;
      script.lastTotal = total;
      ++script.steps;
      if (cancels && script.cancelAtStep && step++ >= *script.cancelAtStep) cancelled = true;
      return !cancelled;
    }
    ProgressScript& script;
    bool cancels;
    std::size_t step = 0;
    bool cancelled = false;
  };
};

// A preview window's filling as the fakes play it: a step per line.
inline bool fillPreview(std::size_t lines, JobProgress& fill) {
  for (std::size_t i = 0; i < lines; ++i) {
    if (!fill.advance(i, lines)) return false;
  }
  return fill.advance(lines, lines);
}

}  // namespace accrua::testing
