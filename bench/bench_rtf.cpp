// Times reading and writing a letter-like RTF document of about 1 MB with a picture: formatted
// paragraphs, a table and a PNG picture. Prints the medians in milliseconds.
#include "BenchSupport.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

using bench::median;
using bench::timeMs;
using bench::writeFile;

namespace {

void buildDocument(QTextDocument* document)
{
    QTextCursor cursor(document);
    QImage picture(240, 160, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
    document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo")), picture);
    QTextImageFormat image;
    image.setName(QStringLiteral("logo"));
    cursor.insertImage(image);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(11);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    italic.setForeground(QColor(0x20, 0x40, 0x80));
    QTextTableFormat tableFormat;
    tableFormat.setBorder(1);
    for (int i = 0; cursor.document()->characterCount() < 700000; ++i) {
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("Madame <NOM> <PRENOM>, née le <DATE_NAISS>, "), plain);
        cursor.insertText(QStringLiteral("échographie du premier trimestre "), bold);
        cursor.insertText(QStringLiteral("(clarté nucale 1,2 mm, LCC 62 mm) "), italic);
        cursor.insertText(QStringLiteral("risque combiné 1/2500 — contrôle à 22 SA. Paragraphe %1.").arg(i), plain);
        if (i % 200 == 0) {
            QTextTable* table = cursor.insertTable(3, 3, tableFormat);
            for (int c = 0; c < 9; ++c)
                table->cellAt(c / 3, c % 3).firstCursorPosition().insertText(QStringLiteral("cellule %1").arg(c), plain);
            cursor.movePosition(QTextCursor::End);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextDocument source;
    buildDocument(&source);
    const QByteArray rtf = rtf::write(source);

    constexpr int kRuns = 9;
    std::vector<double> reads, writes;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTextDocument document;
        rtf::read(rtf, &document);
        reads.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        const QByteArray again = rtf::write(document);
        writes.push_back(timer.nsecsElapsed() / 1e6);
        if (again.size() < rtf.size() / 2)
            std::printf("rtf: the written document lost text\n");
    }
    std::printf("RTF document of %.2f MB with a picture: read median %.1f ms, write median %.1f ms over %d\n",
                rtf.size() / 1048576.0, median(reads), median(writes), kRuns);
    return 0;
}
