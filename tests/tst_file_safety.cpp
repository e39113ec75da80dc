// Files of a shared work folder planted by someone else: symbolic links, FIFOs, folders where a
// file is expected; what a replace keeps of the file it replaces (mode, group, owner, ACL); the
// modes of created files and folders; documents that are never replaced.
#include "core/ListFiles.h"
#include "core/PastedDocument.h"
#include "platform/FileChecks.h"
#include "platform/FileWrites.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/WholeFile.h"
#include "records/PatientFolder.h"
#include "records/RecordFileKind.h"
#include "records/RecordReader.h"
#include "records/StoredRecord.h"

#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

const QByteArray kOutside = "# a file of the user's, outside the work folder\n";

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

mode_t modeOf(const QString& path)
{
    return statOf(path).st_mode & 07777;
}

// Restores the process's umask at the end of a scope.
class UmaskSet {
public:
    explicit UmaskSet(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskSet() { ::umask(m_old); }
    UmaskSet(const UmaskSet&) = delete;
    UmaskSet& operator=(const UmaskSet&) = delete;

private:
    mode_t m_old;
};

// A POSIX access ACL as the kernel stores it: owner rw, user 65534 r, group r, mask r, other -.
QByteArray sampleAcl()
{
    QByteArray acl;
    auto add32 = [&acl](quint32 v) { acl.append(reinterpret_cast<const char*>(&v), 4); };
    auto entry = [&](quint16 tag, quint16 perm, quint32 id) {
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&perm), 2);
        add32(id);
    };
    add32(2); // version
    entry(0x01, 6, quint32(-1)); // owner
    entry(0x02, 4, 65534);       // one named user
    entry(0x04, 4, quint32(-1)); // owning group
    entry(0x10, 4, quint32(-1)); // mask
    entry(0x20, 0, quint32(-1)); // others
    return acl;
}

} // namespace

