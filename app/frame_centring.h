// Placing a window by its outer size, frame included, when it shows. A window
// manager frames a window only after it is mapped, so when the window shows
// Qt does not know its frame yet (measured under openbox: the frame margins
// are still 0 in showEvent and known at the first activation after the map,
// 5 to 15 ms later). The first placement therefore assumes the frame of a
// window that is already framed (the main window: the same window manager
// draws the same frame; for the first window of a run, which has no such
// window, no frame). Once the window manager has framed the window, the
// placement stays authoritative for a moment: at the first activation, and
// at each move in the short time after it, the window is placed once more if
// its real frame differs from the one assumed or it is not where it belongs
// (a window manager may move a window after it has activated it). After that
// moment, or a few such corrections, the window is the user's to move.
#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QScreen;
class QWidget;

namespace accrua {

class FrameCentring : public QObject {
  Q_OBJECT
 public:
  // Where the frame's top-left goes for a frame of the given outer size.
  using Place = std::function<QPoint(const QSize& frameSize)>;
  // The client size the window takes inside a frame of the given margins.
  using Fit = std::function<QSize(const QMargins& frame)>;

  FrameCentring(QWidget* window, Place place);

  // The window is also sized at each placement, before it is placed (the
  // preview, which must fit the screen with its frame).
  void setFit(Fit fit) { fit_ = std::move(fit); }

  // From the window's showEvent; like is a framed window whose frame this
  // one is expected to get. Without one (null, or not framed), any other
  // visible top-level window that is framed stands in for it.
  void placeOnShow(const QWidget* like = nullptr);

  // How long after the window manager framed the window its moves are still
  // corrected, and how many corrections at most: a user who drags the window
  // at once is not fought for longer than that.
  static constexpr int kSettlingMs = 2000;
  static constexpr int kMostCorrections = 3;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeWith(const QMargins& frame);
  void settle();

  enum class Phase { Idle, WaitingForFrame, Settling };

  QWidget* window_;
  Place place_;
  Fit fit_;
  QMargins placedWith_;
  Phase phase_ = Phase::Idle;
  QElapsedTimer framedAt_;
  int corrections_ = 0;
};

// The frame margins the window system gives a top-level widget now (none
// before it is framed).
QMargins frameMarginsOf(const QWidget* window);

// A top-level widget's outer rectangle: its client area grown by
// frameMarginsOf. QWidget::frameGeometry() is not used for this: the widget
// keeps its own copy of the margins and renews it only when the window
// moves, so a window the window manager framed where it stood still reads as
// frameless there (seen under openbox: the loan information dialog then went
// 9 pixels low, centred over the calculator's client area, or 20 high).
QRect outerGeometryOf(const QWidget* window);

// Where a window of size own goes over a span at mainPos of size main, along
// one axis: mainPos + (main - own) * 0.5, an exact half going to the even
// neighbour.
int centredPosition(int mainPos, int mainSize, int ownSize);

// The client size wanted, made smaller where the window with its frame would
// not fit in area (never below one pixel).
QSize fittedClientSize(const QSize& wanted, const QMargins& frame, const QRect& area);

// The top-left of a frame of the given outer size centred, by
// centredPosition on both axes, on the available area of screen (the
// primary screen when null); fallback when there is no screen at all.
QPoint centredOnScreen(const QScreen* screen, const QSize& frameSize, const QPoint& fallback);

}  // namespace accrua
