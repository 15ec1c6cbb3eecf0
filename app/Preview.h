// TForm_Preview: the modal print preview window. It shows a finished report
// with each line's own character format in a read-only view, prints it at once
// from its own button (as often as the user likes) and closes with "&Close",
// Enter or the title-bar close button; Esc does nothing.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTextDocument;
class QTextEdit;

namespace accrua {

class FrameCentring;
class JobProgress;
class ReportDocument;

class TForm_Preview : public QDialog {
  Q_OBJECT

 public:
  explicit TForm_Preview(QWidget* parent = nullptr);

  // Replaces whatever the view held by doc's lines with their formats, and
  // places the view at the first line. Tells fill (when given) how far the
  // filling got; false, and the view unchanged, when the user cancelled it.
  bool showReport(const ReportDocument& doc, JobProgress* fill = nullptr);

  // What the print button runs: prints the shown report on the current
  // printer without any dialog. Faults are the callee's to report.
  void setPrintAction(std::function<void()> printNow) { printNow_ = std::move(printNow); }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createPanel();
  void createView();
  void FormShow();
  void BitBtn_PreviewPrintClick();
  // PgUp/PgDn, Up/Down, Ctrl+Home/Ctrl+End on the report; false for any
  // other key.
  bool scrollReport(const QKeyEvent* event);

  QLabel* Panel_Ok = nullptr;
  QPushButton* BitBtn_PreviewPrint = nullptr;
  QPushButton* BitBtn_Ok = nullptr;
  QTextEdit* RichEdit_Preview = nullptr;
  std::function<void()> printNow_;
  FrameCentring* centring_ = nullptr;
};

// The rich-text form of a report, built off any widget: one block per line,
// each with its line's character format (empty lines keep their height).
// Tells fill (when given) how far it got; null when the user cancelled.
QTextDocument* buildPreviewDocument(const ReportDocument& doc, QObject* parent, JobProgress* fill = nullptr);

}  // namespace accrua
