// The filing routine as plain logic: names proposed and cleaned, one file or several into a
// prefix subfolder, the replace question, the verified move that never loses a source, the
// DOCUMENTS log written only into the record's own file, and the opener of the last document.
// A shared work folder's traps: a record dropped as a document, a stored path leading out, a
// patient folder that is a link, hidden and over-long names, the mode of a filed document.
#include "TestSupport.h"

#include "core/ProgramState.h"
#include "documents/Filing.h"
#include "model/PregnancyRecord.h"
#include "documents/FilingNames.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/RecordingDesktop.h"
#include "platform/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

// Lets QTest data columns and QFETCH hold a documents::CopyFunction, so failedCopyKeepsSource runs
// once per copy routine.
Q_DECLARE_METATYPE(documents::CopyFunction)

using namespace testsupport;

namespace {

// A patient folder, a record file and a folder the dropped files come from.
struct Practice {
    // The work folder, DATA, the record file and the scanner inbox all live under this folder, and
    // they go with it when the Practice ends.
    QTemporaryDir dir;
    ProgramState state;
    // The dropped files are written to this folder. It sits in the work folder but outside DATA,
    // so a moved file visibly leaves it.
    QString inbox;
    // Answers are queued on it before filing, and every box shown is read back from its records.
    // Tests that expect only a warning queue nothing.
    prompts::ScriptedPromptGuard prompts;
    // Records desktop calls as text such as "exploreFolder <folder>" or "openDocument <path>",
    // which the tests compare whole.
    desktop::RecordingDesktopGuard desktop;

