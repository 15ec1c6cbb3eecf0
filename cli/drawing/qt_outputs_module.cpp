// The drawing module of accrua-cli (accrua-cli-qt.so, see cli/qt_outputs.h):
// the only part of the tool that links Qt. It draws on the offscreen platform
// whatever the environment names, so a session's display, a broken display
// variable or another platform plugin can never stop a PDF, and it writes
// through QPdfWriter, which knows no print service.
#include <unistd.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>

#include "cli/drawing/chart_painter.h"
#include "cli/qt_outputs.h"
#include "print/page_model.h"
#include "print/report_fonts.h"

namespace accrua::cli {

namespace {

// Qt's own diagnostics (fonts, runtime directories) are not the tool's
// messages; standard error keeps to the program's own texts.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Fonts and the PDF engine need a GUI application object. Made once, kept
// for the rest of the run.
void ensureGuiApplication() {
  if (QCoreApplication::instance()) return;
  qInstallMessageHandler(quietQtMessages);
  // The platform is chosen here, never by the environment: the command
  // line's -platform wins over QT_QPA_PLATFORM, and the variables that could
  // still load another plugin or reach for a display are set aside.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
  qunsetenv("QT_QPA_PLATFORMTHEME");
  qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
  qunsetenv("QT_QPA_GENERIC_PLUGINS");
  static int argc = 3;
  static char name[] = "accrua-cli";
  static char platformOption[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, platformOption, platform, nullptr};
  // Never destroyed: tearing Qt down among the static destructors after main
  // returns would crash; the process ends right after anyway.
  new QGuiApplication(argc, argv);
  // Qt sets the user's locale; the tool had already taken it, keep it so.
  std::setlocale(LC_ALL, "");
}

// The GUI application for a drawing, and nothing drawn when there is no font
// to draw the texts with: a PDF of blank lines or a chart of boxes would look
// like a result. False with the reason in result.
bool readyToDraw(QtOutputResult& result) {
  ensureGuiApplication();
  if (reportFontsUsable()) return true;
  result.error = kNoUsableReportFont;
  return false;
}

// The PDF's bytes into the caller's file descriptor, in large writes; the
// first failed write is kept and everything after it refused.
class DescriptorDevice : public QIODevice {
 public:
  explicit DescriptorDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  ~DescriptorDevice() override { drain(); }

  bool isSequential() const override { return true; }
  int error() const { return error_; }
  bool drain() {
    std::size_t done = 0;
    while (error_ == 0 && done < pending_.size()) {
      const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
      if (n < 0) {
        if (errno != EINTR) error_ = errno;
      } else {
        done += static_cast<std::size_t>(n);
      }
    }
    pending_.clear();
    return error_ == 0;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (error_ != 0) return -1;
    pending_.append(data, static_cast<std::size_t>(size));
    if (pending_.size() >= kChunk && !drain()) return -1;
    return size;
  }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  int fd_;
  int error_ = 0;
  std::string pending_;
};

class Outputs : public QtOutputs {
 public:
  QtOutputResult writePdf(const ReportDocument& doc, PdfPaper paper, int fd) override {
    QtOutputResult result;
    try {
      if (!readyToDraw(result)) return result;
      DescriptorDevice device(fd);
      {
        QPdfWriter writer(&device);
        // The printer form: the full sheet is the page, at a printer's
        // resolution, with an empty title like every print job.
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(paper == PdfPaper::Letter ? QPageSize::Letter : QPageSize::A4),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setTitle(QString());
        printDocument(writer, doc);
      }
      device.drain();
      result.writeErrno = device.error();
    } catch (const std::exception& e) {
      result.error = e.what();
    }
    return result;
  }

  QtOutputResult writeChart(const ChartData& chart, ChartFormat format, int fd) override {
    QtOutputResult result;
    try {
      if (!readyToDraw(result)) return result;
      DescriptorDevice device(fd);
      if (format == ChartFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        svg.setSize(QSize(chart.width, chart.height));
        svg.setViewBox(QRect(0, 0, chart.width, chart.height));
        svg.setTitle(QString::fromStdString(chart.title));
        svg.setDescription(QString::fromStdString(chart.description));
        QPainter painter(&svg);
        paintChart(painter, chart);
        painter.end();
      } else {
        QImage image(chart.width, chart.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintChart(painter, chart);
        painter.end();
        QImageWriter writer(&device, "png");
        if (!writer.write(image) && device.error() == 0) result.error = writer.errorString().toStdString();
      }
      device.drain();
      result.writeErrno = device.error();
    } catch (const std::exception& e) {
      result.error = e.what();
    }
    return result;
  }
};

}  // namespace

}  // namespace accrua::cli

extern "C" __attribute__((visibility("default"))) accrua::cli::QtOutputs* accrua_cli_qt_outputs(int version) {
  static accrua::cli::Outputs outputs;
  return version == accrua::cli::kQtOutputsVersion ? &outputs : nullptr;
}
