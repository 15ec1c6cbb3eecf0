#include "app/preview_layout.h"

#include <QFontInfo>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>

namespace accrua {

namespace {

// A block's formats: its character format (the preview gives each block its
// line's format as its own, so an empty line keeps its height too) and its
// block format.
qint64 metricsKey(const QTextBlock& block) {
  return (qint64(block.charFormatIndex()) << 32) | quint32(block.blockFormatIndex());
}

}  // namespace

PreviewLayout::PreviewLayout(QTextDocument* doc) : QAbstractTextDocumentLayout(doc) {
  // The view then lays the document out to its natural width, as it does
  // its own layout's when no line is aligned.
  setProperty("contentHasAlignment", false);
  doc->setDocumentLayout(this);
}

PreviewLayout::LineMetrics PreviewLayout::metricsOf(const QTextBlock& block, qint64 key) const {
  const auto found = metrics_.constFind(key);
  if (found != metrics_.constEnd()) return *found;
  // One line in this format, laid out by the standard layout on the same
  // device: its height, and where its text sits, are those every such line
  // gets there.
  QTextCharFormat lineFormat = block.charFormat();
  const QTextBlock::iterator first = block.begin();
  if (!first.atEnd()) lineFormat = first.fragment().charFormat();
  QTextDocument probe;
  probe.setUndoRedoEnabled(false);
  probe.setDocumentMargin(0);
  probe.setDefaultFont(document()->defaultFont());
  probe.setDefaultTextOption(document()->defaultTextOption());
  probe.documentLayout()->setPaintDevice(paintDevice());
  QTextCursor cursor(&probe);
  cursor.setBlockFormat(block.blockFormat());
  cursor.setBlockCharFormat(lineFormat);
  cursor.insertText(QStringLiteral("0"), lineFormat);
  cursor.insertBlock(block.blockFormat(), lineFormat);
  cursor.insertText(QStringLiteral("0"), lineFormat);
  const QTextBlock line = probe.firstBlock();
  LineMetrics m;
  m.step = probe.documentLayout()->blockBoundingRect(line.next()).top() -
           probe.documentLayout()->blockBoundingRect(line).top();
  const QTextLayout* probeLayout = line.layout();
  m.layoutOffset = probeLayout->position();
  if (probeLayout->lineCount() > 0) {
    m.linePosition = probeLayout->lineAt(0).position();
    m.leadingIncluded = probeLayout->lineAt(0).leadingIncluded();
  }
  m.fixedPitch = QFontInfo(lineFormat.font()).fixedPitch();
  metrics_.insert(key, m);
  return m;
}

QTextLayout* PreviewLayout::laidOut(const QTextBlock& block) const {
  QTextLayout* layout = block.layout();
  const LineMetrics m = metricsOf(block, metricsKey(block));
  const QPointF place = QPointF(margin_, tops_[static_cast<std::size_t>(block.blockNumber())]) + m.layoutOffset;
  if (layout->lineCount() == 0) {
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(block.textDirection());
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
      line.setLeadingIncluded(m.leadingIncluded);
      line.setPosition(m.linePosition);
    }
    layout->endLayout();  // the one line takes all the text: no wrapping
  }
  if (layout->position() != place) layout->setPosition(place);
  return layout;
}

int PreviewLayout::blockAt(qreal y) const {
  if (tops_.size() < 2) return 0;
  const auto after = std::upper_bound(tops_.begin(), tops_.end() - 1, y);
  const int n = static_cast<int>(after - tops_.begin()) - 1;
  return std::clamp(n, 0, static_cast<int>(tops_.size()) - 2);
}

