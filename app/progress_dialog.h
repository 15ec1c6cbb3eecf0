// The progress dialog of a long print or preview job (JobProgress over a
// QProgressDialog). Nothing shows for a job that ends within about half a
// second from its first step; a longer one gets a modal dialog with a Cancel
// button. Until then
// and all along, the windows go on repainting: each step lets the paint
// events through (and, once the dialog is up, the clicks on its Cancel
// button), at most some 25 times a second so the job itself stays quick.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

#include "print/job_progress.h"

class QProgressDialog;
class QWidget;

namespace accrua {

inline constexpr int kProgressDelayMs = 500;

class ProgressDialogJob final : public JobProgress {
 public:
  ProgressDialogJob(QWidget* parent, QString label);
  ~ProgressDialogJob() override;

  bool advance(std::size_t done, std::size_t total) override;

  // The dialog once it is shown, else null (for the tests).
  QProgressDialog* dialog() const { return dialog_.get(); }

 private:
  QPointer<QWidget> parent_;
  QString label_;
  QElapsedTimer clock_;
  qint64 lastEvents_ = -1000;
  bool cancelled_ = false;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace accrua