    Practice()
    {
        const QString root = dir.path();
        // This is the boundary that stored paths and linked patient folders are checked against in
        // storedPathOutsideNotOpened and linkedPatientFolder.
        state.workFolder = root;
        state.dataFolder = root + QStringLiteral("/DATA");
        state.recordName = QStringLiteral("DUPONT MARIE");
        state.recordFile = root + QStringLiteral("/DUPONT MARIE.T21");
        // recordPath starts equal to recordFile. logGoesOnlyToRecordFile points it elsewhere.
        state.recordPath = state.recordFile;
        inbox = root + QStringLiteral("/scanner");
        QDir().mkpath(inbox);
        QDir().mkpath(state.dataFolder);
        // These exact bytes are compared again after filing, to show that the record file on disk
        // is not rewritten.
        writeBytes(state.recordFile, "[IDENTITE]\r\nNom=DUPONT\r\n");
        // The DOCUMENTS log is written into this in-memory record. logged() and isModified() read
        // the record, not the file.
        record.loadFile(state.recordFile);
        // A fixed clock makes the timestamp key of the DOCUMENTS log a known string.
        clock_service::setFixed(QDateTime(QDate(2009, 6, 15), QTime(10, 30, 5)));
    }
    // Passing an empty time clears the fixed clock when the practice ends.
    ~Practice() { clock_service::setFixed({}); }
    model::PregnancyRecord record;
    // The patient folder under DATA. It does not exist until the step runs or a test makes it.
    QString folder() const { return state.dataFolder + QStringLiteral("/DUPONT MARIE 1990"); }
    // The patient-folder step: the folder exists and is current.
    std::function<QString()> step()
    {
        // Capturing this is sound because Practice holds a QTemporaryDir, cannot be copied, and
        // outlives every call of the step. The lambda creates the folder, makes it the state's
        // patient folder and returns an empty QString.
        return [this] {
            QDir().mkpath(folder());
            state.patientFolder = folder();
            return QString();
        };
    }
    // Writes the bytes into the inbox under that name and returns the full path. The default bytes
    // start like a PDF.
    QString dropped(const QString& name, const QByteArray& bytes = "%PDF-1.4 scan")
    {
        const QString path = inbox + QLatin1Char('/') + name;
        writeBytes(path, bytes);
        return path;
    }
    // Each file is moved by moveVerified with the given copy. Tests pass shortCopy, failingCopy, a
    // cancelling stream copy, or leave progressCopy with no progress object.
    documents::FilingResult file(const QStringList& files, const QString& prefix,
                                 const documents::CopyFunction& copy = documents::progressCopy(nullptr))
    {
        return documents::fileDocuments(files, prefix, state, record, step(),
                                        [copy](const QString& source, const QString& target) {
                                            return documents::moveVerified(source, target, copy);
                                        });
    }
    // Every entry of the patient folder, hidden ones included.
    QStringList filed() const
    {
        // Hidden entries are listed too, so a leftover dotted temporary file in the patient folder
        // would make a comparison fail.
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString logged(const QString& key) const
    {
        // The "?" default tells a key never written apart from one written with an empty path, as
        // noFilesLogsEmptyPath and failedCopyKeepsSource need.
        return record.text(QStringLiteral("DOCUMENTS"), key, QStringLiteral("?"));
    }
    QStringList errorBoxes()
    {
        // Only boxes titled DEPLACER_DOC count here. The name and prefix boxes, the replace
        // question and the opener's boxes carry other titles.
        QStringList texts;
        for (const prompts::PromptRecord& r : prompts->records())
            if (r.title == QStringLiteral("DEPLACER_DOC"))
                texts << r.text;
        return texts;
    }
};

// A copy that stops half-way yet says it is done (a full disk seen too late).
QString shortCopy(const QString& from, const QString& to)
{
    const QByteArray bytes = readBytes(from);
    // With the 100000-byte scan, 50000 bytes reach the target and no error is returned, so only a
    // check made after the copy can catch the loss.
    writeBytes(to, bytes.left(bytes.size() / 2));
    return {};
}

QString failingCopy(const QString&, const QString& to)
{
    // Leaves a partial file at the target before reporting failure, so the test can see that no
    // partial copy stays in the patient folder.
    writeBytes(to, "partial");
    return QStringLiteral("Plus de place sur le disque");
}

mode_t modeOf(const QString& path)
{
    // Zero-initialised, so a path that lstat cannot read yields mode 0.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    // lstat reads a link's own mode, not its target's. The mask 07777 keeps the permission bits
    // with setuid, setgid and sticky.
    return st.st_mode & 07777;
}

// Restores the process's umask at the end of a scope.
class UmaskSet {
public:
    // umask returns the mask it replaces, which is kept so it can be set back when the scope ends.
    explicit UmaskSet(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskSet() { ::umask(m_old); }
    // Not copyable, so the old mask is restored only once.
    UmaskSet(const UmaskSet&) = delete;
    UmaskSet& operator=(const UmaskSet&) = delete;

private:
    mode_t m_old;
};

// A minimal record's bytes. recordIsNeverFiled drops them under a .T21 and a .txt name, and
// recordLeftOutOfSeveral drops them as DURAND.t21.
const QByteArray kRecord = "[T21]\r\nVersion=5.3.43\r\n[IDENTITE]\r\nNOM=MARTIN\r\nPRENOM=ANNE\r\n";

} // namespace

class TestDocumentsFiling : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void oneFileLosesTemp();
    void severalFilesGoIntoPrefixFolder();
    void refusingSecondOfThree();
    void typedNameStaysInside_data();
    void typedNameStaysInside();
    void failedCopyKeepsSource_data();
    void failedCopyKeepsSource();
    void readOnlyTargetKeepsSource();
    void fileDroppedOntoItselfIsKept();
    void logGoesOnlyToRecordFile();
    void noFilesLogsEmptyPath();
    void opener();
    void recordIsNeverFiled_data();
    void recordIsNeverFiled();
    void recordLeftOutOfSeveral();
    void storedPathOutsideNotOpened_data();
    void storedPathOutsideNotOpened();
    void linkedPatientFolder_data();
    void linkedPatientFolder();
    void hiddenAndLongNames_data();
    void hiddenAndLongNames();
    void filedDocumentKeepsGroupAccess_data();
    void filedDocumentKeepsGroupAccess();
    void cancelDuringCheckKeepsSource();
};

void TestDocumentsFiling::names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entry"); // empty: refused
    // withoutTemp removes the upper-case TEMP, so "NUQUE_TEMP_scan.pdf" loses four letters and
    // keeps both underscores, giving "NUQUE__scan.pdf".
    QTest::newRow("TEMP removed") << documents::withoutTemp(QStringLiteral("NUQUE_TEMP_scan.pdf")) << QStringLiteral("NUQUE__scan.pdf");
    // The match is case-sensitive, so a lower-case "temp" stays in the name.
    QTest::newRow("temp in lower case kept") << documents::withoutTemp(QStringLiteral("temp.pdf")) << QStringLiteral("temp.pdf");
    // A slash becomes a dash, so the typed text stays a single entry of the folder.
    QTest::newRow("slash") << QStringLiteral("a/b.pdf") << QStringLiteral("a-b.pdf");
    // Made an entry, a parent path starts with a dot: it would be hidden, and is refused.
    QTest::newRow("backslash") << QStringLiteral("..\\..\\x") << QString();
    QTest::newRow("parent path") << QStringLiteral("../x") << QString();
    // Both backslashes become dashes. The ".." left in the middle does no harm because the result
    // is one name starting with "a".
    QTest::newRow("backslash inside") << QStringLiteral("a\\..\\x") << QStringLiteral("a-..-x");
    // "." and ".." name the folder itself or its parent, so they are refused outright.
    QTest::newRow("dot dot") << QStringLiteral("..") << QString();
    QTest::newRow("dot") << QStringLiteral(".") << QString();
    // A name made only of blanks is refused.
    QTest::newRow("blank") << QStringLiteral("  ") << QString();
    // A leading dot would hide the file, so the name is refused.
    QTest::newRow("hidden") << QStringLiteral(".scan.pdf") << QString();
    // The slash turns into a dash first, so "/.x" yields "-.x". It no longer starts with a dot and
    // is accepted.
    QTest::newRow("hidden through a slash") << QStringLiteral("/.x") << QStringLiteral("-.x");
    // 251 letters plus ".pdf" make 255 bytes, the longest name accepted.
    QTest::newRow("255 bytes") << QString(251, u'N') + QStringLiteral(".pdf") << QString(251, u'N') + QStringLiteral(".pdf");
    // One letter more makes 256 bytes, which is refused.
    QTest::newRow("256 bytes") << QString(252, u'N') + QStringLiteral(".pdf") << QString();
    // The limit counts encoded bytes, not characters, so 128 letters are already too long.
    QTest::newRow("128 accented letters") << QString(128, u'É') << QString(); // 256 bytes in UTF-8
}

