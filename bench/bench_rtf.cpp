// Times reading and writing a letter-like RTF document of about 1 MB with a picture: formatted
// paragraphs, a table and a PNG picture. Prints the medians in milliseconds.
//
// Then reads the shapes a letter folder can hold (a long table, a wide one, many pictures, many
// empty paragraphs), each in a process of its own (`bench_rtf --shape N`), so that the peak
// memory it reports is that shape's alone: milliseconds per MB of the file, and the growth of
// the peak resident memory while reading, as a multiple of the file's size.
#include "BenchSupport.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using bench::median;
using bench::timeMs;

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

void timeLetterDocument()
{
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
}

struct Shape {
    const char* name;
    std::function<QByteArray()> build;
};

QByteArray longTable()
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 10000; ++i)
        rtf += "\\trowd\\cellx2000\\cellx4000\\intbl a" + QByteArray::number(i) + "\\cell b\\cell\\row\r\n";
    return rtf + "}";
}

QByteArray wideTable()
{
    QByteArray row = "\\trowd";
    for (int c = 0; c < 64; ++c)
        row += "\\cellx" + QByteArray::number(100 * (c + 1));
    row += "\\intbl " + QByteArray("x\\cell ").repeated(64) + "\\row\r\n";
    return "{\\rtf1\\ansi " + row.repeated(5000) + "}";
}

QByteArray smallPictures()
{
    // A PNG of 1 x 1 pixel as a word processor embeds it: its bytes in hexadecimal.
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::black);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    dot.save(&png, "PNG");
    const QByteArray picture = "{\\pict\\pngblip\\picw1\\pich1 " + png.data().toHex() + "}";
    return "{\\rtf1\\ansi " + (picture + " x\\par\r\n").repeated(20000) + "}";
}

QByteArray emptyParagraphs()
{
    return "{\\rtf1\\ansi " + QByteArray("\\par").repeated(2000000) + "}";
}

const std::vector<Shape>& shapes()
{
    static const std::vector<Shape> all = {
        {"2 columns x 10,000 rows", longTable},
        {"64 columns x 5,000 rows", wideTable},
        {"20,000 small pictures", smallPictures},
        {"2,000,000 empty paragraphs", emptyParagraphs},
    };
    return all;
}

// A "VmRSS" or "VmHWM" line of /proc/self/status, in bytes; -1 where it cannot be read.
qint64 statusBytes(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Makes the peak resident memory start again from the current one (Linux 4.0 and later).
bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

int readShape(const Shape& shape)
{
    const QByteArray bytes = shape.build();
    const bool peakReset = resetPeakMemory();
    const qint64 before = statusBytes("VmRSS");
    constexpr int kRuns = 3;
    std::vector<double> reads, processor; // the processor time tells the reader's own cost on a busy machine
    for (int i = 0; i < kRuns; ++i) {
        const std::clock_t start = std::clock();
        reads.push_back(timeMs([&] {
            QTextDocument document;
            rtf::read(bytes, &document);
        }));
        processor.push_back((std::clock() - start) * 1000.0 / CLOCKS_PER_SEC);
    }
    const qint64 peak = statusBytes("VmHWM");
    const double mb = bytes.size() / 1048576.0;
    std::printf("RTF reader, %s (%.2f MB): median %.0f ms, %.0f ms per MB (processor %.0f ms per MB); "
                "peak memory %.0f MB, %.1f x the file%s\n",
                shape.name, mb, median(reads), median(reads) / mb, median(processor) / mb,
                (peak - before) / 1048576.0, double(peak - before) / bytes.size(),
                peakReset ? "" : " (peak since start-up)");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--shape")) {
        const std::size_t index = arguments.at(2).toUInt();
        return index < shapes().size() ? readShape(shapes()[index]) : 2;
    }
    timeLetterDocument();
    std::fflush(stdout); // before the shapes' own lines
    for (std::size_t i = 0; i < shapes().size(); ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(), {QStringLiteral("--shape"), QString::number(i)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            std::printf("RTF reader, %s: the measuring process failed\n", shapes()[i].name);
    }
    return 0;
}
