// Shared pieces of the start-up tests: one accrua::Application for the whole
// executable (the error net is part of what is tested), a Prompts that
// records what it was asked, and a fresh temporary directory per test.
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
  void preview(QWidget*, const ReportDocument&, const std::function<void()>&) override {}
};

// Runs the application's event loop; a loop that has not ended after
// timeoutMs ends with status kHung instead of hanging the test.
inline constexpr int kHung = 99;
int execWithWatchdog(int timeoutMs = 5000);

// Writes text to dir/name, creating dir as needed.
void writeFile(const QString& dir, const QString& name, const QByteArray& text);
QByteArray readFile(const QString& path);

}  // namespace accrua::testing