void TestDocumentsFiling::names()
{
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    QCOMPARE(documents::entryName(typed), entry);
    // entryPath joins the folder and the entry with one slash. It is checked only where a name is
    // accepted.
    if (!entry.isEmpty())
        QCOMPARE(documents::entryPath(QStringLiteral("/p/DATA/X"), entry), QStringLiteral("/p/DATA/X/") + entry);
}

// With one file, the name box is titled with the record name and proposes the prefix plus the
// dropped name. TEMP disappears only when that name becomes the entry. The file is then logged
// under both the timestamp and the prefix, and the patient folder is shown.
void TestDocumentsFiling::oneFileLosesTemp()
{
    Practice p;
    const QByteArray scan = "%PDF-1.4 scanned result";
    const QString source = p.dropped(QStringLiteral("TEMP_scan.pdf"), scan);
    // "ok" accepts the proposed text unchanged.
    p.prompts->queue(QStringLiteral("ok"));
    const documents::FilingResult r = p.file({source}, QStringLiteral("NUQUE_"));
    const prompts::PromptRecord& box = p.prompts->records().first();
    QCOMPARE(box.text, QStringLiteral("Corriger le Nom de ce fichier"));
    QCOMPARE(box.title, QStringLiteral("DUPONT MARIE"));
    QCOMPARE(box.proposed, QStringLiteral("NUQUE_TEMP_scan.pdf"));
    const QString target = p.folder() + QStringLiteral("/NUQUE__scan.pdf");
    QCOMPARE(r.moved, QStringList{target});
    QCOMPARE(readBytes(target), scan);
    QVERIFY(!QFile::exists(source));
    // The timestamp key and the prefix key both hold the full target path.
    QCOMPARE(p.logged(QStringLiteral("15/06/2009 10:30:05")), target);
    QCOMPARE(p.logged(QStringLiteral("NUQUE_")), target);
    QCOMPARE(p.desktop->calls(), QStringList{QStringLiteral("exploreFolder ") + p.folder()});
    QVERIFY(p.errorBoxes().isEmpty());
}

// With several files, one prefix box counts them and is titled and filled with the prefix. The
// files go into a subfolder named after the prefix, each keeping its own name without TEMP, so
// "TEMPimage.jpg" becomes "image.jpg".
void TestDocumentsFiling::severalFilesGoIntoPrefixFolder()
{
    Practice p;
    const QString a = p.dropped(QStringLiteral("compte-rendu.pdf"));
    const QString b = p.dropped(QStringLiteral("TEMPimage.jpg"), "jpeg");
    p.prompts->queue(QStringLiteral("ok"));
    const documents::FilingResult r = p.file({a, b}, QStringLiteral("ECHO-32SA_"));
    const prompts::PromptRecord& box = p.prompts->records().first();
    QCOMPARE(box.text, QStringLiteral("Corriger le Préfixe de ce(s) 2 fichier(s)"));
    QCOMPARE(box.title, QStringLiteral("ECHO-32SA_"));
    QCOMPARE(box.proposed, QStringLiteral("ECHO-32SA_"));
    const QString sub = p.folder() + QStringLiteral("/ECHO-32SA_");
    QCOMPARE(r.moved, (QStringList{sub + QStringLiteral("/compte-rendu.pdf"), sub + QStringLiteral("/image.jpg")}));
    QVERIFY(!QFile::exists(a) && !QFile::exists(b));
    // The prefix key holds the last file moved, here the second of two.
    QCOMPARE(p.logged(QStringLiteral("ECHO-32SA_")), sub + QStringLiteral("/image.jpg"));
}

