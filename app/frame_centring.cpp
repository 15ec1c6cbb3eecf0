#include "app/frame_centring.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "core/extended.h"

namespace accrua {

QMargins frameMarginsOf(const QWidget* window) {
  if (!window) return {};
  const QWindow* handle = window->windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

QRect outerGeometryOf(const QWidget* window) {
  if (!window) return {};
  return window->geometry().marginsAdded(frameMarginsOf(window));
}

int centredPosition(int mainPos, int mainSize, int ownSize) {
  const Extended half = xmul(xsub(static_cast<Extended>(mainSize), static_cast<Extended>(ownSize)), 0.5L);
  return addInt32(mainPos, roundHalfEvenToInt32(half));
}

QSize fittedClientSize(const QSize& wanted, const QMargins& frame, const QRect& area) {
  const QSize room = area.size().shrunkBy(frame).expandedTo(QSize(1, 1));
  return wanted.boundedTo(room);
}

QPoint centredOnScreen(const QScreen* screen, const QSize& frameSize, const QPoint& fallback) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return fallback;
  const QRect area = screen->availableGeometry();
  return {centredPosition(area.left(), area.width(), frameSize.width()),
          centredPosition(area.top(), area.height(), frameSize.height())};
}

namespace {

// The frame window is expected to get: like's, or else that of any other
// visible top-level window already framed (the same window manager frames
// them alike); none when there is no such window, as for the first window of
// a run.
QMargins expectedFrame(const QWidget* window, const QWidget* like) {
  if (like) {
    const QMargins frame = frameMarginsOf(like->window());
    if (!frame.isNull()) return frame;
  }
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window || !other->isVisible()) continue;
    const QMargins frame = frameMarginsOf(other);
    if (!frame.isNull()) return frame;
  }
  return {};
}

}  // namespace

FrameCentring::FrameCentring(QWidget* window, Place place)
    : QObject(window), window_(window), place_(std::move(place)) {
  window_->installEventFilter(this);
}

void FrameCentring::placeOnShow(const QWidget* like) {
  const QMargins known = frameMarginsOf(window_);
  phase_ = known.isNull() ? Phase::WaitingForFrame : Phase::Idle;
  corrections_ = 0;
  placeWith(known.isNull() ? expectedFrame(window_, like) : known);
}

void FrameCentring::placeWith(const QMargins& frame) {
  placedWith_ = frame;
  if (fit_) window_->resize(fit_(frame));
  const QPoint frameTopLeft = place_(window_->size().grownBy(frame));
  // The client area is placed, inside the frame it has or is expected to
  // get: that is how the window system takes a position both before and
  // after the window manager has framed the window.
  window_->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), window_->size()));
}

void FrameCentring::settle() {
  const QMargins real = frameMarginsOf(window_);
  if (real.isNull()) return;  // not framed yet
  if (phase_ == Phase::WaitingForFrame) {
    phase_ = Phase::Settling;
    framedAt_.start();
  } else if (framedAt_.elapsed() > kSettlingMs || corrections_ >= kMostCorrections) {
    phase_ = Phase::Idle;
    return;
  }
  const QSize size = fit_ ? fit_(real) : window_->size();
  const QPoint wanted = place_(size.grownBy(real));
  if (real == placedWith_ && window_->size() == size && outerGeometryOf(window_).topLeft() == wanted) return;
  ++corrections_;
  placeWith(real);
}

bool FrameCentring::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && phase_ != Phase::Idle) {
    switch (event->type()) {
      // The window manager activates a window once it has framed and placed
      // it; it may also move it then, or later still.
      case QEvent::WindowActivate:
      case QEvent::Move: settle(); break;
      case QEvent::Hide: phase_ = Phase::Idle; break;
      default: break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace accrua
