// TForm_Splash, the first window of the program: the title block, the
// maker's address and the version, and OK. The splash is the program's main
// window for the whole run. OK creates the calculator window (once ever),
// shows it and hides the splash, which stays hidden until the calculator's
// close handler closes it; closing the splash ends the program. Hiding it
// does not.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;

namespace accrua {

class FrameCentring;
class Prompts;

class TForm_Splash : public QDialog {
  Q_OBJECT
 public:
  // Makes Form_Ratemill; its FormCreate runs inside.
  using CalculatorFactory = std::function<QWidget*()>;

  TForm_Splash(Prompts* prompts, CalculatorFactory createCalculator, QWidget* parent = nullptr);
  ~TForm_Splash() override;

  // Form_Ratemill once OK has created it, null before and after it is freed.
  QWidget* calculator() const { return calculator_; }
  // The calculator window could not be opened; the splash then closed.
  bool startFailed() const { return startFailed_; }

  void BitBtn_OkClick();

 signals:
  // The splash has closed: the program ends.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Esc would hide a dialog for good, leaving a program without a window.
  void reject() override {}

 private:
  void createTitleBlock();
  void createAddressBlock();
  void createFooter();
  void failStart(const char* what);

  Prompts* prompts_;
  CalculatorFactory createCalculator_;
  QPointer<QWidget> calculator_;
  bool starting_ = false;
  bool startFailed_ = false;
  bool closed_ = false;
  bool centred_ = false;
  FrameCentring* centring_ = nullptr;
  QElapsedTimer okPressed_;  // since the last mouse press on OK

  QLabel* Panel1 = nullptr;
  QLabel* Panel4 = nullptr;
  QLabel* Panel3 = nullptr;
  QLabel* Panel2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Panel6 = nullptr;
  QLabel* Panel5 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* BitBtn_Ok = nullptr;
  QLabel* Image1 = nullptr;
};

// Makes the application's event loop end when the splash closes, and only
// then (a hidden splash keeps the program running).
void endProgramWhenClosed(TForm_Splash& splash);

// The texts of the splash that the program chooses itself.
inline constexpr const char* kSplashNotice = "Copyright \u00A9 1999 Vardel Software. All rights reserved.";
inline constexpr const char* kSplashStreet = "2750 Meridian Avenue";
inline constexpr const char* kSplashCity = "Dunmere, OR 97381";

}  // namespace accrua
