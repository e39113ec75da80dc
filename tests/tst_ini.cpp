// INI read and write: lookup rules, byte-exact edits, Windows-1252, NUL markers, protection,
// atomic replacement, concurrent writers and large or damaged files.
#include "platform/Ini.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QStringDecoder>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <limits>
#include <csignal>
#include <sys/stat.h>

using namespace api_Profiles;

// Registers IniValue so that QList<IniValue> can be used as a QTest data column.
Q_DECLARE_METATYPE(api_Profiles::IniValue)
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// Expected-result marker in the tables for the 255-NUL "no value" text.
const QString kNul = QStringLiteral("<NUL>");

// A literal with its NUL bytes.
template <std::size_t N>
QByteArray bytesOf(const char (&literal)[N])
{
    // N - 1 drops the terminating NUL that the literal adds but keeps any NULs inside it, whereas
    // building from a plain char pointer would stop at the first one.
    return QByteArray(literal, N - 1);
}

// Keeps only the permission bits; st is zero-initialized, so a failed stat gives 0.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Comparing inodes tells whether a write left the file alone or renamed a new file over it.
ino_t inodeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

// Builds count sections named SECTION_0 to SECTION_(count-1), each holding a NOM line, a date line
// and a blank line, all ending in CR LF.
QByteArray manySections(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "[SECTION_" + QByteArray::number(i) + "]\r\nNOM=Valeur " + QByteArray::number(i)
            + "\r\nDate de Naissance=01/02/1980\r\n\r\n";
    return bytes;
}

} // namespace

class TstIni : public QObject {
    Q_OBJECT

private slots:
    void init();

    void read_data();
    void read();
    void readMissingFileGivesDefault();
    void readNulTextContract();
    void readLongValuesWhole();

    void write_data();
    void write();
    void roundTrip_data();
    void roundTrip();
    void everyByteReadsAsTheSystemConverterAndBack();
    void writeUnchangedValueLeavesFileAlone();
    void manyValuesAsOneByOne_data();
    void manyValuesAsOneByOne();
    void refusesNamesThatChangeStructure_data();
    void refusesNamesThatChangeStructure();

    void deleteKey_data();
    void deleteKey();
    void deleteSection_data();
    void deleteSection();
    void deleteOnMissingFileCreatesNothing();

    void refusesReadOnlyFile();
    void keepsPermissionsAndReplacesAtomically();
    void failedWriteReturnsFalse();
    void resolvesFileNameCase();

    void concurrentWritersKeepEveryKey();
    void waitsForAnotherWritersLock();
    void takesOverStaleLock();

    void damagedFilesDoNotCrash_data();
    void damagedFilesDoNotCrash();
    void largeFileReadsAndWrites();

private:
    // Gives a path inside the current row's temporary folder; the default name is test.ini.
    QString file(const QString& name = QStringLiteral("test.ini")) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before every test function and every data row, so each starts with a new empty folder;
// resetting the pointer deletes the previous folder.
void TstIni::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstIni::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");