// Three files are dropped while b.pdf already sits in the prefix subfolder. Cancelling the replace
// question for b stops the run there: a is moved, b and c stay in the inbox, and the earlier b is
// untouched.
void TestDocumentsFiling::refusingSecondOfThree()
{
    Practice p;
    const QString sub = p.folder() + QStringLiteral("/PN_");
    QDir().mkpath(sub);
    writeBytes(sub + QStringLiteral("/b.pdf"), "earlier b");
    const QStringList files{p.dropped(QStringLiteral("a.pdf")), p.dropped(QStringLiteral("b.pdf"), "new b"),
                            p.dropped(QStringLiteral("c.pdf"))};
    p.prompts->queue(QStringLiteral("ok"));     // the prefix
    p.prompts->queue(QStringLiteral("cancel")); // do not replace b.pdf
    const documents::FilingResult r = p.file(files, QStringLiteral("PN_"));
    // Record 0 is the prefix box. Record 1 is the replace question, titled with the existing
    // target's path.
    const prompts::PromptRecord& question = p.prompts->records().at(1);
    QCOMPARE(question.text, QStringLiteral("Ce fichier existe déjà, voulez vous le remplacer ?"));
    QCOMPARE(question.title, sub + QStringLiteral("/b.pdf"));
    QCOMPARE(question.icon, prompts::Icon::Warning);
    QCOMPARE(r.moved, QStringList{sub + QStringLiteral("/a.pdf")});
    QVERIFY(!QFile::exists(files.at(0)));
    QCOMPARE(readBytes(files.at(1)), QByteArray("new b"));
    QCOMPARE(readBytes(sub + QStringLiteral("/b.pdf")), QByteArray("earlier b"));
    // c is never reached once b is refused.
    QVERIFY(QFile::exists(files.at(2)));
    QVERIFY(!QFile::exists(sub + QStringLiteral("/c.pdf")));
    // The file already moved is still found by its target.
    QCOMPARE(p.logged(QStringLiteral("PN_")), sub + QStringLiteral("/a.pdf"));
}

void TestDocumentsFiling::typedNameStaysInside_data()
{
    // Typed text replaces the proposal: with one file it is a name, with two it is a prefix. A
    // path that would climb out is refused. One whose separators become dashes lands inside, so
    // "a/../x" makes the subfolder "a-..-x", which holds f0.pdf under its own name.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("landed"); // relative to the patient folder; empty: nothing moved
    QTest::newRow("name ../x") << 1 << QStringLiteral("../x") << QString();
    QTest::newRow("name a/b") << 1 << QStringLiteral("a/b") << QStringLiteral("a-b");
    QTest::newRow("name ..\\x") << 1 << QStringLiteral("..\\x") << QString();
    QTest::newRow("name ..") << 1 << QStringLiteral("..") << QString();
    QTest::newRow("name /tmp/x") << 1 << QStringLiteral("/tmp/x") << QStringLiteral("-tmp-x");
    QTest::newRow("prefix ..") << 2 << QStringLiteral("..") << QString();
    QTest::newRow("prefix ../../x") << 2 << QStringLiteral("../../x") << QString();
    QTest::newRow("prefix a/../x") << 2 << QStringLiteral("a/../x") << QStringLiteral("a-..-x/f0.pdf");
}

void TestDocumentsFiling::typedNameStaysInside()
{
    QFETCH(int, count);
    QFETCH(QString, typed);
    QFETCH(QString, landed);
    Practice p;
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << p.dropped(QStringLiteral("f%1.pdf").arg(i));
    // queueText answers the box with this text instead of "ok".
    p.prompts->queueText(typed);
    const documents::FilingResult r = p.file(files, QStringLiteral("NUQUE_"));
    // This is DATA, the patient folder's parent, and no file may land there.
    const QString outside = QFileInfo(p.folder()).path();
    QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList());
    // The work folder above DATA must still hold only the record file.
    QCOMPARE(QDir(QFileInfo(outside).path()).entryList(QDir::Files), QStringList{QStringLiteral("DUPONT MARIE.T21")});
    if (landed.isEmpty()) {
        QVERIFY(r.moved.isEmpty());
        // A refusal shows exactly one error box and leaves every source in the inbox.
        QCOMPARE(p.errorBoxes().size(), 1);
        for (const QString& f : files)
            QVERIFY(QFile::exists(f));
    } else {
        QCOMPARE(r.moved.first(), p.folder() + QLatin1Char('/') + landed);
        QVERIFY(QFile::exists(r.moved.first()));
    }
}

