#pragma once
// Printing a window as it looks on screen, and the printer shared by the run.
// With the environment variable VELMARINE_PRINT_DIR set, every print becomes a PDF file in
// that folder instead of a printer job (tests, checking a sheet without paper).
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPrinter;
class QWidget;

namespace printing {

// The printer used by the whole run: the page set-up the user chose stays for the next prints.
QPrinter& sharedPrinter();

// The VELMARINE_PRINT_DIR folder, or empty when prints go to a printer.
QString pdfFolder();

// With PDF printing on, points `printer` at a new PDF file of the print folder: `fileName` when
// given, otherwise the first free print-<n>.pdf (n from 1; a name held by anything, a dangling
// link included, is taken); returns its path. A print folder it makes is the user's alone
// (0700); the print creates its file new (0600), never through a link nor over a file. The file stays the
// printer's target until something is printed on it. Does nothing and returns an empty text
// when PDF printing is off. Code that paints on a printer itself calls it before QPainter::begin.
QString preparePdfTarget(QPrinter& printer, const QString& fileName = {});

// The printer's name as shown in questions: the system printer's name, or with PDF printing
// the path of the file the next print goes to.
QString printerName(QPrinter& printer);

// Grabs the widget and prints its image on one page, at its natural size (its pixels measured
// at the screen's logical resolution, as 1440 twips per inch map them), from the top-left
// corner of the printable area; an image larger than the page is shrunk to fit. Uses
// sharedPrinter() when `printer` is null. False, with a reason in `error`, on failure.
bool printWidgetImage(QWidget* w, QPrinter* printer = nullptr, QString* error = nullptr);

// Where an image of `logicalSize` pixels at `screenDpi` goes on a page whose printable area is
// `page` in printer pixels at `printerDpi`.
QRectF imageRectOnPage(const QSizeF& logicalSize, qreal screenDpi, qreal printerDpi, const QRectF& page);

} // namespace printing