    const QByteArray basic = "[IDENTITE]\r\nNom=DUPONT\r\nDate de Naissance=01/02/1980\r\n";
    QTest::newRow("plain value") << basic << "IDENTITE" << "Nom" << "x" << "DUPONT";
    QTest::newRow("names without regard to case")
        << basic << "identite" << "DATE DE NAISSANCE" << "" << "01/02/1980";
    QTest::newRow("missing key gives default") << basic << "IDENTITE" << "Prenom" << "0" << "0";
    QTest::newRow("missing section gives default") << basic << "DOSSIER" << "Nom" << "0" << "0";
    // A missing key with an empty default gives nulText(), the 255-NUL text, rather than an empty
    // string.
    QTest::newRow("missing key, empty default") << basic << "IDENTITE" << "Prenom" << "" << kNul;
    // A present key whose value is empty or blank also gives nulText(), not the default "def".
    QTest::newRow("empty value") << QByteArray("[S]\r\nk=\r\n") << "S" << "k" << "def" << kNul;
    QTest::newRow("blank value") << QByteArray("[S]\r\nk=   \r\n") << "S" << "k" << "def" << kNul;
    // Blanks and tabs are trimmed around section names, keys and values, and the names asked for
    // are trimmed the same way: " S" finds [ S ] and "key " finds the key.
    QTest::newRow("blanks around names and values")
        << QByteArray("  [ S ]  \r\n\t key \t=  a b  \r\n") << " S" << "key " << "" << "a b";
    QTest::newRow("double quotes removed") << QByteArray("[S]\r\nk= \"a b\" \r\n") << "S" << "k" << "" << "a b";
    QTest::newRow("single quotes removed") << QByteArray("[S]\r\nk='a b'\r\n") << "S" << "k" << "" << "a b";
    // Only the outermost matching pair of quotes is removed: ""a"" reads as "a".
    QTest::newRow("only one pair removed") << QByteArray("[S]\r\nk=\"\"a\"\"\r\n") << "S" << "k" << "" << "\"a\"";
    QTest::newRow("unmatched quotes kept") << QByteArray("[S]\r\nk=\"a'\r\n") << "S" << "k" << "" << "\"a'";
    QTest::newRow("lone quote kept") << QByteArray("[S]\r\nk=\"\r\n") << "S" << "k" << "" << "\"";
    QTest::newRow("empty quotes read as empty") << QByteArray("[S]\r\nk=\"\"\r\n") << "S" << "k" << "d" << kNul;
    // A line starting with a semicolon, even after blanks, is a comment, so ";k" is never found as
    // a key.
    QTest::newRow("comment line is no key")
        << QByteArray("[S]\r\n  ;k=1\r\n") << "S" << ";k" << "none" << "none";
    QTest::newRow("key after comment") << QByteArray("[S]\r\n;k=1\r\nk=2\r\n") << "S" << "k" << "" << "2";
    QTest::newRow("semicolon inside a value kept") << QByteArray("[S]\r\nk=a ; b\r\n") << "S" << "k" << "" << "a ; b";
    QTest::newRow("equals sign inside a value") << QByteArray("[S]\r\nk=a=b\r\n") << "S" << "k" << "" << "a=b";
    // Only the first section matching the name is searched; the later [s] matches without regard
    // to case but is ignored, so b is not found.
    QTest::newRow("first matching section only")
        << QByteArray("[S]\r\na=1\r\n[T]\r\n[s]\r\nb=2\r\n") << "S" << "b" << "none" << "none";
    QTest::newRow("first matching key wins") << QByteArray("[S]\r\nk=1\r\nK=2\r\n") << "S" << "k" << "" << "1";
    QTest::newRow("key of the next section not found")
        << QByteArray("[A]\r\n[B]\r\nx=1\r\n") << "A" << "x" << "none" << "none";
    // Keys placed before any section header belong to no section.
    QTest::newRow("key before any section belongs to none")
        << QByteArray("x=1\r\n[A]\r\n") << "A" << "x" << "none" << "none";
    QTest::newRow("empty section name") << QByteArray("[]\r\nk=1\r\n") << "" << "k" << "" << "1";
    QTest::newRow("empty key name") << QByteArray("[S]\r\n=3\r\n") << "S" << "" << "" << "3";
    QTest::newRow("LF line ends") << QByteArray("[S]\nk=1\nj=2\n") << "S" << "j" << "" << "2";
    QTest::newRow("CR line ends") << QByteArray("[S]\rk=1\rj=2\r") << "S" << "j" << "" << "2";
    QTest::newRow("last line without line end") << QByteArray("[S]\r\nk=last") << "S" << "k" << "" << "last";
    QTest::newRow("text after section header ignored")
        << QByteArray("[S] ; note\r\nk=1\r\n") << "S" << "k" << "" << "1";
    QTest::newRow("header without bracket is no section")
        << QByteArray("[S\r\nk=1\r\n") << "S" << "k" << "none" << "none";
    QTest::newRow("odd lines skipped") << QByteArray("[S]\r\nnothing here\r\nk=1\r\n") << "S" << "k" << "" << "1";
    // The bytes E9, 80 and 9C read as é, € and œ.
    QTest::newRow("windows-1252 bytes")
        << QByteArray("[S]\r\nk=\xE9t\xE9 \x80 \x9C\r\n") << "S" << "k" << "" << QString::fromUtf8("été € œ");
    // Case folding also covers accented letters: the É stored as byte C9 matches é.
    QTest::newRow("accented names without regard to case")
        << QByteArray("[\xC9T\xC9]\r\nCL\xC9=1\r\n") << QString::fromUtf8("été") << QString::fromUtf8("clé") << "" << "1";
    // UTF-8 byte-order mark bytes before the first header do not stop the header from being
    // recognized.
    QTest::newRow("byte-order mark before first section")
        << QByteArray("\xEF\xBB\xBF[S]\r\nk=1\r\n") << "S" << "k" << "" << "1";
    QTest::newRow("NUL byte ends a value") << bytesOf("[S]\r\nk=ab\0cd\r\n") << "S" << "k" << "" << "ab";
    // With an empty file, a default of 255 NULs comes back as nulText().
    QTest::newRow("default cut at its NUL") << QByteArray() << "S" << "k" << QString(nulText()) << kNul;
}

