// The floor for the program's start-up: a plain Qt 6 main window with a menu
// bar (three menus, twelve items) and three tab pages holding about sixty
// ordinary widgets (group boxes, labels, line edits, buttons, radio
// buttons), all in the default font, shown at once. Nothing else: what any
// Qt program of that size pays before its first window appears.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

QWidget* page(int index) {
  auto* p = new QWidget;
  int y = 8;
  for (int group = 0; group < 2; ++group) {
    auto* box = new QGroupBox(QStringLiteral("Group %1.%2").arg(index).arg(group), p);
    box->setGeometry(8, y, 360, 150);
    for (int row = 0; row < 4; ++row) {
      auto* label = new QLabel(QStringLiteral("Entry %1").arg(row + 1), box);
      label->setGeometry(8, 20 + row * 30, 100, 22);
      auto* edit = new QLineEdit(QStringLiteral("0.00"), box);
      edit->setGeometry(110, 20 + row * 30, 120, 22);
    }
    y += 160;
  }
  for (int r = 0; r < 2; ++r) {
    auto* radio = new QRadioButton(QStringLiteral("Choice %1").arg(r + 1), p);
    radio->setGeometry(380, 16 + r * 26, 120, 22);
    radio->setChecked(r == 0);
  }
  for (int b = 0; b < 2; ++b) {
    auto* button = new QPushButton(QStringLiteral("Button %1").arg(b + 1), p);
    button->setGeometry(380, 80 + b * 34, 100, 28);
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Floor"));
  for (const char* title : {"&File", "&Calculate", "&Options"}) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
    for (int item = 0; item < 4; ++item) menu->addAction(QStringLiteral("Item %1").arg(item + 1));
  }
  auto* tabs = new QTabWidget;
  for (int p = 0; p < 3; ++p) tabs->addTab(page(p), QStringLiteral("Page %1").arg(p + 1));
  window.setCentralWidget(tabs);
  window.resize(520, 400);
  window.show();
  return QApplication::exec();
}
