// The floor for the memory of a long preview: a plain Qt window showing a
// text file in a read-only, unwrapped QPlainTextEdit (Qt's lightest view of
// long text), 800 x 600 like the preview window. Nothing else.
//
//   floor_text_window FILE
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) return 1;
  QPlainTextEdit view;
  view.setWindowTitle(QStringLiteral("Floor"));
  view.setReadOnly(true);
  view.setLineWrapMode(QPlainTextEdit::NoWrap);
  view.setPlainText(QString::fromLatin1(file.readAll()));
  file.close();
  view.resize(800, 600);
  view.show();
  return QApplication::exec();
}