void TstIni::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);
    QVERIFY(writeBytes(file(), content));
    const QString result = readIni(section, key, defaultValue, file());
    // The kNul marker is turned into nulText() here because the table rows give the expected text
    // as a plain string.
    QCOMPARE(result, expected == kNul ? nulText() : expected);
}

void TstIni::readMissingFileGivesDefault()
{
    QCOMPARE(readIni("S", "k", "0", file("absent.ini")), QStringLiteral("0"));
    QCOMPARE(readIni("S", "k", "", file("absent.ini")), nulText());
    QCOMPARE(readIni("S", "k", "0", QString()), QStringLiteral("0"));
    // A folder given as the file name is read as a missing file.
    QCOMPARE(readIni("S", "k", "0", m_dir->path()), QStringLiteral("0")); // a folder
    QVERIFY(!findIni("S", "k", file("absent.ini")).has_value());
}

void TstIni::readNulTextContract()
{
    // nulText() is exactly 255 NUL characters; isNul() also holds for a null QString, and
    // stripNul() cuts at the first NUL.
    QCOMPARE(nulText().size(), 255);
    QVERIFY(std::all_of(nulText().begin(), nulText().end(), [](QChar c) { return c.unicode() == 0; }));
    QVERIFY(isNul(nulText()));
    QVERIFY(isNul(QString()));
    QVERIFY(!isNul(QStringLiteral("a")));
    QCOMPARE(stripNul(nulText()), QString());
    QCOMPARE(stripNul(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral("ab"));

    // A stored empty value is told apart from an absent key by findIni.
    QVERIFY(writeBytes(file(), "[S]\r\nk=\r\n"));
    // findIni tells a stored empty value, an optional holding an empty string, apart from an
    // absent key, an empty optional.
    QCOMPARE(findIni("S", "k", file()), std::optional<QString>(QString()));
    QVERIFY(!findIni("S", "j", file()).has_value());
}

void TstIni::readLongValuesWhole()
{
    const QString value(300, u'x');
    // A 300-character value and a 400-character default both come back whole, without being cut to
    // a fixed length.
    QVERIFY(writeIni("S", "k", value, file()));
    QCOMPARE(readIni("S", "k", "", file()), value);
    const QString longDefault(400, u'd');
    QCOMPARE(readIni("S", "absent", longDefault, file()), longDefault);
}

void TstIni::write_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // A new file gets the section header and key line, each ending in CR LF.
    QTest::newRow("creates the file") << false << QByteArray() << "S" << "k" << "v" << QByteArray("[S]\r\nk=v\r\n");
    QTest::newRow("empty file") << true << QByteArray() << "S" << "k" << "v" << QByteArray("[S]\r\nk=v\r\n");
    QTest::newRow("new section at the end, no blank line")
        << true << QByteArray("[A]\r\nx=1\r\n") << "S" << "k" << "v" << QByteArray("[A]\r\nx=1\r\n[S]\r\nk=v\r\n");
    // A last line lacking a line end gets a CR LF before the new section is appended.
    QTest::newRow("new section after a last line without line end")
        << true << QByteArray("[A]\r\nx=1") << "S" << "k" << "v" << QByteArray("[A]\r\nx=1\r\n[S]\r\nk=v\r\n");
    QTest::newRow("new section after trailing blank and comment")
        << true << QByteArray("[A]\r\n\r\n;end\n") << "S" << "k" << "v" << QByteArray("[A]\r\n\r\n;end\n[S]\r\nk=v\r\n");
    // Replacing keeps the stored key spelling and its leading blanks, drops the blanks around the
    // equals sign and the old value, and leaves other lines untouched.
    QTest::newRow("replaced in place, stored spelling kept")
        << true << QByteArray("[Sec]\r\n  MyKey = old \r\nOther=1\r\n") << "SEC" << "mykey" << "new"
        << QByteArray("[Sec]\r\n  MyKey=new\r\nOther=1\r\n");
    // Only the rewritten line takes CR LF; the other lines keep their LF.
    QTest::newRow("replace keeps other line ends")
        << true << QByteArray("[S]\nk=1\nj=2\n") << "S" << "k" << "3" << QByteArray("[S]\nk=3\r\nj=2\n");
    QTest::newRow("replace of a last line without line end")
        << true << QByteArray("[S]\r\nk=1") << "S" << "k" << "2" << QByteArray("[S]\r\nk=2\r\n");
    // A new key goes right after the section's last key line, ahead of any trailing blank and
    // comment lines.
    QTest::newRow("new key after the last key, before blank and comment lines")
        << true << QByteArray("[S]\r\na=1\r\n\r\n;note\r\n[T]\r\nb=1\r\n") << "s" << "b" << "2"
        << QByteArray("[S]\r\na=1\r\nb=2\r\n\r\n;note\r\n[T]\r\nb=1\r\n");
    // In a section without keys the new key goes right after the header.
    QTest::newRow("new key in a section without keys")
        << true << QByteArray("[S]\r\n\r\n[T]\r\n") << "S" << "b" << "2" << QByteArray("[S]\r\nb=2\r\n\r\n[T]\r\n");
    QTest::newRow("new key in a last section without line end")
        << true << QByteArray("[S]\r\na=1") << "S" << "b" << "2" << QByteArray("[S]\r\na=1\r\nb=2\r\n");
    QTest::newRow("new key under a header without line end")
        << true << QByteArray("[S]") << "S" << "b" << "2" << QByteArray("[S]\r\nb=2\r\n");
    // Only the first of several sections sharing a name is written to.
    QTest::newRow("first of duplicate sections")
        << true << QByteArray("[S]\r\na=1\r\n[S]\r\nk=1\r\n") << "S" << "k" << "2"
        << QByteArray("[S]\r\na=1\r\nk=2\r\n[S]\r\nk=1\r\n");
    QTest::newRow("comments, blank and odd lines kept byte for byte")
        << true << QByteArray("junk\r\n\r\n[S]\r\n; c\rodd line\nk=1\n\n  \t\r\n") << "S" << "k" << "2"
        << QByteArray("junk\r\n\r\n[S]\r\n; c\rodd line\nk=2\r\n\n  \t\r\n");
    // A commented key is not matched; the section has no keys, so the new key goes right after its
    // header.
    QTest::newRow("commented key is not replaced")
        << true << QByteArray("[S]\r\n;k=1\r\n") << "S" << "k" << "2" << QByteArray("[S]\r\nk=2\r\n;k=1\r\n");
    QTest::newRow("empty value") << false << QByteArray() << "S" << "k" << "" << QByteArray("[S]\r\nk=\r\n");
    QTest::newRow("NUL text writes an empty value")
        << false << QByteArray() << "S" << "k" << QString(nulText()) << QByteArray("[S]\r\nk=\r\n");
    QTest::newRow("value written up to its NUL")
        << false << QByteArray() << "S" << "k" << QString(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"))
        << QByteArray("[S]\r\nk=ab\r\n");
    // A CR LF pair becomes two blanks, and a lone CR or LF becomes one: "a\r\nb" gives "a  b".
    QTest::newRow("line breaks become blanks")
        << false << QByteArray() << "S" << "k" << "a\r\nb\rc\nd" << QByteArray("[S]\r\nk=a  b c d\r\n");
    // Characters outside Windows-1252 are written as '?', one for 中 and one for the emoji, even
    // though the emoji takes two UTF-16 units.
    QTest::newRow("windows-1252 encoding")
        << false << QByteArray() << QString::fromUtf8("Sé") << QString::fromUtf8("clé")
        << QString::fromUtf8("été € œ 中 \U0001F600") << QByteArray("[S\xE9]\r\ncl\xE9=\xE9t\xE9 \x80 \x9C ? ?\r\n");
    // A trailing blank makes the writer quote the whole value, so reading, which trims, gives the
    // blank back.
    QTest::newRow("value with a blank at its end quoted")
        << false << QByteArray() << "S" << "CODE" << "2009 1G1P " << QByteArray("[S]\r\nCODE=\"2009 1G1P \"\r\n");
    // A value already wrapped in quotes gets another pair, so reading strips only the outer pair
    // and returns "abc" with its quotes.
    QTest::newRow("quoted value protected")
        << false << QByteArray() << "S" << "k" << "\"abc\"" << QByteArray("[S]\r\nk=\"\"abc\"\"\r\n");
    // Ł is written as ?, so the name matches the existing [?] section and the key is replaced in
    // place.
    QTest::newRow("name outside windows-1252 replaced in place")
        << true << QByteArray("[?]\r\nk=1\r\n") << QString::fromUtf8("Ł") << "k" << "2" << QByteArray("[?]\r\nk=2\r\n");
    // A line break in a key name becomes a blank, so "a\nb" matches the stored key "a b".
    QTest::newRow("line break in a key name")
        << true << QByteArray("[S]\r\na b=1\r\n") << "S" << "a\nb" << "2" << QByteArray("[S]\r\na b=2\r\n");
    QTest::newRow("empty names") << false << QByteArray() << "" << "" << "3" << QByteArray("[]\r\n=3\r\n");
}

void TstIni::write()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    if (exists)
        QVERIFY(writeBytes(file(), before));
    QVERIFY(writeIni(section, key, value, file()));
    QCOMPARE(readBytes(file()), after);
}