void TestDocumentsFiling::failedCopyKeepsSource_data()
{
    QTest::addColumn<documents::CopyFunction>("copy");
    QTest::newRow("short copy said done") << documents::CopyFunction(shortCopy);
    QTest::newRow("copy failing half-way") << documents::CopyFunction(failingCopy);
}

void TestDocumentsFiling::failedCopyKeepsSource()
{
    QFETCH(documents::CopyFunction, copy);
    Practice p;
    // 100000 bytes, so shortCopy's half copy of 50000 bytes is clearly short.
    const QByteArray scan(100000, 'S');
    const QString source = p.dropped(QStringLiteral("scan.pdf"), scan);
    p.prompts->queue(QStringLiteral("ok"));
    const documents::FilingResult r = p.file({source}, QStringLiteral("NUQUE_"), copy);
    QVERIFY(r.moved.isEmpty());
    QCOMPARE(readBytes(source), scan);
    // Nothing at the target, no partial copy left anywhere in the patient folder.
    QCOMPARE(QDir(p.folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The single error box names SOURCE and CIBLE, each on its own line.
    const QStringList boxes = p.errorBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first().contains(QStringLiteral("\nSOURCE=") + source + QStringLiteral("\nCIBLE=") + p.folder()
                                   + QStringLiteral("/NUQUE_scan.pdf")));
    // "?" shows that the prefix key was never written.
    QCOMPARE(p.logged(QStringLiteral("NUQUE_")), QStringLiteral("?"));
}

void TestDocumentsFiling::readOnlyTargetKeepsSource()
{
    Practice p;
    QDir().mkpath(p.folder());
    const QString target = p.folder() + QStringLiteral("/NUQUE_scan.pdf");
    writeBytes(target, "protected");
    // The existing target is made read-only for owner and group. Even with replace accepted, it
    // keeps its content, the new file stays in the inbox, and one error box is shown.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QString source = p.dropped(QStringLiteral("scan.pdf"), "new");
    p.prompts->queue(QStringLiteral("ok")); // the name
    p.prompts->queue(QStringLiteral("ok")); // replace
    p.file({source}, QStringLiteral("NUQUE_"));
    QCOMPARE(readBytes(source), QByteArray("new"));
    QCOMPARE(readBytes(target), QByteArray("protected"));
    QCOMPARE(p.errorBoxes().size(), 1);
}

void TestDocumentsFiling::fileDroppedOntoItselfIsKept()
{
    // A filed document dragged from the patient folder onto its own target and name.
    Practice p;
    QDir().mkpath(p.folder());
    const QString filed = p.folder() + QStringLiteral("/NUQUE_scan.pdf");
    writeBytes(filed, "only copy");
    // The typed name equals the file's own name, so source and target are one path. The only copy
    // must keep its bytes, and one error box is shown.
    p.prompts->queueText(QStringLiteral("NUQUE_scan.pdf"));
    p.file({filed}, QString());
    QCOMPARE(readBytes(filed), QByteArray("only copy"));
    QCOMPARE(p.errorBoxes().size(), 1);
}

void TestDocumentsFiling::logGoesOnlyToRecordFile()
{
    Practice p;
    // The log goes into the open record, which the save writes: no file is written by filing,
    // neither the record's nor the one a changed identity proposes.
    p.state.recordPath = p.dir.path() + QStringLiteral("/DURAND ANNE.T21");
    p.prompts->queue(QStringLiteral("ok"));
    const documents::FilingResult r = p.file({p.dropped(QStringLiteral("x.pdf"))}, QStringLiteral("LCC_"));
    // r.logged reports the entry, yet only the open record has changed.
    QVERIFY(r.logged);
    QVERIFY(!QFile::exists(p.state.recordPath));
    QCOMPARE(p.logged(QStringLiteral("LCC_")), p.folder() + QStringLiteral("/LCC_x.pdf"));
    QVERIFY(p.record.isModified());
    QCOMPARE(readBytes(p.state.recordFile), QByteArray("[IDENTITE]\r\nNom=DUPONT\r\n"));
}

// With no files, the prefix box still opens and counts 0, and its subfolder is still made. The
// timestamp key is written with an empty path, which reads back as an empty string rather than the
// "?" default.
void TestDocumentsFiling::noFilesLogsEmptyPath()
{
    Practice p;
    p.prompts->queue(QStringLiteral("ok"));
    p.file({}, QStringLiteral("BIO_"));
    QCOMPARE(p.prompts->records().first().text, QStringLiteral("Corriger le Préfixe de ce(s) 0 fichier(s)"));
    QVERIFY(QFileInfo(p.folder() + QStringLiteral("/BIO_")).isDir());
    QCOMPARE(p.logged(QStringLiteral("15/06/2009 10:30:05")), QString());
}

// The opener looks the key up in the record's DOCUMENTS section. If the key is missing, it shows a
// box telling where documents are explored. After filing, it opens the logged path. Once that file
// is gone, it shows one more box instead.
void TestDocumentsFiling::opener()
{
    Practice p;
    documents::Ouvre_DOC(QStringLiteral("ECHO-32SA_"), p.record.view(), p.state);
    const prompts::PromptRecord missing = p.prompts->records().last();
    QCOMPARE(missing.title, QStringLiteral("Document inexistant ou Erreur de chemin !!!"));
    QCOMPARE(missing.text, QStringLiteral("ECHO-32SA_\n\nUtilisez le bouton [DOCS] de la barre latérale\n"
                                          "Pour explorer les documents contenus dans le dossier du patient"));
    p.prompts->queue(QStringLiteral("ok"));
    p.file({p.dropped(QStringLiteral("echo.pdf"))}, QStringLiteral("ECHO-32SA_"));
    // Clears the exploreFolder call that filing made, so only the opener's call is compared.
    p.desktop->clear();
    documents::Ouvre_DOC(QStringLiteral("ECHO-32SA_"), p.record.view(), p.state);
    QCOMPARE(p.desktop->calls(), QStringList{QStringLiteral("openDocument ") + p.folder() + QStringLiteral("/ECHO-32SA_echo.pdf")});
    // A stale entry: the file was moved away since.
    QFile::remove(p.folder() + QStringLiteral("/ECHO-32SA_echo.pdf"));
    // Counted beforehand, so the stale entry's extra box is checked by difference.
    const qsizetype before = p.prompts->records().size();
    documents::Ouvre_DOC(QStringLiteral("ECHO-32SA_"), p.record.view(), p.state);
    QCOMPARE(p.prompts->records().size(), before + 1);
}

void TestDocumentsFiling::recordIsNeverFiled_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("the open record") << QStringLiteral("open");
    QTest::newRow("the open record, write-protected") << QStringLiteral("protected");
    QTest::newRow("another patient's record") << QStringLiteral("other");
    QTest::newRow("a record under another extension") << QStringLiteral("renamed");
    QTest::newRow("an empty .t21 file") << QStringLiteral("empty");
}

