// Per-user settings: file location, absent and empty values, keys in any case, removal, purge.
#include "platform/Settings.h"

#include "TestSupport.h"

#include <QDir>
#include <QTest>

using testsupport::readBytes;
using testsupport::writeBytes;

// Each test gets a new sandbox from init, and cleanup destroys it, so a settings file written by
// one test is never seen by the next.
class TstSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filePathFollowsEnvironment();
    void readAbsentGivesDefault();
    void writeCreatesFileAndFolder();
    void keysWithoutRegardToCase_data();
    void keysWithoutRegardToCase();
    void storedEmptyValueIsEmpty();
    void removeKey();
    void deleteSectionKeepsOtherSections();
    void corruptFileDoesNotCrash();

private:
    // Held by pointer so cleanup can destroy the sandbox and init can make a fresh one for every
    // test function and every data row.
    std::unique_ptr<testsupport::Sandbox> m_sandbox;
};

void TstSettings::init()
{
    m_sandbox = std::make_unique<testsupport::Sandbox>();
}

void TstSettings::cleanup()
{
    m_sandbox.reset();
}

void TstSettings::filePathFollowsEnvironment()
{
    // While the sandbox sets XDG_CONFIG_HOME, the path lies under it. Once that variable is unset,
    // the same relative path is built under HOME/.config instead.
    QCOMPARE(ApiRegKey::filePath(), m_sandbox->configHome() + "/CORVANE/VELMARINE.ini");
    // HOME is saved so it can be put back after it has been pointed at the sandbox root.
    const QByteArray home = qgetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", m_sandbox->root().toUtf8());
    QCOMPARE(ApiRegKey::filePath(), m_sandbox->root() + "/.config/CORVANE/VELMARINE.ini");
    qputenv("HOME", home);
}

void TstSettings::readAbsentGivesDefault()
{
    // An absent key returns the given default, or an empty QString when no default is given.
    QCOMPARE(ApiRegKey::read("StartUp_MODE", "Vrai"), QStringLiteral("Vrai"));
    QCOMPARE(ApiRegKey::read("MEDECIN_NOM"), QString());
    // Writing another key makes the file and section exist, so the next read shows that a missing
    // key still yields the default in an existing file.
    QVERIFY(ApiRegKey::write("FIRST", "01/02/2009 10:00:00"));
    QCOMPARE(ApiRegKey::read("MEDECIN_NOM", "DR X."), QStringLiteral("DR X."));
}

void TstSettings::writeCreatesFileAndFolder()
{
    QVERIFY(ApiRegKey::write("MEDECIN_NOM", QString::fromUtf8("Dr Hélène MARTIN")));
    QVERIFY(ApiRegKey::write("DOSSIER_TRAVAIL", "/home/medecin/Velmarine"));
    // Keys stay in the order written, and each line ends in CRLF under one section header.
    // Accented letters are stored as single bytes (é as 0xE9), not as UTF-8, and are decoded back
    // on reading.
    QCOMPARE(readBytes(ApiRegKey::filePath()),
             QByteArray("[VELMARINE]\r\nMEDECIN_NOM=Dr H\xE9l\xE8ne MARTIN\r\nDOSSIER_TRAVAIL=/home/medecin/Velmarine\r\n"));
    QCOMPARE(ApiRegKey::read("MEDECIN_NOM"), QString::fromUtf8("Dr Hélène MARTIN"));
}

void TstSettings::keysWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("asked");
    // Each row writes under one spelling and reads under another that differs only in letter case.
    QTest::newRow("work folder copy") << "Dossier de Travail" << "Dossier de travail";
    QTest::newRow("capitals") << "StartUp_MODE" << "STARTUP_MODE";
    QTest::newRow("lower case") << "MEDECIN_ADR" << "medecin_adr";
}

void TstSettings::keysWithoutRegardToCase()
{
    QFETCH(QString, written);
    QFETCH(QString, asked);
    QVERIFY(ApiRegKey::write(written, "1"));
    QCOMPARE(ApiRegKey::read(asked), QStringLiteral("1"));
    // Writing under another spelling replaces the same key.
    QVERIFY(ApiRegKey::write(asked, "2"));
    QCOMPARE(ApiRegKey::read(written), QStringLiteral("2"));
    // The file holds a single line, still under the first spelling, so the second write changed
    // the value in place instead of adding a key. toLatin1 is exact because every row is ASCII.
    QCOMPARE(readBytes(ApiRegKey::filePath()), "[VELMARINE]\r\n" + written.toLatin1() + "=2\r\n");
}

void TstSettings::storedEmptyValueIsEmpty()
{
    QVERIFY(ApiRegKey::write("SMTP", ""));
    // A stored empty value comes back empty and is not replaced by the default: empty and absent
    // are distinct.
    QCOMPARE(ApiRegKey::read("SMTP", "smtp.example"), QString());
}

void TstSettings::removeKey()
{
    QVERIFY(ApiRegKey::write("DOSSIER_TRAVAIL", "/w"));
    // These are two distinct keys: case is ignored, but spaces and underscores are not.
    QVERIFY(ApiRegKey::write("Dossier de Travail", "/w"));
    // Only DOSSIER_TRAVAIL matches, ignoring case; the key spelled with spaces keeps its value.
    QVERIFY(ApiRegKey::remove("dossier_travail"));
    QCOMPARE(ApiRegKey::read("DOSSIER_TRAVAIL", "none"), QStringLiteral("none"));
    QCOMPARE(ApiRegKey::read("Dossier de travail"), QStringLiteral("/w"));
    // Removing a key that is not there still reports success.
    QVERIFY(ApiRegKey::remove("absent"));
}

void TstSettings::deleteSectionKeepsOtherSections()
{
    // The program's section sits between two foreign sections. Deleting it must leave the other
    // sections, their order and their bytes as they were.
    QVERIFY(writeBytes(ApiRegKey::filePath(), "[AUTRE]\r\nA=1\r\n[VELMARINE]\r\nMEDECIN_NOM=X\r\nURL=u\r\n[FIN]\r\nB=2\r\n"));
    QVERIFY(ApiRegKey::deleteSection());
    QCOMPARE(ApiRegKey::read("MEDECIN_NOM", "absent"), QStringLiteral("absent"));
    QCOMPARE(readBytes(ApiRegKey::filePath()), QByteArray("[AUTRE]\r\nA=1\r\n[FIN]\r\nB=2\r\n"));
    // A purge without settings is not a failure.
    QVERIFY(QFile::remove(ApiRegKey::filePath()));
    // With no file at all there is nothing to delete, and deleteSection still returns true.
    QVERIFY(ApiRegKey::deleteSection());
}

void TstSettings::corruptFileDoesNotCrash()
{
    QByteArray garbage;
    // The multiplier is odd, so every 256 consecutive values of i give each byte value once: the
    // file holds NUL, CR, LF, '[' and '=' bytes in a fixed order.
    for (int i = 0; i < 70000; ++i)
        garbage += char((i * 7919) % 256);
    QVERIFY(writeBytes(ApiRegKey::filePath(), garbage));
    // Unreadable content yields no key, so the default comes back.
    QCOMPARE(ApiRegKey::read("MEDECIN_NOM", "def"), QStringLiteral("def"));
    // A write over such a file still succeeds and is read back, and deleteSection then succeeds on
    // the same file.
    QVERIFY(ApiRegKey::write("MEDECIN_NOM", "X"));
    QCOMPARE(ApiRegKey::read("MEDECIN_NOM", "def"), QStringLiteral("X"));
    QVERIFY(ApiRegKey::deleteSection());
}

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