void TstIni::roundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("accents") << QString::fromUtf8("Hélène Noël") << QString::fromUtf8("Hélène Noël");
    QTest::newRow("euro") << QString::fromUtf8("€ 12,50") << QString::fromUtf8("€ 12,50");
    // Ł and ź become ?, while ó, which Windows-1252 holds, survives.
    QTest::newRow("outside windows-1252") << QString::fromUtf8("Łódź") << QString::fromUtf8("?ód?");
    QTest::newRow("double-quoted") << "\"abc\"" << "\"abc\"";
    QTest::newRow("single-quoted with blanks") << " 'a b' " << " 'a b' ";
    QTest::newRow("inner quotes") << "a \"b\" c" << "a \"b\" c";
    QTest::newRow("trailing blank") << "2009 1G1P " << "2009 1G1P ";
    // Leading blanks and blank-only values also survive the round trip, even though reading trims
    // blanks.
    QTest::newRow("leading blank") << " MARIE" << " MARIE";
    QTest::newRow("blanks only") << "   " << "   ";
    QTest::newRow("path") << "/home/médecin/Dossiers patients/DUPONT.t21" << "/home/médecin/Dossiers patients/DUPONT.t21";
}

void TstIni::roundTrip()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QVERIFY(writeIni("S", "k", value, file()));
    QCOMPARE(readIni("S", "k", "", file()), expected);
}