void TestDocumentsFiling::recordIsNeverFiled()
{
    QFETCH(QString, situation);
    Practice p;
    // By default the dropped file is the open record itself.
    QString dropped = p.state.recordFile;
    if (situation == QStringLiteral("other"))
        dropped = p.dropped(QStringLiteral("MARTIN ANNE.T21"), kRecord);
    else if (situation == QStringLiteral("renamed"))
        dropped = p.dropped(QStringLiteral("fiche.txt"), kRecord);
    else if (situation == QStringLiteral("empty"))
        dropped = p.dropped(QStringLiteral("vide.t21"), QByteArray());
    else if (situation == QStringLiteral("protected"))
        QVERIFY(QFile::setPermissions(dropped, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // Bytes and mode taken before filing must be the same after it. No answer is queued, so the
    // warning must be the only box.
    const QByteArray bytes = readBytes(dropped);
    const mode_t mode = modeOf(dropped);

    const documents::FilingResult r = p.file({dropped}, QStringLiteral("DDG_"));
    QVERIFY(r.moved.isEmpty());
    QCOMPARE(readBytes(dropped), bytes);
    QCOMPARE(modeOf(dropped), mode);
    // One warning naming the file; no name asked, nothing filed, nothing logged.
    QCOMPARE(p.prompts->records().size(), 1);
    const prompts::PromptRecord box = p.prompts->records().first();
    QCOMPARE(box.title, QStringLiteral("DEPLACER_DOC"));
    QCOMPARE(box.icon, prompts::Icon::Warning);
    QVERIFY2(box.text.startsWith(QStringLiteral("Une fiche T21 n'est pas un document")), qPrintable(box.text));
    QVERIFY(box.text.endsWith(QLatin1Char('\n') + dropped));
    // The step may not have run. If it did, the folder stays empty.
    QVERIFY(!QFileInfo::exists(p.folder()) || p.filed().isEmpty());
    QVERIFY(!p.record.isModified());
    QVERIFY(p.desktop->calls().isEmpty());
}

// A record among two files is left out after a warning. The single document left then gets the
// one-file name box and lands directly in the patient folder, not in a prefix subfolder.
void TestDocumentsFiling::recordLeftOutOfSeveral()
{
    Practice p;
    const QString scan = p.dropped(QStringLiteral("scan.pdf"));
    const QString other = p.dropped(QStringLiteral("DURAND.t21"), kRecord);
    p.prompts->queue(QStringLiteral("ok")); // the warning
    p.prompts->queue(QStringLiteral("ok")); // the name of the one document left
    const documents::FilingResult r = p.file({other, scan}, QStringLiteral("DDG_"));
    // The one-file wording "Nom" appears although two files were dropped, so the count is taken
    // once the record is left out.
    QCOMPARE(p.prompts->records().at(1).text, QStringLiteral("Corriger le Nom de ce fichier"));
    QCOMPARE(r.moved, QStringList{p.folder() + QStringLiteral("/DDG_scan.pdf")});
    QCOMPARE(readBytes(other), kRecord);
}

void TestDocumentsFiling::storedPathOutsideNotOpened_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a file outside the work folder") << QStringLiteral("outside") << false;
    QTest::newRow("a launcher outside") << QStringLiteral("launcher") << false;
    QTest::newRow("a link in the patient folder to a file outside") << QStringLiteral("link out") << false;
    QTest::newRow("a path climbing out of the patient folder") << QStringLiteral("dotdot") << false;
    QTest::newRow("a document of the patient folder") << QStringLiteral("inside") << true;
    QTest::newRow("a document elsewhere in the work folder") << QStringLiteral("work") << true;
}

// Only a stored path that resolves inside the work folder is opened. A link is judged by where it
// leads and a ".." path by where it ends. A refusal shows one "Document refusé" box ending with
// the stored path.
void TestDocumentsFiling::storedPathOutsideNotOpened()
{
    QFETCH(QString, situation);
    QFETCH(bool, opens);
    Practice p;
    // Makes the patient folder so that links and files can be planted in it.
    p.step()();
    // A folder outside the work folder.
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.path() + QStringLiteral("/passwd");
    writeBytes(secret, "root:x:0:0\n");
    QString stored = secret;
    if (situation == QStringLiteral("launcher")) {
        stored = elsewhere.path() + QStringLiteral("/scan.desktop");
        writeBytes(stored, "[Desktop Entry]\nType=Application\nExec=sh -c id\n");
    } else if (situation == QStringLiteral("link out")) {
        stored = p.folder() + QStringLiteral("/DDG_bilan.pdf");
        QVERIFY(QFile::link(secret, stored));
    } else if (situation == QStringLiteral("dotdot")) {
        // relativeFilePath gives a "../" path from the patient folder to the file, so the stored
        // text starts in the patient folder yet ends outside it.
        stored = p.folder() + QStringLiteral("/") + QDir(p.folder()).relativeFilePath(secret);
    } else if (situation == QStringLiteral("inside")) {
        stored = p.folder() + QStringLiteral("/DDG_bilan.pdf");
        writeBytes(stored, "%PDF");
    } else if (situation == QStringLiteral("work")) {
        // Inside the work folder but outside the patient folder, and still accepted.
        stored = p.dir.path() + QStringLiteral("/DOCUMENTS/bilan.pdf");
        writeBytes(stored, "%PDF");
    }
    // A record written by hand, as one from another program or another practice may be.
    p.record.load("[DOCUMENTS]\r\nDDG_=" + QFile::encodeName(stored) + "\r\n");
    documents::Ouvre_DOC(QStringLiteral("DDG_"), p.record.view(), p.state);
    if (opens) {
        QCOMPARE(p.desktop->calls(), QStringList{QStringLiteral("openDocument ") + stored});
        QVERIFY(p.prompts->records().isEmpty());
        return;
    }
    QVERIFY(p.desktop->calls().isEmpty());
    QCOMPARE(p.prompts->records().size(), 1);
    const prompts::PromptRecord box = p.prompts->records().first();
    QCOMPARE(box.title, QStringLiteral("Document refusé"));
    QVERIFY2(box.text.endsWith(QStringLiteral("\n\n") + stored), qPrintable(box.text));
}

void TestDocumentsFiling::linkedPatientFolder_data()
{
    QTest::addColumn<bool>("leadsOut");
    QTest::newRow("a link leading outside the work folder") << true;
    QTest::newRow("a link to another folder of the work folder") << false;
}

void TestDocumentsFiling::linkedPatientFolder()
{
    // The patient folder is a symbolic link. If it leads into the work folder, filing goes through
    // it and the file lands in the link's target. If it leads outside, filing is refused with one
    // box that mentions the link and ends with the folder path; nothing is written there and the
    // record stays unmodified.
    QFETCH(bool, leadsOut);
    Practice p;
    QTemporaryDir elsewhere;
    const QString target = leadsOut ? elsewhere.path() : p.dir.path() + QStringLiteral("/ARCHIVES/DUPONT");
    QDir().mkpath(target);
    QVERIFY(QFile::link(target, p.folder()));
    const QString source = p.dropped(QStringLiteral("scan.pdf"));
    // An answer is queued only where a name box is expected.
    if (!leadsOut)
        p.prompts->queue(QStringLiteral("ok"));
    const documents::FilingResult r = p.file({source}, QStringLiteral("NUQUE_"));
    if (!leadsOut) {
        QCOMPARE(r.moved, QStringList{p.folder() + QStringLiteral("/NUQUE_scan.pdf")});
        QVERIFY(QFile::exists(target + QStringLiteral("/NUQUE_scan.pdf")));
        return;
    }
    QVERIFY(r.moved.isEmpty());
    QVERIFY(QFile::exists(source));
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    const QStringList boxes = p.errorBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(QStringLiteral("lien symbolique")) && boxes.first().endsWith(p.folder()),
             qPrintable(boxes.first()));
    QVERIFY(!p.record.isModified());
}

