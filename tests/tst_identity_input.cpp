// Identity fields keep only what a record file's Windows-1252 text can store.
#include "core/IdentityInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

class TestIdentityInput : public QObject {
    Q_OBJECT
private slots:
    void storable_data();
    void storable();
    void typedAndPastedIntoFields();
};

void TestIdentityInput::storable_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Letters that Windows-1252 holds, such as é, Œ and ü, are kept exactly as typed.
    QTest::newRow("French letters stay") << QStringLiteral("Hélène Œillet-Müller") << QStringLiteral("Hélène Œillet-Müller");
    QTest::newRow("Turkish") << QStringLiteral("Ayşe Yıldız") << QStringLiteral("Ayse Yildiz");
    QTest::newRow("Polish") << QStringLiteral("Łucja Wałęsa") << QStringLiteral("Lucja Walesa");
    // ř has no Windows-1252 form and becomes r, while á, which the code page holds, is kept.
    QTest::newRow("Czech and Romanian") << QStringLiteral("Dvořák Ștefănescu") << QStringLiteral("Dvorák Stefanescu");
    QTest::newRow("Croatian and Maltese") << QStringLiteral("Đurđević Ħal") << QStringLiteral("Durdevic Hal");
    QTest::newRow("Vietnamese") << QStringLiteral("Nguyễn Thị") << QStringLiteral("Nguyen Thi");
    // The ﬁ ligature becomes the two letters "fi", and full-width letters become their plain
    // forms.
    QTest::newRow("ligature and full width") << QStringLiteral("ﬁne ＡＢ") << QStringLiteral("fine AB");
    // A character with no Latin form is removed, while the blank before it stays.
    QTest::newRow("no Latin form is dropped") << QStringLiteral("Anna 李") << QStringLiteral("Anna ");
    QTest::newRow("spreadsheet cell") << QStringLiteral("MARIE\n") << QStringLiteral("MARIE");
    QTest::newRow("cell with CR LF and tab") << QStringLiteral("\tMARIE\r\n") << QStringLiteral("MARIE");
    // Line breaks and tabs at the ends are removed; a CR LF inside becomes a single blank, and a
    // blank next to a tab also becomes a single blank.
    QTest::newRow("break inside") << QStringLiteral("MARIE\r\nCLAIRE") << QStringLiteral("MARIE CLAIRE");
    QTest::newRow("tab between words") << QStringLiteral("MARIE \tCLAIRE") << QStringLiteral("MARIE CLAIRE");
}

void TestIdentityInput::storable()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(identityinput::storable(typed), kept);
}

void TestIdentityInput::typedAndPastedIntoFields()
{
    QLineEdit nom;
    // install() makes the field filter text through storable() both as it is typed and as it is
    // inserted.
    identityinput::install(&nom);
    QComboBox prenom;
    prenom.setEditable(true);
    identityinput::install(&prenom);

    nom.setText(QStringLiteral("YILDI"));
    nom.setCursorPosition(5);
    QTest::keyClicks(&nom, QStringLiteral("z"));
    // The typed z keeps its case, and the inserted ı becomes i.
    nom.insert(QStringLiteral("ı"));
    QCOMPARE(nom.text(), QStringLiteral("YILDIzi"));
    // The editable combo box is filtered through its line edit: ş becomes s and the trailing line
    // break is dropped.
    prenom.lineEdit()->insert(QStringLiteral("Ayşe\n"));
    QCOMPARE(prenom.currentText(), QStringLiteral("Ayse"));
}

QTEST_MAIN(TestIdentityInput)
#include "tst_identity_input.moc"