void TstIni::everyByteReadsAsTheSystemConverterAndBack()
{
    // The system's converter is the reference where it defines the byte; the five bytes the set
    // leaves undefined read as the C1 control of the same number.
    QStringDecoder decoder("windows-1252", QStringDecoder::Flag::Stateless);
    QVERIFY(decoder.isValid());
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString reference = decoder.decode(byte);
        // These five are the bytes that the Windows-1252 code page leaves undefined.
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        const QString expected = undefined ? QString(QChar(char16_t(b))) : reference;
        QCOMPARE(expected.size(), 1);
        QCOMPARE(fromWindows1252(byte), expected);
        // Writing each expected character gives back its byte, so the mapping is one to one over
        // all 256 bytes.
        QCOMPARE(toWindows1252(expected), byte);
    }
}

void TstIni::writeUnchangedValueLeavesFileAlone()
{
    QVERIFY(writeIni("S", "k", "1", file()));
    const ino_t before = inodeOf(file());
    // The same value under the key spelled in another case leaves the file untouched (same inode);
    // a different value replaces the file (new inode).
    QVERIFY(writeIni("S", "K", "1", file()));
    QCOMPARE(inodeOf(file()), before);
    QVERIFY(writeIni("S", "k", "2", file()));
    QVERIFY(inodeOf(file()) != before);
}

void TstIni::manyValuesAsOneByOne_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QList<IniValue>>("values");
    // The sample holds junk before the first section, a section with LF line ends, a duplicate
    // [A], and a last header without a line end.
    const QByteArray sample = "junk\r\n[A]\r\nx=1\r\n\r\n;note\r\n[B]\nk=1\ny=2\n[A]\r\nx=9\r\n[C]";
    QTest::newRow("empty file") << QByteArray() << QList<IniValue>{{"S", "a", "1"}, {"T", "b", "2"}, {"S", "c", "3"}};
    QTest::newRow("replaced, added, new sections")
        << sample
        << QList<IniValue>{{"a", "X", "2"}, {"B", "new", "n"}, {"D", "d", "1"}, {"C", "c", "c"}, {"b", "K", "3"},
                           {"A", "z", "z"}, {"D", "e", "2"}};
    QTest::newRow("same key written twice") << sample
                                            << QList<IniValue>{{"A", "x", "5"}, {"A", "x", "6"}, {"A", "n", "1"},
                                                               {"A", "N", "2"}, {"E", "e", "1"}, {"E", "e", "2"}};
    QTest::newRow("written back to what it was") << sample << QList<IniValue>{{"A", "x", "7"}, {"A", "x", "1"}};
    QTest::newRow("last line without line end")
        << QByteArray("[S]\r\na=1") << QList<IniValue>{{"S", "b", "2"}, {"S", "a", "3"}, {"T", "t", "1"}};
    QTest::newRow("header without line end") << QByteArray("[S]") << QList<IniValue>{{"S", "b", "2"}, {"S", "c", "3"}};
    QTest::newRow("accented keys in other cases, one spelling then another")
        << QByteArray("[\xC9T\xC9]\r\nCL\xC9=1\r\ncl\xE9s=2\r\n")
        << QList<IniValue>{{QString::fromUtf8("été"), QString::fromUtf8("clé"), "3"},
                           {QString::fromUtf8("ÉTÉ"), QString::fromUtf8("CLÉS"), "4"},
                           {QString::fromUtf8("Été"), QString::fromUtf8("Clé"), "5"},
                           {QString::fromUtf8("été"), QString::fromUtf8("clef"), "6"}};
    QTest::newRow("duplicate keys: the first is written")
        << QByteArray("[S]\r\nk=1\r\nk=2\r\n") << QList<IniValue>{{"S", "k", "3"}};
}