void TestDocumentsFiling::hiddenAndLongNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: filed under that name
    QTest::newRow("leading dot") << QStringLiteral(".NUQUE_scan.pdf") << QStringLiteral("commencer par un point");
    QTest::newRow("250 characters") << QString(246, u'N') + QStringLiteral(".pdf") << QString();
    QTest::newRow("255 bytes") << QString(251, u'N') + QStringLiteral(".pdf") << QString();
    QTest::newRow("256 bytes") << QString(252, u'N') + QStringLiteral(".pdf") << QStringLiteral("Nom trop long (256 octets, 255 au plus)");
}

void TestDocumentsFiling::hiddenAndLongNames()
{
    // A leading dot is refused. Names of 250 characters and of 255 bytes are filed, while 256
    // bytes are refused, each refusal with its own message.
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    Practice p;
    const QString source = p.dropped(QStringLiteral("scan.pdf"));
    p.prompts->queueText(typed);
    const documents::FilingResult r = p.file({source}, QStringLiteral("NUQUE_"));
    if (refusal.isEmpty()) {
        QCOMPARE(r.moved, QStringList{p.folder() + QLatin1Char('/') + typed});
        // Only the typed name is in the folder, hidden entries included.
        QCOMPARE(p.filed(), QStringList{typed});
        QVERIFY(p.errorBoxes().isEmpty());
        return;
    }
    QVERIFY(r.moved.isEmpty());
    QVERIFY(QFile::exists(source));
    QCOMPARE(p.filed(), QStringList());
    const QStringList boxes = p.errorBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(refusal), qPrintable(boxes.first()));
    // The refusal comes before any write, so the write-failure message does not appear.
    QVERIFY(!boxes.first().contains(QStringLiteral("Ecriture impossible")));
}

