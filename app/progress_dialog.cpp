#include "app/progress_dialog.h"

#include <QApplication>
#include <QProgressDialog>

#include "core/outcome.h"

namespace accrua {

namespace {
constexpr qint64 kEventsEveryMs = 40;
constexpr int kScale = 1000;
}  // namespace

ProgressDialogJob::ProgressDialogJob(QWidget* parent, QString label) : parent_(parent), label_(std::move(label)) {}

ProgressDialogJob::~ProgressDialogJob() = default;

bool ProgressDialogJob::advance(std::size_t done, std::size_t total) {
  if (cancelled_) return false;
  // The half second counts from the job's first step, not from a setup
  // dialog the user may have kept open before it.
  if (!clock_.isValid()) clock_.start();
  const qint64 now = clock_.elapsed();
  if (now - lastEvents_ < kEventsEveryMs) return true;
  lastEvents_ = now;
  if (!dialog_ && now >= kProgressDelayMs) {
    dialog_ = std::make_unique<QProgressDialog>(label_, QStringLiteral("Cancel"), 0, kScale, parent_.data());
    dialog_->setObjectName(QStringLiteral("ProgressDialog_Job"));
    dialog_->setWindowTitle(QString::fromLatin1(kAppTitle));
    // Modal: the calculator takes no command while its report is made.
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
  }
  if (dialog_) {
    const double share = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
    dialog_->setValue(static_cast<int>(share * kScale));
    // The dialog's Cancel button is the only input a modal dialog lets in.
    QApplication::processEvents(QEventLoop::AllEvents);
    if (dialog_->wasCanceled()) cancelled_ = true;
  } else {
    // Repaints only: no click or key reaches the windows before the dialog
    // is there to hold them off.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return !cancelled_;
}

}  // namespace accrua