// One write of many values gives the bytes of one write per value.
void TstIni::manyValuesAsOneByOne()
{
    QFETCH(QByteArray, before);
    QFETCH(QList<IniValue>, values);
    QVERIFY(writeBytes(file("one.ini"), before));
    QVERIFY(writeBytes(file("all.ini"), before));
    // The same values are applied to one.ini one call at a time, to compare with the single batch
    // call on all.ini.
    for (const IniValue& v : values)
        QVERIFY(writeIni(v.section, v.key, v.value, file("one.ini")));
    QVERIFY(writeIniValues(values, file("all.ini")));
    QCOMPARE(readBytes(file("all.ini")), readBytes(file("one.ini")));
}

void TstIni::refusesNamesThatChangeStructure_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // Each row holds a name that would read back differently: a bracket, a leading semicolon, an
    // equals sign in a key, or a key starting with [.
    QTest::newRow("bracket in a section") << "[CN] MARTIN" << "Date";
    QTest::newRow("section as a comment") << ";MARTIN" << "Date";
    QTest::newRow("equals sign in a key") << "DOSSIERS" << "martin=durand";
    QTest::newRow("key as a comment") << "DOSSIERS" << ";MARTIN";
    QTest::newRow("key as a section") << "DOSSIERS" << "[MARTIN";
}

// A name that would not read back as itself is refused, and the file is left as it was.
void TstIni::refusesNamesThatChangeStructure()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    const QByteArray content = "[CN]\r\nTOTAL=1\r\n";
    QVERIFY(writeBytes(file(), content));
    QVERIFY(!writeIni(section, key, "1", file()));
    // A batch holding one refused name is refused whole: even the valid TOTAL=2 is not written.
    QVERIFY(!writeIniValues({{"CN", "TOTAL", "2"}, {section, key, "1"}}, file()));
    QVERIFY(!lastError().isEmpty());
    QCOMPARE(readBytes(file()), content);
}

void TstIni::deleteKey_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("key line removed")
        << QByteArray("[S]\r\na=1\r\nk=2\r\nb=3\r\n") << "s" << "K" << QByteArray("[S]\r\na=1\r\nb=3\r\n");
    QTest::newRow("every copy in the section")
        << QByteArray("[S]\r\nk=1\r\nk=2\r\n[T]\r\nk=3\r\n") << "S" << "k" << QByteArray("[S]\r\n[T]\r\nk=3\r\n");
    QTest::newRow("last line without line end")
        << QByteArray("[S]\r\na=1\r\nk=2") << "S" << "k" << QByteArray("[S]\r\na=1\r\n");
    QTest::newRow("other sections untouched")
        << QByteArray("[T]\r\nk=1\r\n[S]\r\na=1\r\n") << "S" << "k" << QByteArray("[T]\r\nk=1\r\n[S]\r\na=1\r\n");
    // A commented line that looks like the key is kept.
    QTest::newRow("comment kept") << QByteArray("[S]\r\n;k=1\r\nk=2\r\n") << "S" << "k" << QByteArray("[S]\r\n;k=1\r\n");
}

void TstIni::deleteKey()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    QVERIFY(writeBytes(file(), before));
    QVERIFY(api_Profiles::deleteKey(section, key, file()));
    QCOMPARE(readBytes(file()), after);
}