void PreviewLayout::relayout() {
  QTextDocument* doc = document();
  margin_ = doc->rootFrame()->frameFormat().margin();
  tops_.clear();
  tops_.reserve(static_cast<std::size_t>(doc->blockCount()) + 1);
  // The widest line of each fixed-pitch format is its longest; a line in a
  // proportional format is measured itself.
  QHash<qint64, QTextBlock> longest;
  std::vector<QTextBlock> proportional;
  qreal y = margin_;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    tops_.push_back(y);
    const qint64 key = metricsKey(block);
    const LineMetrics m = metricsOf(block, key);
    y += m.step;
    if (m.fixedPitch) {
      auto it = longest.find(key);
      if (it == longest.end()) {
        longest.insert(key, block);
      } else if (block.length() > it->length()) {
        *it = block;
      }
    } else {
      proportional.push_back(block);
    }
  }
  tops_.push_back(y);
  qreal width = 0;
  for (const QTextBlock& block : std::as_const(longest)) width = std::max(width, laidOut(block)->maximumWidth());
  for (const QTextBlock& block : proportional) width = std::max(width, laidOut(block)->maximumWidth());
  const QSizeF size(width + 2 * margin_, y + margin_);
  if (size != size_) {
    size_ = size;
    emit documentSizeChanged(size_);
  }
}

void PreviewLayout::documentChanged(int, int, int) {
  // A new page size (the view's width) changes nothing for lines that do not
  // wrap; only a change of the text or its formats moves lines.
  if (document()->revision() != revision_ || document()->blockCount() + 1 != static_cast<int>(tops_.size())) {
    revision_ = document()->revision();
    relayout();
  }
  emit update(QRectF(QPointF(0, 0), size_));
}

void PreviewLayout::draw(QPainter* painter, const PaintContext& context) {
  if (tops_.size() < 2) return;
  const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), size_);
  const int first = blockAt(clip.top());
  const int last = blockAt(clip.bottom());
  painter->save();
  painter->setPen(context.palette.color(QPalette::Text));
  QTextBlock block = document()->findBlockByNumber(first);
  for (int n = first; n <= last && block.isValid(); ++n, block = block.next()) {
    QTextLayout* layout = laidOut(block);
    // The selection, as ranges of this block's text.
    QList<QTextLayout::FormatRange> selections;
    const int start = block.position();
    const int end = start + block.length();
    for (const Selection& s : context.selections) {
      const int from = std::max(s.cursor.selectionStart(), start);
      const int to = std::min(s.cursor.selectionEnd(), end);
      if (from >= to) continue;
      QTextLayout::FormatRange range;
      range.start = from - start;
      range.length = to - from;
      range.format = s.format;
      selections.append(range);
    }
    layout->draw(painter, QPointF(0, 0), selections, clip);
    const int cursor = context.cursorPosition;
    if (cursor >= start && cursor < end) layout->drawCursor(painter, QPointF(0, 0), cursor - start);
  }
  painter->restore();
}

int PreviewLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
  if (tops_.size() < 2) return -1;
  if (accuracy == Qt::ExactHit &&
      (point.y() < tops_.front() || point.y() >= tops_.back() || point.x() < margin_ || point.x() > size_.width()))
    return -1;
  const QTextBlock block = document()->findBlockByNumber(blockAt(point.y()));
  if (!block.isValid()) return -1;
  const QTextLayout* layout = laidOut(block);
  const QTextLine line = layout->lineAt(0);
  if (!line.isValid()) return block.position();
  return block.position() + line.xToCursor(point.x() - layout->position().x());
}

QRectF PreviewLayout::frameBoundingRect(QTextFrame*) const { return QRectF(QPointF(0, 0), size_); }

QRectF PreviewLayout::blockBoundingRect(const QTextBlock& block) const {
  if (!block.isValid() || block.document() != document()) return QRectF();
  const auto n = static_cast<std::size_t>(block.blockNumber());
  if (n + 1 >= tops_.size()) return QRectF();
  // As the standard layout gives it: the text's bounds at its place.
  const QTextLayout* layout = laidOut(block);
  QRectF rect = layout->boundingRect();
  rect.moveTopLeft(layout->position());
  return rect;
}

}  // namespace accrua