class TstFileSafety : public QObject {
    Q_OBJECT

private slots:
    void init();
    void writersRefuseLinksAndSpecialFiles_data();
    void writersRefuseLinksAndSpecialFiles();
    void readsNeverWaitOnSpecialFiles();
    void readOnlyLooksAtTheLink();
    void replaceKeepsModeGroupAndOwner();
    void replaceKeepsAcl();
    void replaceBreaksHardLinks();
    void createdFilesAndFoldersArePrivate();
    void pastedDocumentsNeverReplaced();
    void unchangedListLeftAlone();

private:
    QString at(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstFileSafety::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstFileSafety::writersRefuseLinksAndSpecialFiles_data()
{
    QTest::addColumn<QString>("planted"); // what is where the file is expected
    QTest::addColumn<QString>("writer");
    for (const char* planted : {"link", "dangling link", "folder", "fifo"}) {
        for (const char* writer : {"ini", "record", "index", "list", "report"})
            QTest::addRow("%s at a %s file", planted, writer) << planted << writer;
    }
}

// Every writer of the program refuses a link or a special file where its file is expected,
// names the path once, and leaves both the thing planted and a link's target as they were.
void TstFileSafety::writersRefuseLinksAndSpecialFiles()
{
    QFETCH(QString, planted);
    QFETCH(QString, writer);
    const QString outside = at("outside/.bashrc");
    QVERIFY(QDir().mkpath(at("outside")));
    QVERIFY(writeBytes(outside, kOutside));
    QVERIFY(QDir().mkpath(at("work/DATA/DUPONT MARIE 12-03-1980")));
    const QString target = writer == "ini"      ? at("work/historique.ini")
                           : writer == "record" ? at("work/DUPONT MARIE 2009 1G1P.T21")
                           : writer == "index"  ? at("work/DATA/DUPONT MARIE 12-03-1980/_INDEX.INI")
                           : writer == "list"   ? at("work/PRENOMS.TXT")
                                                : at("work/DUPONT.HPM");
    if (planted == "link")
        QVERIFY(QFile::link(outside, target));
    else if (planted == "dangling link")
        QVERIFY(QFile::link(at("outside/absent"), target));
    else if (planted == "folder")
        QVERIFY(QDir().mkdir(target));
    else
        QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
    const struct stat before = statOf(target);

    QString error;
    bool written = true;
    if (writer == "ini") {
        written = api_Profiles::writeIni("$(echo PWNED>>~/pwned)", "Date", "15/09/2009", target);
        error = api_Profiles::lastError();
    } else if (writer == "record") {
        records::StoredRecord r;
        r.nom = "DUPONT";
        written = records::writeRecord(target, r, &error);
    } else if (writer == "index") {
        const auto result = records::runPatientFolderStep(at("work/DATA"), "DUPONT", "MARIE", QDate(1980, 3, 12),
                                                          QDateTime(QDate(2009, 9, 15), QTime(10, 0)));
        written = result.indexWritten;
        error = api_Profiles::lastError();
    } else if (writer == "list") {
        QComboBox list;
        list.addItems({"MARIE", "ANNE"});
        written = listfiles::save(&list, target);
        error = target; // the list's caller names the file
    } else {
        error = wholefile::write(target, "VELMARINE\r\n");
        written = error.isEmpty();
    }
    QVERIFY(!written);
    QVERIFY2(error.contains(target), qPrintable(error));
    // Named once: a reason that names the file is not followed by the file again.
    QVERIFY2(error.count(target) == 1, qPrintable(error));
    QCOMPARE(readBytes(outside), kOutside);
    const struct stat after = statOf(target);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QVERIFY(!QFile::exists(at("outside/absent")));
}

// A FIFO, a device or a folder where a record or list is expected is refused at once: the
// read never waits for a writer that will not come.
void TstFileSafety::readsNeverWaitOnSpecialFiles()
{
    const QString fifo = at("PIPE.T21");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QString error;
    QVERIFY(!filechecks::readRegularFile(fifo, &error));
    QVERIFY2(error.contains(fifo), qPrintable(error));
    QVERIFY(!filechecks::readRegularFile("/dev/zero"));
    QVERIFY(!filechecks::readRegularFile(m_dir->path()));
    QVERIFY(!api_Profiles::findIni("T21", "DOSSIER", fifo));
    QVERIFY(!records::isRecordFile(fifo));
    QCOMPARE(api_Profiles::readIni("T21", "Longueur Crânio-Caudale (mm)", "55", fifo), QString("55"));
    const records::LoadedRecord loaded = records::readRecord(fifo);
    QCOMPARE(loaded.longueurCC, std::nullopt);
    QComboBox list;
    QVERIFY(!listfiles::load(&list, fifo));
    QCOMPARE(list.count(), 0);
}

void TstFileSafety::readOnlyLooksAtTheLink()
{
    const QString file = at("protected.T21");
    QVERIFY(writeBytes(file, "[T21]\r\n"));
    QVERIFY(paths::setReadOnly(file, true));
    const mode_t protectedMode = modeOf(file);
    const QString link = at("LINK.T21");
    QVERIFY(QFile::link(file, link));
    QVERIFY(paths::isReadOnly(file));
    QVERIFY(!paths::isReadOnly(link)); // a link is no protected record: writes refuse it anyway
    QVERIFY(!paths::setReadOnly(link, false));
    QCOMPARE(modeOf(file), protectedMode);
    QVERIFY(paths::isReadOnly(file));
    QVERIFY(!api_Profiles::writeIni("T21", "NOM", "X", link));
    QCOMPARE(readBytes(file), QByteArray("[T21]\r\n"));
}

// A colleague's save on a shared folder leaves the file as the practice set it up: its mode,
// its group and (as root) its owner.
void TstFileSafety::replaceKeepsModeGroupAndOwner()
{
    const QString file = at("historique.ini");
    QVERIFY(writeBytes(file, "[A]\r\nDate=01/01/2009\r\n"));
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
    const gid_t otherGroup = 65534;
    const uid_t otherOwner = ::geteuid() == 0 ? 65534 : ::geteuid();
    if (::chown(QFile::encodeName(file).constData(), otherOwner, otherGroup) != 0)
        QSKIP("this account cannot give the file another group");
    QVERIFY(api_Profiles::writeIni("B", "Date", "15/09/2009", file));
    QVERIFY(wholefile::write(at("report.HPM"), "x").isEmpty());
    const struct stat st = statOf(file);
    QCOMPARE(st.st_gid, otherGroup);
    QCOMPARE(st.st_uid, otherOwner);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(api_Profiles::readIni("B", "Date", "", file), QString("15/09/2009"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"historique.ini", "report.HPM"}));
}

void TstFileSafety::replaceKeepsAcl()
{
    const QString file = at("record.T21");
    QVERIFY(writeBytes(file, "[T21]\r\nNOM=A\r\n"));
    const QByteArray native = QFile::encodeName(file);
    const QByteArray acl = sampleAcl();
    if (::setxattr(native.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
        QSKIP(qPrintable(QStringLiteral("no POSIX ACL on this file system: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))));
    QVERIFY(api_Profiles::writeIni("T21", "NOM", "B", file));
    QByteArray after(256, '\0');
    const ssize_t size = ::getxattr(native.constData(), "system.posix_acl_access", after.data(), size_t(after.size()));
    QVERIFY(size > 0);
    QCOMPARE(after.left(size), acl);
    QCOMPARE(api_Profiles::readIni("T21", "NOM", "", file), QString("B"));
}

// The replace makes a new file under the old name: another name of the old file keeps the old
// content (the README says so).
void TstFileSafety::replaceBreaksHardLinks()
{
    const QString file = at("A.T21");
    QVERIFY(writeBytes(file, "[T21]\r\nNOM=A\r\n"));
    QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(at("other name")).constData()) == 0);
    QVERIFY(api_Profiles::writeIni("T21", "NOM", "B", file));
    QCOMPARE(readBytes(at("other name")), QByteArray("[T21]\r\nNOM=A\r\n"));
    QCOMPARE(readBytes(file), QByteArray("[T21]\r\nNOM=B\r\n"));
}

// Whatever the umask, what the program creates is kept from other accounts; its group keeps
// access.
void TstFileSafety::createdFilesAndFoldersArePrivate()
{
    const UmaskSet openToAll(0);
    QVERIFY(api_Profiles::writeIni("S", "k", "v", at("new.ini")));
    QVERIFY(wholefile::write(at("new.HPM"), "x").isEmpty());
    QVERIFY(filewrites::createNew(at("new.TXT"), "x").isEmpty());
    for (const char* name : {"new.ini", "new.HPM", "new.TXT"})
        QCOMPARE(modeOf(at(name)), mode_t(0660));
    QVERIFY(filewrites::makePath(at("work/DATA")));
    QCOMPARE(modeOf(at("work")), mode_t(0770));
    QCOMPARE(modeOf(at("work/DATA")), mode_t(0770));
    const auto result = records::runPatientFolderStep(at("work/DATA"), "DUPONT", "MARIE", QDate(1980, 3, 12),
                                                      QDateTime(QDate(2009, 9, 15), QTime(10, 0)));
    QVERIFY(result.error.isEmpty());
    QCOMPARE(modeOf(result.folder), mode_t(0770));
    QCOMPARE(modeOf(result.folder + "/_INDEX.INI"), mode_t(0660));
}

void TstFileSafety::pastedDocumentsNeverReplaced()
{
    // Leading zeros keep 01:23:45 and 12:03:45 apart.
    QCOMPARE(pasteddoc::proposedName(QDateTime(QDate(2009, 8, 3), QTime(1, 23, 45))), QString("DOC__2009-08-03_012345.TXT"));
    QCOMPARE(pasteddoc::proposedName(QDateTime(QDate(2009, 8, 3), QTime(12, 3, 45))), QString("DOC__2009-08-03_120345.TXT"));
    QCOMPARE(pasteddoc::numberedName("DOC.TXT", 3), QString("DOC_3.TXT"));
    const QString name = "DOC__2009-08-03_094512.TXT";
    QVERIFY(writeBytes(at("doc__2009-08-03_094512.txt"), "first"));
    QVERIFY(QFile::link(at("absent"), at("DOC__2009-08-03_094512_2.TXT")));
    const pasteddoc::Written third = pasteddoc::writeNew(m_dir->path(), name, "third");
    QCOMPARE(third.path, at("DOC__2009-08-03_094512_3.TXT"));
    QCOMPARE(readBytes(at("doc__2009-08-03_094512.txt")), QByteArray("first"));
    QCOMPARE(readBytes(third.path), QByteArray("third"));
    bool exists = false;
    QVERIFY(!filewrites::createNew(third.path, "again", &exists).isEmpty());
    QVERIFY(exists);
    QCOMPARE(readBytes(third.path), QByteArray("third"));
}

// A list file that already holds the list is not replaced (no new file, no flush at every close);
// a changed list is, and a read-only file is still refused even when it holds the same lines.
void TstFileSafety::unchangedListLeftAlone()
{
    const QString file = at("PRENOMS.TXT");
    QComboBox list;
    list.addItems({"ANNE", "MARIE"});
    QVERIFY(listfiles::save(&list, file));
    const struct stat first = statOf(file);
    QVERIFY(listfiles::save(&list, file));
    QCOMPARE(statOf(file).st_ino, first.st_ino);

    list.addItem("ZOE");
    QVERIFY(listfiles::save(&list, file));
    QCOMPARE(readBytes(file), QByteArray("ANNE\r\nMARIE\r\nZOE\r\n"));
    QVERIFY(statOf(file).st_ino != first.st_ino);

    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0444) == 0);
    QVERIFY(!listfiles::save(&list, file));
}

QTEST_MAIN(TstFileSafety)
#include "tst_file_safety.moc"