void TstIni::deleteSection_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("after");
    // Deleting a section removes its header and every line up to the next header, including
    // comments and blank lines.
    QTest::newRow("header and lines up to the next section")
        << QByteArray(";top\r\n[A]\r\na=1\r\n[S]\r\nk=1\r\n;c\r\n\r\n[B]\r\nb=1\r\n") << "s"
        << QByteArray(";top\r\n[A]\r\na=1\r\n[B]\r\nb=1\r\n");
    QTest::newRow("last section") << QByteArray("[A]\r\na=1\r\n[S]\r\nk=1") << "S" << QByteArray("[A]\r\na=1\r\n");
    // Every section with that name is removed, not only the first.
    QTest::newRow("duplicates") << QByteArray("[S]\r\nk=1\r\n[A]\r\n[S]\r\nk=2\r\n") << "S" << QByteArray("[A]\r\n");
    // Deleting a missing section still succeeds and leaves the bytes unchanged.
    QTest::newRow("missing section") << QByteArray("[A]\r\na=1") << "S" << QByteArray("[A]\r\na=1");
}

void TstIni::deleteSection()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QByteArray, after);
    QVERIFY(writeBytes(file(), before));
    QVERIFY(api_Profiles::deleteSection(section, file()));
    QCOMPARE(readBytes(file()), after);
}

void TstIni::deleteOnMissingFileCreatesNothing()
{
    // Both deletions succeed on a missing file without creating it.
    QVERIFY(api_Profiles::deleteKey("S", "k", file()));
    QVERIFY(api_Profiles::deleteSection("S", file()));
    QVERIFY(!QFileInfo::exists(file()));
}

void TstIni::refusesReadOnlyFile()
{
    const QByteArray content = "[S]\r\nk=1\r\n";
    QVERIFY(writeBytes(file(), content));
    // With mode 0440 every write and delete fails, while the bytes, the mode and reading all stay
    // as before.
    QVERIFY(QFile::setPermissions(file(), QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(!writeIni("S", "k", "2", file()));
    QVERIFY(!writeIni("S", "new", "2", file()));
    QVERIFY(!api_Profiles::deleteKey("S", "k", file()));
    QVERIFY(!api_Profiles::deleteSection("S", file()));
    QCOMPARE(readBytes(file()), content);
    QCOMPARE(modeOf(file()), mode_t(0440));
    QCOMPARE(readIni("S", "k", "", file()), QStringLiteral("1"));
}

void TstIni::keepsPermissionsAndReplacesAtomically()
{
    QVERIFY(writeBytes(file(), "[S]\r\nk=1\r\n"));
    QVERIFY(::chmod(QFile::encodeName(file()).constData(), 0640) == 0);
    const ino_t before = inodeOf(file());
    QVERIFY(writeIni("S", "k", "2", file()));
    QCOMPARE(modeOf(file()), mode_t(0640));
    QVERIFY(inodeOf(file()) != before); // a new file renamed over the old one
    // Neither the temporary file nor the lock file is left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.ini"});
}

void TstIni::failedWriteReturnsFalse()
{
    // A missing folder, a folder path and an empty name each make the write fail.
    QVERIFY(!writeIni("S", "k", "1", file("missing-folder/test.ini")));
    QVERIFY(!writeIni("S", "k", "1", m_dir->path()));
    QVERIFY(!writeIni("S", "k", "1", QString()));
}

void TstIni::resolvesFileNameCase()
{
    QVERIFY(writeBytes(file("Record.T21"), "[S]\r\nk=1\r\n"));
    // A name differing only in case finds the existing file, and writing updates Record.T21
    // instead of creating a second file.
    QCOMPARE(readIni("S", "k", "", file("record.t21")), QStringLiteral("1"));
    QVERIFY(writeIni("S", "k", "2", file("RECORD.t21")));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"Record.T21"});
    QCOMPARE(readIni("S", "k", "", file("Record.T21")), QStringLiteral("2"));
}

