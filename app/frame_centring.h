// Placing a window by its outer size, frame included, when it shows. A window
// manager frames a window only after it is mapped, so when the window shows
// Qt does not know its frame yet (measured under openbox: the frame margins
// are still 0 in showEvent and known at the first activation after the map,
// 5 to 15 ms later). The first placement therefore assumes the frame of a
// window that is already framed (the main window: the same window manager
// draws the same frame), and at the first activation the window is placed
// once more if its real frame differs or the window manager put it
// elsewhere. After that the window is the user's to move.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <functional>

class QWidget;

namespace accrua {

class FrameCentring : public QObject {
  Q_OBJECT
 public:
  // Where the frame's top-left goes for a frame of the given outer size.
  using Place = std::function<QPoint(const QSize& frameSize)>;

  FrameCentring(QWidget* window, Place place);

  // From the window's showEvent; like is a framed window whose frame this
  // one is expected to get (may be null).
  void placeOnShow(const QWidget* like);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeWith(const QMargins& frame);

  QWidget* window_;
  Place place_;
  QMargins placedWith_;
  bool waitingForFrame_ = false;
};

// The frame margins Qt knows for a top-level widget (none before it is framed).
QMargins frameMarginsOf(const QWidget* window);

}  // namespace accrua
