/*
 * Draws the button icons with QPainter and builds the program icon from compiled-in pixels. Each
 * button picture hands a drawing lambda to picture, which runs it through paint four times, at 16
 * and 32 pixels, enabled and disabled, so the lambda must be repeatable. The lambdas work on a 16
 * by 16 grid whatever the pixel size and pass colours through tone for the grey variant.
 * programIcon bypasses this path and only wraps ready-made pixels.
 */
#include "app/button_pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cstdint>
#include <functional>

namespace accrua {

// The program's icon in several sizes, made from its SVG at build time
// (scripts/png-to-source.py).
extern const int kProgramIconCount;
extern const int kProgramIconSizes[];
extern const std::uint32_t* const kProgramIconPixels[];

namespace {

using Draw = std::function<void(QPainter&, bool enabled)>;

QPixmap paint(int size, bool enabled, const Draw& draw) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Maps the 16-unit grid onto the pixmap: at size 32 the factor is 2, so a 1-unit pen centred on
  // 2.5 covers pixels 4 to 6. Edges at .5 thus fall on whole pixels at both sizes.
  p.scale(size / 16.0, size / 16.0);
  draw(p, enabled);
  return pm;
}

QIcon picture(const Draw& draw) {
  QIcon icon;
  for (int size : {16, 32}) {
    icon.addPixmap(paint(size, true, draw), QIcon::Normal);
    icon.addPixmap(paint(size, false, draw), QIcon::Disabled);
  }
  return icon;
}

QColor tone(bool enabled, QColor c) { return enabled ? c : QColor(160, 160, 160); }

}  // namespace

QIcon calculatePicture() {
  return picture([](QPainter& p, bool on) {
    p.setPen(QPen(tone(on, QColor(40, 40, 40)), 1));
    p.setBrush(tone(on, QColor(70, 110, 170)));
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    p.setBrush(tone(on, QColor(210, 235, 210)));
    p.drawRect(QRectF(4.5, 3.5, 7, 3));
    p.setPen(Qt::NoPen);
    // When disabled, body and display both turn 160 grey, so the keys take a lighter 220 to stay
    // visible.
    p.setBrush(on ? Qt::white : QColor(220, 220, 220));
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) p.drawRect(QRectF(4.5 + c * 2.5, 8 + r * 2.8, 1.8, 1.8));
  });
}

QIcon previewPicture() {
  return picture([](QPainter& p, bool on) {
    p.setPen(QPen(tone(on, QColor(60, 60, 60)), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 9, 12));
    p.setPen(QPen(tone(on, QColor(150, 150, 150)), 1));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(3, 4.5 + i * 2), QPointF(9, 4.5 + i * 2));
    p.setPen(QPen(tone(on, QColor(30, 60, 130)), 1.6));
    // Alpha 180 lets the page's lines, drawn earlier, show through the lens.
    p.setBrush(QColor(200, 225, 255, 180));
    p.drawEllipse(QPointF(10, 9.5), 3.2, 3.2);
    p.setPen(QPen(tone(on, QColor(120, 80, 30)), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.4, 11.9), QPointF(14.8, 14.3));
  });
}

QIcon printPicture() {
  return picture([](QPainter& p, bool on) {
    p.setPen(QPen(tone(on, QColor(60, 60, 60)), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(tone(on, QColor(150, 150, 160)));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 5), 1, 1);
    p.setBrush(Qt::white);
    // Drawn after the body, so this sheet, starting at 10.5, covers the body's lower edge at 11.5.
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(tone(on, QColor(60, 180, 60)));
    p.drawRect(QRectF(11.5, 7.8, 1.5, 1.2));
  });
}

QIcon okPicture() {
  return picture([](QPainter& p, bool on) {
    p.setPen(QPen(tone(on, QColor(30, 140, 50)), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(2.8, 8.6);
    tick.lineTo(6.3, 12.2);
    tick.lineTo(13.2, 3.8);
    p.drawPath(tick);
  });
}

QIcon cancelPicture() {
  return picture([](QPainter& p, bool on) {
    p.setPen(QPen(tone(on, QColor(200, 40, 40)), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
  });
}

QIcon programIcon() {
  QIcon icon;
  for (int i = 0; i < kProgramIconCount; ++i) {
    const int size = kProgramIconSizes[i];
    // The QImage borrows this buffer, which must hold size * size premultiplied 32-bit pixels with
    // no row padding.
    const QImage image(reinterpret_cast<const uchar*>(kProgramIconPixels[i]), size, size,
                       QImage::Format_ARGB32_Premultiplied);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace accrua
