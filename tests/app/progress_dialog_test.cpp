// The progress of long jobs in the real windows: the dialog that shows after
// half a second while the windows keep repainting, its Cancel button, and a
// preview whose filling is cancelled never opening.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "app/Preview.h"
#include "app/progress_dialog.h"
#include "app/qt_prompts.h"
#include "report/report_document.h"
#include "tests/support/scripted_progress.h"
#include "tests/support/window_parts.h"

namespace accrua {
namespace {

// A window that counts how often it was painted.
class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// Runs a job step by step (its window asked to repaint at each) until the
// dialog is up and timeoutMs have passed, or the job is cancelled.
struct JobRun {
  bool cancelled = false;
  int paintsBeforeDialog = 0;
  int paintsWithDialog = 0;
};
JobRun runJob(ProgressDialogJob& job, PaintCounter& window, int timeoutMs,
              std::function<void(QProgressDialog&)> onDialog = {}) {
  JobRun run;
  QElapsedTimer clock;
  clock.start();
  for (std::size_t step = 0; clock.elapsed() < timeoutMs; ++step) {
    window.update();
    if (!job.advance(step % 1000, 1000)) {
      run.cancelled = true;
      break;
    }
    if (job.dialog() == nullptr) {
      run.paintsBeforeDialog = window.paints;
    } else {
      run.paintsWithDialog = window.paints - run.paintsBeforeDialog;
      if (onDialog) {
        onDialog(*job.dialog());
        onDialog = {};
      }
    }
  }
  return run;
}

TEST(ProgressDialog, ALongJobShowsACancellableDialogAndTheWindowKeepsRepainting) {
  PaintCounter window;
  window.resize(200, 100);
  window.show();
  ProgressDialogJob job(&window, QStringLiteral("Printing..."));
  ASSERT_TRUE(job.advance(0, 1000));
  EXPECT_EQ(job.dialog(), nullptr) << "nothing shows for a job that ends at once";

  // Left to run, the dialog comes up after half a second and stays.
  const JobRun run = runJob(job, window, 1500);
  EXPECT_FALSE(run.cancelled);
  ASSERT_NE(job.dialog(), nullptr);
  QProgressDialog& dialog = *job.dialog();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(dialog.windowTitle(), "Accrua");
  EXPECT_EQ(dialog.labelText(), "Printing...");
  EXPECT_GT(run.paintsBeforeDialog, 1) << "the window repaints before the dialog shows";
  EXPECT_GT(run.paintsWithDialog, 1) << "and while it shows";

  // Its Cancel button ends the job at the next step.
  auto* cancel = dialog.findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "Cancel");
  const JobRun cancelled = runJob(job, window, 3000, [](QProgressDialog& d) { d.findChild<QPushButton*>()->click(); });
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_FALSE(job.advance(999, 1000)) << "a cancelled job stays cancelled";
}

ReportDocument bodyLines(int n) {
  ReportDocument doc;
  doc.add("Title");
  doc.setFace("Courier New");
  doc.setSize(10);
  doc.setBold(false);
  for (int i = 0; i < n; ++i) doc.add("line " + std::to_string(i));
  return doc;
}

TEST(PreviewFill, ALongRunOfLinesGoesInWholeAndTellsItsProgress) {
  testing::ProgressScript script;
  const auto fill = script.job("Preparing the preview...");
  TForm_Preview window;
  ASSERT_TRUE(window.showReport(bodyLines(1000), fill.get()));
  const QTextDocument* text = test::partsOf(window).RichEdit_Preview->document();
  ASSERT_EQ(text->blockCount(), 1001) << "one block per line, across the chunks";
  EXPECT_EQ(text->findBlockByNumber(257).text(), "line 256");
  EXPECT_EQ(text->findBlockByNumber(1000).text(), "line 999");
  EXPECT_EQ(text->findBlockByNumber(600).charFormat().fontFamilies().toStringList().value(0), "Courier New");
  EXPECT_GT(script.steps, 3u) << "a step per chunk";
  EXPECT_EQ(script.lastDone, 1001u);
}

TEST(PreviewFill, VeryLongLinesGoInFewAtATime) {
  // Balances thousands of digits long: no step takes more than a few lines.
  ReportDocument doc;
  doc.setFace("Courier New");
  doc.setSize(10);
  doc.setBold(false);
  for (int i = 0; i < 60; ++i) doc.add(std::string(10000, static_cast<char>('0' + i % 10)));
  testing::ProgressScript script;
  const auto fill = script.job("Preparing the preview...");
  TForm_Preview window;
  ASSERT_TRUE(window.showReport(doc, fill.get()));
  const QTextDocument* text = test::partsOf(window).RichEdit_Preview->document();
  ASSERT_EQ(text->blockCount(), 60);
  EXPECT_EQ(text->findBlockByNumber(59).text(), QString(10000, '9'));
  EXPECT_GE(script.steps, 60u * 10000 / (1 << 16)) << "a step at most every 64 Ki characters";
}

TEST(PreviewFill, ACancelledFillingLeavesTheViewAndOpensNoWindow) {
  TForm_Preview window;
  ASSERT_TRUE(window.showReport(bodyLines(3)));
  testing::ProgressScript script;
  script.cancelAtStep = 1;
  const auto fill = script.job("Preparing the preview...");
  EXPECT_FALSE(window.showReport(bodyLines(1000), fill.get()));
  EXPECT_EQ(test::partsOf(window).RichEdit_Preview->document()->blockCount(), 4) << "the view keeps what it held";

  // Through the real prompts: no preview window ever opens.
  bool opened = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      opened = true;
      w->close();
    }
  });
  watch.start(10);
  QtPrompts prompts;
  script.cancelInJob = 1;
  const auto again = script.job("Preparing the preview...");
  EXPECT_FALSE(prompts.preview(
      nullptr, bodyLines(1000), [] {}, *again));
  QApplication::processEvents();
  EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace accrua
