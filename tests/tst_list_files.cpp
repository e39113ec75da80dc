// The sorted drop-down lists read from list files (first names, laboratories), held in a string
// model for lists of tens of thousands of entries: load order, typed entries added once in
// capitals at their sorted place, and the entry the list highlights while a name is typed.
#include "TestSupport.h"

#include "core/ListFiles.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Collects the item texts in row order so a whole list can be compared in one QCOMPARE; a box with
// no items gives an empty list.
QStringList entries(const QComboBox& list)
{
    QStringList all;
    for (int i = 0; i < list.count(); ++i)
        all << list.itemText(i);
    return all;
}

} // namespace

class TestListFiles : public QObject {
    Q_OBJECT
private slots:
    void typedEntriesTakeTheirPlace_data();
    void typedEntriesTakeTheirPlace();
    void typedTextFindsFirstEntry_data();
    void typedTextFindsFirstEntry();
};

// Each row gives the bytes written as the list file, the names typed one after another, and the
// entries expected once all are added. In the shared file, "  Zoe " loads as "Zoe" and the blank
// line adds nothing, so the loaded order is anne, MARIE, Zoe, sorted without regard to case.
void TestListFiles::typedEntriesTakeTheirPlace_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");
    const QByteArray names = "MARIE\r\nanne\r\n  Zoe \r\n\r\n";
    QTest::newRow("loaded sorted, case aside") << names << QStringList{} << QStringList{"anne", "MARIE", "Zoe"};
    QTest::newRow("new name in its place") << names << QStringList{"Claire"} << QStringList{"anne", "CLAIRE", "MARIE", "Zoe"};
    // "zoé" is stored as "ZOÉ" and sorts after "Zoe"; "a" becomes "A" and goes before "anne".
    QTest::newRow("first and last places") << names << QStringList{"zoé", "a"}
                                           << QStringList{"A", "anne", "MARIE", "Zoe", "ZOÉ"};
    // A name the list already holds in other letters adds nothing.
    QTest::newRow("known in other letters") << names << QStringList{"marie", "ANNE", "zoe"} << QStringList{"anne", "MARIE", "Zoe"};
    // A name that only starts like a known one, or that a known one starts like, is a new entry.
    QTest::newRow("longer than a known name") << names << QStringList{"Annette", "Mari"}
                                              << QStringList{"anne", "ANNETTE", "MARI", "MARIE", "Zoe"};
    // The second typing of the same name, in any case, finds the first one's "LOU".
    QTest::newRow("twice") << names << QStringList{"lou", "Lou"} << QStringList{"anne", "LOU", "MARIE", "Zoe"};
    // Only typed names are checked against the list; the file's repeated MARIE stays twice.
    QTest::newRow("duplicates of the file kept") << QByteArray("MARIE\r\nanne\r\nMARIE\r\n") << QStringList{"BEA"}
                                                 << QStringList{"anne", "BEA", "MARIE", "MARIE"};
    QTest::newRow("empty file") << QByteArray() << QStringList{"ZOE", "ANNE", "MARIE"} << QStringList{"ANNE", "MARIE", "ZOE"};
    QTest::newRow("line ends LF and lone CR") << QByteArray("MARIE\nanne\rZoe") << QStringList{}
                                              << QStringList{"anne", "MARIE", "Zoe"};
    // Names equal but for case keep their file order, whether or not the file was already in
    // order.
    QTest::newRow("in order already, equal names as in the file")
        << QByteArray("anne\r\nANNE\r\nMarie\r\n") << QStringList{} << QStringList{"anne", "ANNE", "Marie"};
    QTest::newRow("out of order, equal names as in the file")
        << QByteArray("Marie\r\nANNE\r\nanne\r\n") << QStringList{} << QStringList{"ANNE", "anne", "Marie"};
}

// Load, type, add, then save, checking the list after the adds and the file after the save.
void TestListFiles::typedEntriesTakeTheirPlace()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PRENOMS.TXT"));
    QVERIFY(testsupport::writeBytes(path, file));
    QComboBox list;
    // The box must be editable for setEditText to set text that addTypedEntry can pick up.
    list.setEditable(true);
    listfiles::holdLongList(&list);
    list.setProperty("sorted", true);
    QVERIFY(listfiles::load(&list, path));
    for (const QString& name : typed) {
        list.setEditText(name);
        listfiles::addTypedEntry(&list);
        // The current text is the capitals form even when the name was already there in other
        // letters.
        QCOMPARE(list.currentText(), name.toUpper());
    }
    QCOMPARE(entries(list), expected);
    // Saved as shown, one entry per line.
    QVERIFY(listfiles::save(&list, path));
    // Each entry is followed by CRLF, written as Latin-1; an empty list gives an empty file.
    QCOMPARE(testsupport::readBytes(path), expected.isEmpty() ? QByteArray() : (expected.join("\r\n") + "\r\n").toLatin1());
}

// Every case runs on a list marked sorted and on one marked unsorted, with the same expected rows.
// On ANNE, annette, Marie, MARINE, ZOE, "mar" and "MARI" find Marie at row 2, as matching ignores
// case and the first match wins; "marin" finds MARINE at 3. No match, empty text, or text longer
// than every entry it starts like gives -1.
void TestListFiles::typedTextFindsFirstEntry_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    const QList<std::pair<QString, int>> cases = {{"mar", 2}, {"MARI", 2}, {"marin", 3}, {"Anne", 0}, {"annet", 1},
                                                  {"zo", 4},  {"B", -1},   {"ZOEY", -1}, {"", -1},    {"MARIUS", -1}};
    for (bool sorted : {true, false})
        for (const auto& [text, row] : cases)
            QTest::addRow("%s list, \"%s\"", sorted ? "sorted" : "unsorted", qPrintable(text)) << sorted << text << row;
}

void TestListFiles::typedTextFindsFirstEntry()
{
    QFETCH(bool, sorted);
    QFETCH(QString, text);
    QFETCH(int, row);
    QComboBox list;
    listfiles::holdLongList(&list);
    list.setProperty("sorted", sorted);
    // The items are already in case-blind order, so both settings must give the same rows.
    list.addItems({"ANNE", "annette", "Marie", "MARINE", "ZOE"});
    QCOMPARE(listfiles::firstStartingWith(&list, text), row);
}

QTEST_MAIN(TestListFiles)
#include "tst_list_files.moc"