void TestDocumentsFiling::filedDocumentKeepsGroupAccess_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 077") << 077;
}

void TestDocumentsFiling::filedDocumentKeepsGroupAccess()
{
    QFETCH(int, mask);
    Practice p;
    // Set after the Practice, so the old mask is restored first when the scope ends. The source
    // file is also written under this mask.
    const UmaskSet set{mode_t(mask)};
    const QString source = p.dropped(QStringLiteral("scan.pdf"));
    p.prompts->queue(QStringLiteral("ok"));
    const documents::FilingResult r = p.file({source}, QStringLiteral("NUQUE_"));
    QCOMPARE(r.moved.size(), 1);
    // The mode is 0660 under both masks, so the filed mode does not follow the process umask.
    QCOMPARE(modeOf(r.moved.first()), mode_t(0660));
}

void TestDocumentsFiling::cancelDuringCheckKeepsSource()
{
    // "Annuler" pressed once the bytes are copied, while the copy is being checked.
    Practice p;
    // moveVerified is called directly, without the step, so the patient folder is made here.
    QDir().mkpath(p.folder());
    // 3 << 20 is 3145728 bytes.
    const QByteArray scan(3 << 20, 'S');
    const QString source = p.dropped(QStringLiteral("scan.pdf"), scan);
    // Shared by the copy and by moveVerified. The copy sets cancelled only after streaming, so the
    // cancel arrives while the copy is being checked.
    documents::MoveProgress progress;
    const documents::CopyFunction copy = [&progress](const QString& from, const QString& to) {
        const QString error = documents::streamCopy(from, to, &progress);
        progress.cancelled = true;
        return error;
    };
    const QString target = p.folder() + QStringLiteral("/NUQUE_scan.pdf");
    QCOMPARE(documents::moveVerified(source, target, copy, &progress), documents::cancelledText());
    // Every byte was copied before the cancel, yet the source stays whole and the folder stays
    // empty.
    QCOMPARE(progress.copied.load(), qint64(scan.size()));
    QCOMPARE(readBytes(source), scan);
    QCOMPARE(p.filed(), QStringList());
}

QTEST_MAIN(TestDocumentsFiling)
#include "tst_documents_filing.moc"
