#pragma once
// A print made as a PDF file (VELMARINE_PRINT_DIR), read back as paper shows it: its page
// count and where its first page is inked. Only for tests that link Qt's PDF module.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QRect>
#include <QString>

namespace testsupport {

struct PrintedPage {
    bool loaded = false;
    int pages = 0;
    QImage image; // page 1 rendered over white, one pixel a point
    QRect inked;  // the darker-than-light-grey pixels of page 1, in points
};

inline PrintedPage readPrintedPage(const QString& pdfPath)
{
    PrintedPage out;
    QPdfDocument pdf;
    if (pdf.load(pdfPath) != QPdfDocument::Error::None)
        return out;
    out.loaded = true;
    out.pages = pdf.pageCount();
    const QSize size = pdf.pagePointSize(0).toSize();
    out.image = QImage(size, QImage::Format_RGB32);
    out.image.fill(Qt::white);
    QPainter(&out.image).drawImage(0, 0, pdf.render(0, size));
    for (int y = 0; y < out.image.height(); ++y)
        for (int x = 0; x < out.image.width(); ++x)
            if (qGray(out.image.pixel(x, y)) < 200)
                out.inked |= QRect(x, y, 1, 1);
    return out;
}

// The one PDF a print wrote into `folder`, read back; not loaded when there is none or more.
inline PrintedPage readPrintIn(const QString& folder)
{
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return pdfs.size() == 1 ? readPrintedPage(folder + QLatin1Char('/') + pdfs.first()) : PrintedPage();
}

} // namespace testsupport
