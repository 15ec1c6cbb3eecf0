// Shared pieces of the start-up tests (the one accrua::Application comes from
// the tests' main): a Prompts that records what it was asked, an event loop
// with a time limit, and files in a temporary directory.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "app/prompts.h"

namespace accrua::testing {

class RecordingPrompts : public Prompts {
 public:
  // "kind: text" for each message and "fault: text" for each fault, in order.
  QStringList shown;

  void message(QWidget*, BoxKind kind, const QString& text) override;
  void fault(QWidget*, const QString& text) override;
  bool printerSetup(QWidget*, QPrinter&) override { return false; }
  std::optional<LoanInfoAnswer> loanInfo(QWidget*, Date) override { return std::nullopt; }
  bool preview(QWidget*, const ReportDocument&, const std::function<void()>&, JobProgress&) override { return true; }
  std::unique_ptr<JobProgress> progress(QWidget*, const QString&) override { return std::make_unique<NoProgress>(); }
};

// Runs the application's event loop; a loop that has not ended after
// timeoutMs ends with status kHung instead of hanging the test.
inline constexpr int kHung = 99;
int execWithWatchdog(int timeoutMs = 5000);

// Writes text to dir/name, creating dir as needed.
void writeFile(const QString& dir, const QString& name, const QByteArray& text);
QByteArray readFile(const QString& path);

}  // namespace accrua::testing
