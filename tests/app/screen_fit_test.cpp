// The windows and boxes on screens of two sizes (tests/app/two_screens.json,
// two offscreen screens whose windows have a frame of their own): a
// 640 x 480 one, smaller than the print preview, and a 1280 x 1024 one.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/Preview.h"
#include "app/frame_centring.h"
#include "app/qt_prompts.h"
#include "report/report_document.h"
#include "tests/support/box_closer.h"
#include "tests/support/window_parts.h"

namespace accrua::test {
namespace {

QScreen* screenNamed(const char* name) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->name() == QLatin1String(name)) return s;
  ADD_FAILURE() << "no screen " << name << " (tests/app/two_screens.json)";
  return nullptr;
}

// A window of the program's on screen, shown and active.
class Owner : public QWidget {
 public:
  explicit Owner(QScreen* on) {
    setScreen(on);
    setGeometry(QRect(on->availableGeometry().topLeft() + QPoint(20, 40), QSize(300, 200)));
    show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    QApplication::setActiveWindow(this);
  }
};

TEST(ScreenFit, AClientSizeIsMadeSmallerOnlyWhereTheFrameWouldNotFit) {
  struct Case {
    QSize wanted;
    QMargins frame;
    QRect area;
    QSize fitted;
  };
  const Case cases[] = {
      {{800, 600}, {1, 20, 1, 5}, {0, 0, 1280, 1024}, {800, 600}},
      {{800, 600}, {1, 20, 1, 5}, {0, 0, 640, 480}, {638, 455}},
      {{800, 600}, {1, 20, 1, 5}, {0, 0, 802, 625}, {800, 600}},
      {{800, 600}, {1, 20, 1, 5}, {0, 0, 801, 1024}, {799, 600}},
      {{800, 600}, {}, {100, 30, 640, 480}, {640, 480}},
      {{800, 600}, {5, 5, 5, 5}, {0, 0, 4, 4}, {1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(fittedClientSize(c.wanted, c.frame, c.area), c.fitted);
}

// 800 x 600 where there is room; on a smaller screen the screen's available
// area, frame included, so the caption, Print and Close are on the screen.
TEST(ScreenFit, ThePreviewFitsTheScreenItOpensOn) {
  for (const char* name : {"small", "desktop"}) {
    SCOPED_TRACE(name);
    QScreen* screen = screenNamed(name);
    ASSERT_TRUE(screen);
    Owner owner(screen);
    TForm_Preview preview(&owner);
    ReportDocument doc;
    doc.add("a line");
    ASSERT_TRUE(preview.showReport(doc));
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    const QRect area = screen->availableGeometry();
    const QRect outer = outerGeometryOf(&preview);
    EXPECT_TRUE(area.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
    if (area.width() >= 800 + 10 && area.height() >= 600 + 40) {
      EXPECT_EQ(preview.size(), QSize(800, 600));
      EXPECT_EQ(outer.center(), area.center());
    } else {
      EXPECT_EQ(outer, area);
    }
    for (QWidget* button : {static_cast<QWidget*>(partsOf(preview).BitBtn_Ok),
                            static_cast<QWidget*>(test::partsOf(preview).BitBtn_PreviewPrint)})
      EXPECT_TRUE(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
  }
}

// A pasted text without blanks, quoted in the message: the box stays on the
// screen and wraps the text within its width, inside the run too; a screen
// reader, and a copy of the box, get the text as it is.
TEST(ScreenFit, ALongTextWithoutBlanksIsShownWholeWithinTheBox) {
  QString digits;
  while (digits.size() < 440) digits += QStringLiteral("1234567890");
  digits.truncate(440);
  const QString texts[] = {
      QStringLiteral("\"%1\" is not a valid value!").arg(digits),
      QStringLiteral("\"%1\" is not a valid value!").arg(QString(440, QLatin1Char('W'))),
      QStringLiteral("\"%1 %1\" is not a valid value!").arg(digits.left(150)),
  };
  for (const char* name : {"small", "desktop"}) {
    for (const QString& text : texts) {
      SCOPED_TRACE(std::string(name) + ": " + text.left(20).toStdString());
      QScreen* screen = screenNamed(name);
      ASSERT_TRUE(screen);
      Owner owner(screen);
      QtPrompts prompts;
      BoxCloser closer;
      QString copied;
      closer.settleTicks = 20;
      // All of the text selected in the box and copied.
      closer.whileOpen = [&](QMessageBox* box) {
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label);
        label->setSelection(0, static_cast<int>(label->text().size()));
        label->setFocus();
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
      };
      prompts.message(&owner, BoxKind::Error, text);
      ASSERT_EQ(closer.seen.size(), 1u);
      const SeenBox& seen = closer.seen[0];
      EXPECT_TRUE(seen.textShownWhole);
      EXPECT_GT(seen.shownLines, 2);
      EXPECT_LE(seen.width, screen->availableGeometry().width());
      EXPECT_EQ(seen.readAs, text);
      EXPECT_EQ(copied, text);
    }
  }
}

}  // namespace
}  // namespace accrua::test
