// Lays a ReportDocument out on paper: one print job, the lines from the top of
// the page downward, each in its own font and as high as that font needs, a new
// page whenever the next line does not fit. Nothing is added per page and the
// program adds no margins of its own. Used by the printer device, the preview
// window's print button and the command-line tool's PDF export. It needs Qt
// Gui only (no print support), so the tool's drawing module can link it.
#pragma once

#include <QFont>
#include <QStringList>
#include <stdexcept>

class QPagedPaintDevice;
class QString;

namespace accrua {

class JobProgress;
class ReportDocument;
struct LineFormat;

// A failure of the printer or of the job; its text is what the user is shown.
class PrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The first of `families` that is installed, or the first of them when none
// is. A font is best given this one family: with several, Qt asks fontconfig
// for a full fallback sort of every installed font at each new font, and
// with a missing first family it does so before trying the next one.
QString firstInstalledFamily(const QStringList& families);

// The families tried for a report face, best first. The body face always ends
// in fixed-pitch stand-ins so the columns never become proportional, the
// title face in metric-compatible sans faces.
QStringList fontFamiliesFor(const QString& face);

// The font of a line format, sized in points, in the first installed of the
// face's families.
QFont reportFont(const LineFormat& format);

enum class PrintEnd { Done, Cancelled };

// Prints doc as one job on device (a QPrinter or a QPdfWriter), telling
// progress (when given) after each line. Throws PrintError when the job
// cannot be started or continued. A job cancelled through progress stops
// drawing and is ended at once: what it means for the device (a printer's
// job must then not be sent) is the caller's to settle.
PrintEnd printDocument(QPagedPaintDevice& device, const ReportDocument& doc, JobProgress* progress = nullptr);

}  // namespace accrua