void TstIni::concurrentWritersKeepEveryKey()
{
    // Four threads each write 25 keys into one section of the same file; all 100 must be found
    // afterwards, so no write may lose another's keys.
    constexpr int kThreads = 4;
    constexpr int kKeys = 25;
    std::atomic<int> failures{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(QThread::create([&, t] {
            for (int i = 0; i < kKeys; ++i) {
                if (!writeIni("HISTORIQUE", QStringLiteral("T%1_%2").arg(t).arg(i), QString::number(i), file()))
                    ++failures;
            }
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        QVERIFY(thread->wait(60000));
    QCOMPARE(failures.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kKeys; ++i)
            QCOMPARE(readIni("HISTORIQUE", QStringLiteral("T%1_%2").arg(t).arg(i), "", file()), QString::number(i));
    }
}

void TstIni::waitsForAnotherWritersLock()
{
    // Another program copy holds the lock: the write waits for it instead of racing.
    QLockFile other(file() + ".lock");
    QVERIFY(other.lock());
    std::atomic<bool> done{false};
    // The semaphore shows the writer thread has started; done cannot turn true while the lock is
    // held.
    QSemaphore writing;
    std::unique_ptr<QThread> writer(QThread::create([&] {
        writing.release();
        writeIni("S", "k", "1", file());
        done = true;
    }));
    writer->start();
    writing.acquire();
    // Nothing is written while the lock is held, however long the writer has been running.
    QVERIFY(!done);
    QVERIFY(!QFileInfo::exists(file()));
    // Yielding gives the writer another chance to run before checking again that nothing was
    // written.
    QThread::yieldCurrentThread();
    QVERIFY(!done);
    QVERIFY(!QFileInfo::exists(file()));
    other.unlock();
    // Once the lock is released, the waiting write must finish within 15 seconds.
    QVERIFY(writer->wait(15000));
    QVERIFY(done);
    QCOMPARE(readIni("S", "k", "", file()), QStringLiteral("1"));
}

void TstIni::takesOverStaleLock()
{
    // Pid 999999 serves as a dead owner; the test is skipped if a process with that pid exists.
    const qint64 deadPid = 999999;
    if (::kill(pid_t(deadPid), 0) == 0)
        QSKIP("a process with the test's dead pid exists");
    // The lock file is written by hand with a pid, an application name and the host name, one per
    // line, so it reads as held by a process that no longer runs on this host.
    QVERIFY(writeBytes(file() + ".lock", QByteArray::number(deadPid) + "\ntst_ini\n"
                                             + QSysInfo::machineHostName().toUtf8() + "\n"));
    // A lock kept by a live owner would make the write fail after its whole wait.
    QVERIFY(writeIni("S", "k", "1", file()));
    QCOMPARE(readIni("S", "k", "", file()), QStringLiteral("1"));
}

void TstIni::damagedFilesDoNotCrash_data()
{
    QTest::addColumn<QByteArray>("content");
    // One MiB of bytes from a generator with the fixed seed 21, so the row is the same on every
    // run.
    QByteArray random(1 << 20, Qt::Uninitialized);
    QRandomGenerator generator(21);
    for (auto& byte : random)
        byte = char(generator.bounded(256));
    QTest::newRow("random bytes") << random;
    QTest::newRow("NUL bytes") << QByteArray(100000, '\0');
    QTest::newRow("NUL inside names") << bytesOf("[S\0]\r\nk\0=1\r\n[S]\r\n");
    // A single 8 MiB line with no line end.
    QTest::newRow("one very long line") << QByteArray(8 << 20, 'a');
    QTest::newRow("very long section name") << "[" + QByteArray(1 << 20, 'S') + "]\r\nk=1";
    QTest::newRow("very long value") << "[S]\r\nk=" + QByteArray(4 << 20, 'v');
    QTest::newRow("brackets and equals only") << QByteArray("[[[]]]\r\n===\r\n[\r\n]\r\n=\r\n");
}

void TstIni::damagedFilesDoNotCrash()
{
    QFETCH(QByteArray, content);
    QVERIFY(writeBytes(file(), content));
    // The result is ignored; the read only has to return without crashing.
    readIni("S", "k", "", file());
    QVERIFY(writeIni("NEW", "k", "v", file()));
    QCOMPARE(readIni("NEW", "k", "", file()), QStringLiteral("v"));
    // The damaged content stays as the start of the file, with the new section added after it.
    QVERIFY(readBytes(file()).startsWith(content));
    QVERIFY(api_Profiles::deleteKey("NEW", "k", file()));
    QVERIFY(api_Profiles::deleteSection("NEW", file()));
}

void TstIni::largeFileReadsAndWrites()
{
    // Speed is measured by the benchmark; here the large file must read and write correctly.
    constexpr int kSections = 20000;
    // 20000 sections; the last one is SECTION_19999, and "nom" finds NOM without regard to case.
    QVERIFY(writeBytes(file(), manySections(kSections)));
    const QString last = QStringLiteral("SECTION_%1").arg(kSections - 1);
    QCOMPARE(readIni(last, "nom", "", file()), QStringLiteral("Valeur %1").arg(kSections - 1));
    QVERIFY(writeIni(last, "NOUVELLE", "1", file()));
    // A section near the start is rewritten after the write at the end, and both values must read
    // back.
    QVERIFY(writeIni("SECTION_10", "NOM", "modifié", file()));
    QCOMPARE(readIni(last, "NOUVELLE", "", file()), QStringLiteral("1"));
    QCOMPARE(readIni("SECTION_10", "NOM", "", file()), QString::fromUtf8("modifié"));
}

QTEST_GUILESS_MAIN(TstIni)
#include "tst_ini.moc"
