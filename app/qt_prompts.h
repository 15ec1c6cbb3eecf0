// The real modal boxes and dialogs behind Prompts.
#pragma once

#include "app/prompts.h"

namespace accrua {

// Keeps a guarded pointer to the parent across each modal call and then reactivates its window if
// none is active, so a following focus move takes effect. progress() only creates the job, whose
// dialog appears later.
class QtPrompts : public Prompts {
 public:
  void message(QWidget* parent, BoxKind kind, const QString& text) override;
  void fault(QWidget* parent, const QString& text) override;
  bool printerSetup(QWidget* parent, QPrinter& printer) override;
  std::optional<LoanInfoAnswer> loanInfo(QWidget* mainWindow, Date today) override;
  bool preview(QWidget* parent, const ReportDocument& doc, const std::function<void()>& printNow,
               JobProgress& fill) override;
  std::unique_ptr<JobProgress> progress(QWidget* parent, const QString& label) override;
};

}  // namespace accrua
