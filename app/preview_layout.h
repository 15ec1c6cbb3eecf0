// PreviewLayout: the layout of the preview's document, one line per block
// and no wrapping, each block's text in the block's own character format.
// Qt's own rich-text layout shapes every line of a document before it knows
// its size, which for the longest schedule (12000 months) is most of a
// second. Here each block is as far below the one before as the standard
// layout puts a line of its formats (found once per format, from a two-line
// document laid out the standard way), so the size and every block's place
// come from a table; a block's text is shaped only when it is drawn or asked
// for its place, and a shaped block keeps its layout. The document is drawn
// and hit exactly as the standard layout draws it.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QTextBlock>
#include <vector>

class QTextDocument;

namespace accrua {

class PreviewLayout : public QAbstractTextDocumentLayout {
  Q_OBJECT

 public:
  // Becomes doc's layout (doc owns it).
  explicit PreviewLayout(QTextDocument* doc);

  void draw(QPainter* painter, const PaintContext& context) override;
  int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
  int pageCount() const override { return 1; }
  QSizeF documentSize() const override { return size_; }
  QRectF frameBoundingRect(QTextFrame* frame) const override;
  QRectF blockBoundingRect(const QTextBlock& block) const override;

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

 private:
  // What the standard layout makes of a line in one character format.
  struct LineMetrics {
    qreal step = 0;        // from the block's top to the next one's
    QPointF layoutOffset;  // of the text's layout from the block's corner
    QPointF linePosition;  // of the line within the layout
    bool leadingIncluded = false;
    bool fixedPitch = false;  // every character as wide as the next
  };
  LineMetrics metricsOf(const QTextBlock& block, qint64 key) const;
  // The block's text shaped and placed, once.
  QTextLayout* laidOut(const QTextBlock& block) const;
  // The number of the block whose line covers y (clamped to the document).
  int blockAt(qreal y) const;
  void relayout();

  int revision_ = -1;  // of the document when the table was made
  qreal margin_ = 0;
  std::vector<qreal> tops_;  // each block's top, then where a next one would start
  QSizeF size_;
  mutable QHash<qint64, LineMetrics> metrics_;  // by character and block format index
};

}  // namespace accrua
