#include "app/frame_centring.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace accrua {

QMargins frameMarginsOf(const QWidget* window) {
  if (!window) return {};
  const QWindow* handle = window->windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

FrameCentring::FrameCentring(QWidget* window, Place place)
    : QObject(window), window_(window), place_(std::move(place)) {
  window_->installEventFilter(this);
}

void FrameCentring::placeOnShow(const QWidget* like) {
  const QMargins known = frameMarginsOf(window_);
  waitingForFrame_ = known.isNull();
  placeWith(waitingForFrame_ ? frameMarginsOf(like ? like->window() : nullptr) : known);
}

void FrameCentring::placeWith(const QMargins& frame) {
  placedWith_ = frame;
  const QPoint frameTopLeft = place_(window_->size().grownBy(frame));
  // Before the window is framed Qt takes a position as the client area's;
  // the frame the window manager then adds goes around it.
  const bool framed = !frameMarginsOf(window_).isNull();
  window_->move(framed ? frameTopLeft : frameTopLeft + QPoint(frame.left(), frame.top()));
}

bool FrameCentring::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && waitingForFrame_) {
    switch (event->type()) {
      case QEvent::WindowActivate: {
        // The window manager activates a window once it has framed and
        // placed it, so by now Qt knows the frame and where it went.
        const QMargins real = frameMarginsOf(window_);
        if (real.isNull()) break;
        waitingForFrame_ = false;
        // Placed once more when the frame differs from the one assumed, or
        // when the window manager put the window elsewhere (seen once in
        // twelve runs under openbox on a loaded machine).
        const QPoint wanted = place_(window_->size().grownBy(real));
        if (real != placedWith_ || window_->frameGeometry().topLeft() != wanted) placeWith(real);
        break;
      }
      case QEvent::Hide: waitingForFrame_ = false; break;
      default: break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace accrua
