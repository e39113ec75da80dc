// Times filling a letter template of about 1 MB with a picture for one patient, as
// `velmarine --letter` does it (every macro and date family replaced in the template's RTF
// source), and prints the median. Where LibreOffice is installed, prints beside it the time
// `soffice --headless --convert-to pdf` takes for the same file, for scale.
#include "BenchSupport.h"
#include "letters/MacroFill.h"
#include "platform/RtfWriter.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>
#include <vector>

using bench::median;
using bench::timeMs;
using bench::writeFile;

namespace {

// Returns the RTF that rtf::write makes of a generated picture followed by paragraphs of macros.
// The document is rewritten only when i is a multiple of 500 (0, 500, 1000, …), and the loop tests
// the size of the last rewrite. So it stops at the first rewrite that reaches 1 MB, and the
// template may end somewhat above 1 MB.
QByteArray buildTemplate()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QImage picture(400, 300, QImage::Format_RGB32);
    // Gives neighbouring pixels mixed values, so the picture is not one flat colour.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
    // Registers the pixels under the name the image format below refers to, so the inserted image
    // has content for the writer to embed.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo")), picture);
    QTextImageFormat image;
    image.setName(QStringLiteral("logo"));
    cursor.insertImage(image);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QByteArray rtf;
    for (int i = 0; rtf.size() < 1024 * 1024; ++i) {
        cursor.insertBlock();
        // The angle-bracketed words are the macros that fillSource replaces.
        cursor.insertText(QStringLiteral("<MADAME>, née le <DATE_NAISS>, demeurant <RUE> <VILLE>, "), plain);
        cursor.insertText(QStringLiteral("groupe <GROUPE> "), bold);
        cursor.insertText(QStringLiteral("risque <RT21_TRIPLOTEST>, contrôle le <22SA> et <FIN_3MOIS>. <FAIT> %1").arg(i), plain);
        if (i % 500 == 0)
            rtf = rtf::write(document);
    }
    return rtf;
}

// Patient, dossier, doctor, place and a fixed date and time, so every run fills the date macros
// with the same values.
letters::LetterSources patient()
{
    letters::LetterSources s;
    s.patient.TITRE = QStringLiteral("Mme");
    s.patient.Nom = QStringLiteral("MARTIN");
    s.patient.Prenom = QStringLiteral("Hélène");
    s.patient.dt_DDN = QDate(1979, 5, 20);
    s.patient.RUE = QStringLiteral("3 rue de l'Église");
    s.patient.VILLE = QStringLiteral("75011 PARIS");
    s.patient.DT_DDG = QDate(2009, 7, 4);
    s.patient.rr_RI = QStringLiteral("1/594 a terme");
    s.dossier.groupe = QStringLiteral("A");
    s.doctor = QStringLiteral("DURAND");
    s.place = QStringLiteral("Lyon");
    s.now = QDateTime(QDate(2009, 9, 15), QTime(10, 0));
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, so the benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QByteArray source = buildTemplate();
    const letters::LetterSources sources = patient();

    constexpr int kRuns = 15;
    std::vector<double> fills;
    QByteArray letter;
    for (int i = 0; i < kRuns; ++i)
        fills.push_back(timeMs([&] {
            // Starts each run from the unfilled template, since fillSource edits the bytes it is
            // given. allMacros is called inside the timed work, so building the macro list is part
            // of each measure.
            letter = source;
            letters::fillSource(letter, letters::allMacros(sources));
        }));
    // Checks only the last fill: a remaining <MADAME> or a missing surname means macros went
    // unreplaced. It only prints a warning, and the time is still reported.
    if (letter.contains("<MADAME>") || !letter.contains("MARTIN"))
        std::printf("letters: the fill missed macros\n");
    std::printf("Letter template of %.2f MB with a picture filled for one patient: median %.1f ms over %d\n",
                source.size() / 1048576.0, median(fills), kRuns);

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without LibreOffice on the path, only the fill time is printed.
    if (soffice.isEmpty())
        return 0;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("modele.rtf"));
    writeFile(file, source);
    std::vector<double> converts;
    for (int i = 0; i < 3; ++i)
        converts.push_back(timeMs([&] {
            QProcess p;
            // Points LibreOffice at a profile inside the temporary folder, kept apart from the
            // user's own. The first run creates it and the next two reuse it.
            p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                              QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                              QStringLiteral("--outdir"), dir.path(), file});
            // Waits at most 300,000 ms; a run that times out is still recorded with its elapsed
            // time.
            p.waitForFinished(300000);
        }));
    std::printf("For scale: LibreOffice converting the same file headless to PDF: median %.0f ms over 3\n", median(converts));
    return 0;
}
