// The letters from the main window: Ctrl+Shift+letter and the "&Courrier" commands open the
// letter window on their category; the street asked for by the fill goes into the main window.
#include "ReadyProgram.h"

#include "letters/LetterWindow.h"
#include "mainwindow/Form1.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QFile>
#include <QtTest>

using namespace testsupport;

namespace {

QStringList listed(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

letters::LetterWindow* letterWindow(Form1& form)
{
    return form.findChild<letters::LetterWindow*>(QStringLiteral("Frm_COURRIER"));
}

} // namespace

class TestLettersMain : public QObject {
    Q_OBJECT
private slots:
    void categoryCommands();
};

void TestLettersMain::categoryCommands()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    const QString templates = form.state().templatesFolder;
    // The practice's own templates in place of those the work folder started with.
    QDir().mkpath(templates);
    for (const QString& starter : QDir(templates).entryList(QDir::Files))
        QFile::remove(templates + QLatin1Char('/') + starter);
    writeBytes(templates + QStringLiteral("/B bilan.rtf"), "{\\rtf1\\ansi Bilan, <RUE>\\par}");
    writeBytes(templates + QStringLiteral("/BIO suivi.rtf"), "{\\rtf1\\ansi Suivi\\par}");
    writeBytes(templates + QStringLiteral("/BIO notes.txt"), "notes");
    writeBytes(templates + QStringLiteral("/LTR confrere.rtf"), "{\\rtf1\\ansi Lettre\\par}");
    writeBytes(templates + QStringLiteral("/GEN medecin.rtf"), "{\\rtf1\\ansi Confr\\'e8re\\par}");
    writeBytes(templates + QStringLiteral("/CER arret.rtf"), "{\\rtf1\\ansi Arr\\'eat\\par}");

    // A blank record has no street nor town: both are asked once, and kept in the main window.
    p.prompts->queueText(QStringLiteral("2 rue Basse"));
    p.prompts->queueText(QStringLiteral("75001 PARIS"));
    QTest::keyClick(&form, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    letters::LetterWindow* window = letterWindow(form);
    QVERIFY(window);
    // "B*" as the key's pattern: the BIO templates too, whatever their extension.
    QCOMPARE(listed(window->templateList()), (QStringList{"B bilan.rtf", "BIO notes.txt", "BIO suivi.rtf"}));
    QCOMPARE(window->letterPane()->toPlainText(), QStringLiteral("Bilan, 2 rue Basse"));
    QCOMPARE(form.panel()->widgets().RUE->text(), QStringLiteral("2 rue Basse"));
    QCOMPARE(form.panel()->widgets().VILLE->text(), QStringLiteral("75001 PARIS"));
    QCOMPARE(p.prompts->records().size(), 2);
    QCOMPARE(p.prompts->failures().size(), 0);

    form.command(QStringLiteral("mnuL_B"))->trigger();
    QCOMPARE(letterWindow(form), window);
    QCOMPARE(listed(window->templateList()), (QStringList{"BIO notes.txt", "BIO suivi.rtf"}));
    form.command(QStringLiteral("mnuL_L"))->trigger();
    QCOMPARE(listed(window->templateList()), QStringList{"LTR confrere.rtf"});
    QCOMPARE(window->letterPane()->toPlainText(), QStringLiteral("Lettre"));
    // The key a caption names opens what the caption says.
    QTest::keyClick(&form, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(listed(window->templateList()), QStringList{"GEN medecin.rtf"});
    QVERIFY(form.command(QStringLiteral("mnuL_G"))->text().contains(QStringLiteral("CTRL+MAJ+G")));
    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(listed(window->templateList()), QStringList{"CER arret.rtf"});
    QVERIFY(form.command(QStringLiteral("mnuL_C"))->text().contains(QStringLiteral("CTRL+MAJ+C")));
    QVERIFY(!form.command(QStringLiteral("mnu_Ordo_CAL"))->text().contains(QStringLiteral("CTRL+MAJ")));
    QCOMPARE(p.prompts->failures().size(), 0);
}

QTEST_MAIN(TestLettersMain)
#include "tst_letters_main.moc"
