// Test doubles for the calculator window: prompts that record every box and
// dialog (with the focus and any field texts a test wants to see at the
// moment the box is open) and answer from a script, and an in-memory options
// store that records its reads and writes and can be told to fail.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/prompts.h"
#include "report/report_document.h"
#include "tests/support/scripted_progress.h"

#include <ostream>

// Readable failure output for the Qt texts compared in the window tests.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace accrua::test {

struct PromptCall {
  enum class Kind { Message, Fault, PrinterSetup, LoanInfo, Preview };
  Kind kind;
  BoxKind box = BoxKind::Error;  // for Message
  QString text;
  QString focusAtBox;  // objectName of the focus widget while the box is open
  bool operator==(const PromptCall&) const = default;
};

inline void PrintTo(const PromptCall& c, std::ostream* os) {
  static const char* const kinds[] = {"Message", "Fault", "PrinterSetup", "LoanInfo", "Preview"};
  static const char* const boxes[] = {"Error", "Plain", "Information"};
  *os << kinds[static_cast<int>(c.kind)];
  if (c.kind == PromptCall::Kind::Message) *os << '(' << boxes[static_cast<int>(c.box)] << ')';
  *os << " \"" << c.text.toStdString() << '"';
  if (!c.focusAtBox.isEmpty()) *os << " focus " << c.focusAtBox.toStdString();
}

inline PromptCall messageCall(BoxKind box, const QString& text) { return {PromptCall::Kind::Message, box, text, {}}; }
inline PromptCall faultCall(const QString& text) { return {PromptCall::Kind::Fault, BoxKind::Error, text, {}}; }

class FakePrompts : public Prompts {
 public:
  std::vector<PromptCall> calls;
  // Runs while a box is "open", e.g. to look at field texts at that moment.
  std::function<void(const PromptCall&)> whileOpen;
  bool printerSetupAnswer = false;
  std::optional<LoanInfoAnswer> loanInfoAnswer;
  std::optional<Date> loanInfoToday;  // the date the loan dialog was asked to propose

  void message(QWidget*, BoxKind kind, const QString& text) override {
    record({PromptCall::Kind::Message, kind, text, focusName()});
  }
  void fault(QWidget*, const QString& text) override {
    record({PromptCall::Kind::Fault, BoxKind::Error, text, focusName()});
  }
  bool printerSetup(QWidget*, QPrinter&) override {
    record({PromptCall::Kind::PrinterSetup, BoxKind::Error, {}, focusName()});
    return printerSetupAnswer;
  }
  std::optional<LoanInfoAnswer> loanInfo(QWidget*, Date today) override {
    loanInfoToday = today;
    record({PromptCall::Kind::LoanInfo, BoxKind::Error, {}, focusName()});
    return loanInfoAnswer;
  }
  // Long jobs: their progress as scripted; a preview opens only once filled.
  testing::ProgressScript progressScript;
  bool preview(QWidget*, const ReportDocument& doc, const std::function<void()>&, JobProgress& fill) override {
    if (!testing::fillPreview(doc.lines().size(), fill)) return false;
    record({PromptCall::Kind::Preview, BoxKind::Error, {}, focusName()});
    return true;
  }
  std::unique_ptr<JobProgress> progress(QWidget*, const QString& label) override { return progressScript.job(label); }

  // The calls without the focus, for comparing with an expected list.
  std::vector<PromptCall> boxes() const {
    std::vector<PromptCall> out;
    for (PromptCall c : calls) {
      c.focusAtBox.clear();
      out.push_back(c);
    }
    return out;
  }

 private:
  static QString focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
  }
  void record(const PromptCall& call) {
    calls.push_back(call);
    if (whileOpen) whileOpen(call);
  }
};

// The stored values of an options store; "1" and "0" as the real store
// writes them.
struct FakeOptionsBacking {
  std::map<std::string, std::string> values;  // value name -> stored text
  std::vector<std::string> reads;             // value names, in order
  std::vector<std::pair<std::string, std::string>> writes;
  std::string badTypeValue;  // reading this value name fails as a non-text value
  bool failWrites = false;
  int opens = 0;
};

class FakeOptionsStore : public OptionsStore {
 public:
  explicit FakeOptionsStore(FakeOptionsBacking& b) : b_(b) {}
  bool readFlag(const std::string& section, const std::string& name, bool def) override {
    EXPECT_EQ(section, kOptionsSection);
    b_.reads.push_back(name);
    if (name == b_.badTypeValue) throw OptionsError("Invalid data type for '" + name + "'");
    const auto it = b_.values.find(name);
    if (it == b_.values.end()) return def;
    return it->second != "0" && !it->second.empty();
  }
  void writeFlag(const std::string& section, const std::string& name, bool on) override {
    EXPECT_EQ(section, kOptionsSection);
    if (b_.failWrites) throw OptionsError("Failed to set data for '" + name + "'");
    b_.writes.emplace_back(name, on ? "1" : "0");
    b_.values[name] = on ? "1" : "0";
  }

 private:
  FakeOptionsBacking& b_;
};

inline OptionsStoreFactory fakeOptions(FakeOptionsBacking& b) {
  return [&b]() -> std::unique_ptr<OptionsStore> {
    ++b.opens;
    return std::make_unique<FakeOptionsStore>(b);
  };
}

}  // namespace accrua::test
