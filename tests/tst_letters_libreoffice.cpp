// Letters opened by another word processor: LibreOffice, where installed, reads the batch letter
// and the letter the window saves with the values the program's own reader finds, on A4 paper
// with the template's header filled. Skipped where LibreOffice is not installed.
#include "LetterFixtures.h"

#include "platform/RtfReader.h"
#include "reports/BatchReports.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>
#include <QtTest>

using namespace testsupport;

namespace {

// Converts the files with LibreOffice into `format` ("txt:Text", "pdf") in `outDir`, with a
// profile of its own in the sandbox; false with the reason when it fails.
bool convert(const QString& soffice, const Sandbox& sandbox, const QStringList& files, const QString& format,
             const QString& outDir, QString* why)
{
    // HOME points into the sandbox and the profile goes under lo-profile, so whatever LibreOffice
    // writes at start-up stays in the sandbox. The files follow the options, and each converted
    // file keeps its base name with the new extension in outDir.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), sandbox.path(QStringLiteral("lo-home")));
    p.setProcessEnvironment(env);
    p.start(soffice, QStringList{QStringLiteral("--headless"),
                                 QStringLiteral("-env:UserInstallation=file://") + sandbox.path(QStringLiteral("lo-profile")),
                                 QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir}
                         + files);
    // A run taking over 120 seconds or ending with a nonzero exit code counts as failed, with
    // standard error as the reason.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        *why = QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

// Waits up to 30 seconds and returns standard output decoded as UTF-8; the result is empty when
// nothing was printed, and the exit code is not looked at.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestLettersLibreOffice : public QObject {
    Q_OBJECT
private slots:
    void libreOfficeReadsEveryLetter_data();
    void libreOfficeReadsEveryLetter();
};

void TestLettersLibreOffice::libreOfficeReadsEveryLetter_data()
{
    letterCases();
}

void TestLettersLibreOffice::libreOfficeReadsEveryLetter()
{
    // findExecutable searches PATH, so a LibreOffice that is not on PATH counts as missing.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QFETCH(QByteArray, templateBytes);
    QFETCH(QByteArray, recordEdit);
    LetterSandbox s;
    s.prepare(templateBytes, recordEdit);
    const BatchRun r = runLetter(s.sandbox, {s.modele, s.record, s.output(QStringLiteral("lot.rtf"))});
    QCOMPARE(r.exitCode, int(batch::Success));
    QTextDocument document;
    QVERIFY(writeBytes(s.output(QStringLiteral("fenetre.rtf")), windowLetter(s, document)));
    // Both letters are converted in one call, so the text files are lot.txt and fenetre.txt.
    const QStringList letters{s.output(QStringLiteral("lot.rtf")), s.output(QStringLiteral("fenetre.rtf"))};

    const QString txt = s.sandbox.path(QStringLiteral("txt"));
    QString why;
    QVERIFY2(convert(soffice, s.sandbox, letters, QStringLiteral("txt:Text"), txt, &why), qPrintable(why));
    // The reference is the program's own reading of the batch letter; it must not be empty, or two
    // empty conversions would pass.
    const QStringList expected = trimmedLines(rtf::plainText(readBytes(letters.at(0))));
    QVERIFY(!expected.isEmpty());
    for (const QString& name : {QStringLiteral("lot"), QStringLiteral("fenetre")}) {
        QString text = QString::fromUtf8(readBytes(txt + QLatin1Char('/') + name + QStringLiteral(".txt")));
        text.remove(QChar(0xFEFF)); // LibreOffice's byte-order mark
        QCOMPARE(trimmedLines(text), expected);
    }
    // The record's own values, written here by hand, as LibreOffice shows them.
    const QString lines = expected.join(QLatin1Char('\n'));
    QVERIFY2(lines.contains(recordEdit.contains("MAR{T}IN") ? QStringLiteral("MAR{T}IN \\ X") : QStringLiteral("MARTIN")),
             qPrintable(lines));
    QVERIFY2(lines.contains(QStringLiteral("HÉLÈNE")), qPrintable(lines));

    // The page: the template's paper (A4 when it names it), and its header filled.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // When this skips, the text checks above have already passed.
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        QSKIP("pdfinfo and pdftotext (poppler-utils) are not installed: the page was not checked");
    const QString pdf = s.sandbox.path(QStringLiteral("pdf"));
    // The template is copied in so that it is converted with the letters and its page size becomes
    // the reference.
    QVERIFY(QFile::copy(s.modele, s.output(QStringLiteral("modele.rtf"))));
    QVERIFY2(convert(soffice, s.sandbox, letters + QStringList{s.output(QStringLiteral("modele.rtf"))},
                     QStringLiteral("pdf"), pdf, &why),
             qPrintable(why));
    // Returns the "Page size:" line of pdfinfo's report, empty when it is missing; with no newline
    // after it, mid's negative length takes the rest of the text.
    const auto pageSize = [&](const QString& name) {
        const QString info = run(pdfinfo, {pdf + QLatin1Char('/') + name + QStringLiteral(".pdf")});
        const qsizetype at = info.indexOf(QStringLiteral("Page size:"));
        return at < 0 ? QString() : info.mid(at, info.indexOf(QLatin1Char('\n'), at) - at);
    };
    const QString templatePage = pageSize(QStringLiteral("modele"));
    QVERIFY(!templatePage.isEmpty());
    // 11906 by 16838 twips is A4: at 1440 twips per inch, 11906 / 1440 × 25.4 gives 210 mm and
    // 16838 gives 297 mm.
    if (templateBytes.contains("\\paperw11906\\paperh16838"))
        QVERIFY2(templatePage.contains(QStringLiteral("(A4)")), qPrintable(templatePage));
    for (const QString& name : {QStringLiteral("lot"), QStringLiteral("fenetre")}) {
        QCOMPARE(pageSize(name), templatePage);
        const QString file = pdf + QLatin1Char('/') + name + QStringLiteral(".pdf");
        // pdftotext with "-" prints the page's text to standard output, where the filled header
        // must appear.
        if (templateBytes.contains("\\header")) {
            const QString shown = run(pdftotext, {file, QStringLiteral("-")});
            QVERIFY2(shown.contains(QStringLiteral("Cabinet du Dr DURAND – 04 72 00 00 00")), qPrintable(shown));
        }
    }
}

QTEST_MAIN(TestLettersLibreOffice)
#include "tst_letters_libreoffice.moc"
