// Prompts for the report command and printing tests: they record what the
// command asked and answer from a script.
#pragma once

#include <QPrinter>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/prompts.h"
#include "report/report_document.h"
#include "tests/report/calculated_loan.h"
#include "tests/support/scripted_progress.h"

namespace accrua::testing {

class ScriptedPrompts : public Prompts {
 public:
  std::vector<QString> calls;  // "loanInfo", "printerSetup", "preview", "fault: text", "message: text"
  std::optional<LoanInfoAnswer> loanInfoAnswer = LoanInfoAnswer{"HOME", "03/15/2024"};
  std::optional<Date> loanInfoToday;  // the date the dialog was asked to propose
  bool printerSetupAnswer = true;
  // Where a confirmed setup dialog points the printer, when set.
  QString printerSetupFile;
  int printNowClicks = 0;  // how often the preview's print button is used
  std::function<void()> afterEachPrintNow;
  std::vector<ReportLine> previewed;  // the lines the preview window was given

  void message(QWidget*, BoxKind, const QString& text) override { calls.push_back("message: " + text); }
  void fault(QWidget*, const QString& text) override { calls.push_back("fault: " + text); }
  bool printerSetup(QWidget*, QPrinter& printer) override {
    calls.push_back("printerSetup");
    if (printerSetupAnswer && !printerSetupFile.isEmpty()) printer.setOutputFileName(printerSetupFile);
    return printerSetupAnswer;
  }
  std::optional<LoanInfoAnswer> loanInfo(QWidget*, Date today) override {
    calls.push_back("loanInfo");
    loanInfoToday = today;
    return loanInfoAnswer;
  }
  ProgressScript progressScript;  // long jobs; a preview opens only once filled
  std::unique_ptr<JobProgress> progress(QWidget*, const QString& label) override { return progressScript.job(label); }
  bool preview(QWidget*, const ReportDocument& doc, const std::function<void()>& printNow, JobProgress& fill) override {
    if (!fillPreview(doc.lines().size(), fill)) return false;
    calls.push_back("preview");
    previewed.assign(doc.lines().begin(), doc.lines().end());
    for (int i = 0; i < printNowClicks; ++i) {
      printNow();
      if (afterEachPrintNow) afterEachPrintNow();
    }
    return true;
  }
};

}  // namespace accrua::testing
