// The guided entry (wizard, sweeps, key helps, birth-date paste and box) and the formula
// explanation windows, driven through the main window's commands.
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "mainwindow/Form1.h"
#include "platform/RecordingDesktop.h"
#include "risk/FormulaCommands.h"
#include "risk/FormulaPages.h"
#include "risk/FormulaWindow.h"
#include "risk/GuidedEntry.h"
#include "risk/GuidedEntryAnswers.h"
#include "risk/RiskPanel.h"
#include "risk/TimedSteps.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include "SliderMoves.h"
#include <QtTest>

using namespace testsupport;

namespace {

struct Program {
    ReadyProgram p{false};
    Form1 form;
    // Members are built in declaration order, so form already exists when this reference is bound
    // to its panel's widgets, and p exists before form.
    const RiskWidgets& w = form.panel()->widgets();
    QList<bool> minimizedAtPrompt;

    Program()
    {
        // The start-up result is deliberately ignored; every test goes on with whatever state
        // start-up leaves.
        [[maybe_unused]] const bool started = form.startUp();
        form.show();
        // The callback is set only after start-up, so minimizedAtPrompt holds one entry for each
        // prompt raised by the test's own commands, telling whether the form was minimized when
        // that prompt appeared.
        p.prompts->onPrompt = [this](const prompts::PromptRecord&) { minimizedAtPrompt << form.isMinimized(); };
    }
    // Looks up the form's QAction by its command name and triggers it; the prompts it raises are
    // answered from whatever was queued beforehand.
    void trigger(const char* command) { form.command(QString::fromLatin1(command))->trigger(); }
    // Queues the answers in the order they will be asked: "ok" goes through queue, and any other
    // text goes through queueText as if typed into the prompt.
    void answer(std::initializer_list<const char*> answers)
    {
        for (const char* a : answers) {
            const QString text = QString::fromUtf8(a);
            if (text == QLatin1String("ok")) // keeps the proposed answer
                p.prompts->queue(text);
            else
                p.prompts->queueText(text);
        }
    }
    // Collects the proposed text of every recorded prompt with this title, in the order asked, so
    // one list shows the first proposal and then each ask-again message.
    QStringList proposals(const QString& title)
    {
        QStringList out;
        for (const auto& r : p.prompts->records())
            if (r.title == title)
                out << r.proposed;
        return out;
    }
};

// A step asked again keeps its title, which is why proposals() can gather a step's first proposal
// together with its error messages.
const QString kStep2 = QStringLiteral("ETAPE 2: =>SAISIE DE LA L.C.C ?");
const QString kStep3 = QStringLiteral("ETAPE 3: =>SAISIE DE LA CLARTE NUQUALE ?");
const QString kStep4 = QStringLiteral("ETAPE 4: => SAISIE DU TEST SEROLOGIQUE");

} // namespace

class TestGuidedEntry : public QObject {
    Q_OBJECT
private slots:
    void readsAnswers_data();
    void readsAnswers();
    void sweepValues();
    void wizardAsksAgainThenTakes();
    void wizardCancelledKeepsEarlierSteps();
    void wizardToTheEnd();
    void pasteBirthDate_data();
    void pasteBirthDate();
    void birthDateBox();
    void sweepPutsEverythingBack();
    void userInputEndsASweep();
    void crlKeyHelpGoesUpAndBack();
    void formulaWindowFillsEveryField();
    void principleAndBibliography();
};

void TestGuidedEntry::readsAnswers_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("value"); // -1: asked again
    QTest::addColumn<QString>("askAgainWith");

    // 90 is above the upper bound of 84 passed in readsAnswers, so no value comes back and the
    // range message is given instead.
    QTest::newRow("CRL 90 out of the slider") << 2 << "90" << -1 << "Entrez un ENTIER entre 38 et 84 mm !!!";
    QTest::newRow("CRL 60") << 2 << "60" << 60 << "";
    // The comma is the decimal separator: "60,5" reads as 60.5, and half-even rounding gives the
    // even neighbour 60.
    QTest::newRow("CRL 60,5 rounded half even") << 2 << "60,5" << 60 << "";
    QTest::newRow("CRL at the minimum") << 2 << "38" << 38 << "";
    QTest::newRow("CRL not a number") << 2 << "abc" << -1 << "Entrez un ENTIER entre 38 et 84 mm !!!";
    // A decimal point is refused outright, and the message repeats the answer as typed.
    QTest::newRow("NT with a point") << 3 << "1.5" << -1 << "Format Incorrect du Nombre (POINT DECIMAL NON ACCEPTE)=> 1.5";
    // Translucency is read in tenths of a millimetre: "1,5" gives 15, and "6" gives 60, the
    // maximum passed.
    QTest::newRow("NT with a comma") << 3 << "1,5" << 15 << "";
    QTest::newRow("NT too large") << 3 << "7" << -1 << "Entrez un NOMBRE entre 0,5 et 6 mm!!!";
    QTest::newRow("NT at the maximum") << 3 << "6" << 60 << "";
    // "0,4" gives 4 tenths, below the minimum of 5, so the question is asked again.
    QTest::newRow("NT below the minimum") << 3 << "0,4" << -1 << "Entrez un NOMBRE entre 0,5 et 6 mm!!!";
    QTest::newRow("serum 1000") << 4 << "1000" << 1000 << "";
    QTest::newRow("serum 0") << 4 << "0" << -1 << "Entrez un ENTIER entre 1 et 10000 !!!";
    QTest::newRow("serum 10001") << 4 << "10001" << -1 << "Entrez un ENTIER entre 1 et 10000 !!!";
    // The ratio form is not accepted; only a plain integer from 1 to 10000 is.
    QTest::newRow("serum as 1/250") << 4 << "1/250" << -1 << "Entrez un ENTIER entre 1 et 10000 !!!";
}

void TestGuidedEntry::readsAnswers()
{
    QFETCH(int, step);
    QFETCH(QString, answer);
    QFETCH(int, value);
    QFETCH(QString, askAgainWith);
    // The bounds passed here (38 to 84 mm, and 5 to 60 tenths) match the ranges quoted in the
    // expected messages.
    const guidedentry::Reading<int> r = step == 2   ? guidedentry::readCrl(answer, 38, 84)
                                        : step == 3 ? guidedentry::readNuchalTenths(answer, 5, 60)
                                                    : guidedentry::readSerum(answer);
    // value_or(-1) turns a missing reading into the table's -1 marker.
    QCOMPARE(r.value.value_or(-1), value);
    QCOMPARE(r.askAgainWith, askAgainWith);
}

void TestGuidedEntry::sweepValues()
{
    // The sweep climbs from the minimum to the maximum and comes back down: for 38..84 step 1,
    // that is 47 values up (indices 0 to 46, ending at 84) and 94 in all, ending back at 38.
    const QList<int> crl = TimedSteps::sweepValues(38, 84, 1);
    QCOMPARE(crl.size(), 2 * 47);
    QCOMPARE(crl.first(), 38);
    QCOMPARE(crl.at(46), 84);
    QCOMPARE(crl.last(), 38);
    // With step 100 the upward leg is 1, 101, ... 9901 (index 99 = 1 + 99*100). The maximum 10000
    // is then added even though it is off the step grid, and the downward leg runs 9900 ... 100,
    // so the last value is 100, not 1.
    const QList<int> serum = TimedSteps::sweepValues(1, 10000, 100);
    QCOMPARE(serum.mid(0, 3), (QList<int>{1, 101, 201}));
    QCOMPARE(serum.at(99), 9901);
    QCOMPARE(serum.mid(100, 2), (QList<int>{10000, 9900}));
    QCOMPARE(serum.last(), 100);
}

void TestGuidedEntry::wizardAsksAgainThenTakes()
{
    Program s;
    // Each step first gets a refused answer and then a good one: "hello" then the date, 90 then
    // 60, "1.5" then "1,5" (15 tenths), and "0" for the serum, whose second asking is cancelled
    // below.
    s.answer({"hello", "12/03/1975", "90", "60", "1.5", "1,5", "0"});
    s.p.prompts->queue(QStringLiteral("cancel")); // step 4 asked again: cancelled
    s.trigger("mnuPASaPAS");
    // The first prompt proposes the birth date already on the form, 15/06/1989.
    QCOMPARE(s.p.prompts->records().first().proposed, QStringLiteral("15/06/1989")); // the current birth date
    QCOMPARE(s.p.prompts->records().at(1).proposed, QStringLiteral("Entrez une DATE au format JJ/MM/AAAA !!!"));
    QCOMPARE(s.proposals(kStep2), (QStringList{QStringLiteral("55"), QStringLiteral("Entrez un ENTIER entre 38 et 84 mm !!!")}));
    QCOMPARE(s.proposals(kStep3).at(1), QStringLiteral("Format Incorrect du Nombre (POINT DECIMAL NON ACCEPTE)=> 1.5"));
    QCOMPARE(s.proposals(kStep4), (QStringList{QStringLiteral("1000"), QStringLiteral("Entrez un ENTIER entre 1 et 10000 !!!")}));
    QCOMPARE(s.w.dt_DDN->date(), QDate(1975, 3, 12));
    QCOMPARE(s.w.sb_LCC->value(), 60);
    QCOMPARE(s.w.sb_CN->value(), 15);
    // Step 2 tells the age and age risk of the date just entered; step 3 the median of 60 mm.
    const auto step2 = s.p.prompts->records().at(2);
    // Record 2 is the first step-2 prompt, coming after the refused and the accepted date prompts.
    QVERIFY2(step2.text.contains(QStringLiteral("- Chez cette mère de ") + s.w.Age->text()), qPrintable(step2.text));
    QVERIFY(s.w.Age->text().startsWith(QStringLiteral("34")));
    QCOMPARE(s.proposals(kStep3).first(), QStringLiteral("1,6"));
    // Every prompt appeared while the form was minimized, and the form is restored once the wizard
    // ends.
    QVERIFY(!s.minimizedAtPrompt.contains(false));
    QVERIFY(!s.form.isMinimized());
}

void TestGuidedEntry::wizardCancelledKeepsEarlierSteps()
{
    Program s;
    // Only the date and the length are answered; cancelling at step 3 ends the wizard after three
    // prompts, and the first two steps stay applied.
    s.answer({"12/03/1975", "60"});
    s.p.prompts->queue(QStringLiteral("cancel"));
    s.trigger("mnuPASaPAS");
    QCOMPARE(s.p.prompts->records().size(), 3);
    QCOMPARE(s.w.dt_DDN->date(), QDate(1975, 3, 12));
    QCOMPARE(s.w.sb_LCC->value(), 60);
    QCOMPARE(s.w.CN->text(), QStringLiteral("1,6 mm")); // the new length's median
    QVERIFY(!s.form.isMinimized());
    QVERIFY(!s.form.windowState().testFlag(Qt::WindowMinimized));
}

void TestGuidedEntry::wizardToTheEnd()
{
    Program s;
    // The clipboard is emptied so that the "1/" check below passes only if the wizard itself
    // copied the calculations.
    QGuiApplication::clipboard()->clear();
    // The CRL already stands at 55: entered again it still puts the translucency at the median.
    testsupport::dragSlider(s.w.sb_CN, 30);
    // "ok" at step 3 accepts the proposed translucency, the 1,5 mm median for 55 mm, in place of
    // the 30 set by the drag.
    s.answer({"12/03/1975", "55", "ok", "250"});
    s.p.prompts->queue(QStringLiteral("ok")); // the copy's question
    s.trigger("mnuPASaPAS");
    QCOMPARE(s.w.sb_LCC->value(), 55);
    QCOMPARE(s.w.CN->text(), QStringLiteral("1,5 mm"));
    QCOMPARE(s.w.rr_MS->text(), QStringLiteral("250"));
    // Record 3 is the step-4 prompt; its text quotes the translucency and length just entered.
    const auto step4 = s.p.prompts->records().at(3);
    QVERIFY2(step4.text.contains(QStringLiteral("obtenu après mesure d'une nuque de 1,5 mm pour une LCC de 55 mm")), qPrintable(step4.text));
    QCOMPARE(s.p.prompts->records().last().title, QStringLiteral("COPIER LES CALCULS DANS LE PRESSE PAPIER"));
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("1/")));
    QVERIFY(!s.form.isMinimized());
}

void TestGuidedEntry::pasteBirthDate_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QDate>("birth"); // null: unchanged
    // Answering "ok" to the confirmation pastes the clipboard date.
    QTest::newRow("a date, confirmed") << "12/03/1975" << "ok" << QDate(1975, 3, 12);
    // Typing another date into the confirmation does not change what is pasted: the clipboard's
    // date is still used.
    QTest::newRow("an edited answer only confirms") << "12/03/1975" << "01/01/2000" << QDate(1975, 3, 12);
    QTest::newRow("cancelled") << "12/03/1975" << "cancel" << QDate();
    // Text that is not a date gives the information message instead of a question; an empty
    // confirmation in this table marks that case.
    QTest::newRow("not a date") << "hello" << "" << QDate();
    QTest::newRow("empty clipboard") << "" << "" << QDate();
}

void TestGuidedEntry::pasteBirthDate()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, confirmation);
    QFETCH(QDate, birth);
    Program s;
    const QDate before = s.w.dt_DDN->date();
    QGuiApplication::clipboard()->setText(clipboard);
    // A prompt is always queued: either the confirmation's answer, or an "ok" that dismisses the
    // information message.
    if (!confirmation.isEmpty())
        s.p.prompts->queue(confirmation);
    else
        s.p.prompts->queue(QStringLiteral("ok"));
    s.trigger("mnuPasteDDN");
    // A null expected date means the birth date must be the same as before the paste.
    QCOMPARE(s.w.dt_DDN->date(), birth.isValid() ? birth : before);
    const auto& asked = s.p.prompts->records().first();
    if (confirmation.isEmpty()) {
        QCOMPARE(asked.title, QStringLiteral("Le Presse Papier est vide ou ne contient pas une Date"));
        QCOMPARE(asked.icon, prompts::Icon::Information);
    } else {
        QCOMPARE(asked.title, QStringLiteral("COLLER CETTE DATE DE NAISSANCE ?"));
        QCOMPARE(asked.proposed, QStringLiteral("12/03/1975"));
    }
}

void TestGuidedEntry::birthDateBox()
{
    Program s;
    s.p.prompts->queueText(QStringLiteral("01/02/1980"));
    // Emitting the panel's signal stands for a double-click on the date field; the box proposes
    // the current date and takes the typed one.
    emit s.form.panel()->birthDateDoubleClicked();
    QCOMPARE(s.w.dt_DDN->date(), QDate(1980, 2, 1));
    QCOMPARE(s.p.prompts->records().last().title, QStringLiteral("DATE DE NAISSANCE"));
    QCOMPARE(s.p.prompts->records().last().proposed, QStringLiteral("15/06/1989"));
    // An answer that is not a date leaves the date set by the first box.
    s.p.prompts->queueText(QStringLiteral("pas une date"));
    emit s.form.panel()->birthDateDoubleClicked();
    QCOMPARE(s.w.dt_DDN->date(), QDate(1980, 2, 1));
}

void TestGuidedEntry::sweepPutsEverythingBack()
{
    Program s;
    // A measured length and translucency are set so the sweep has a state it must restore
    // afterwards.
    testsupport::dragSlider(s.w.sb_LCC, 62);
    testsupport::dragSlider(s.w.sb_CN, 32);
    const QString risk = s.w.rr_CN->text(), crl = s.w.LCC->text(), nt = s.w.CN->text();
    auto* entry = s.form.panel()->findChild<GuidedEntry*>();
    QVERIFY(entry);
    entry->setStepWait(0);
    QList<int> lengths;
    QStringList risks;
    // With the form as context, this records each value the length slider takes and the risk shown
    // at that moment; the captured locals outlive the connection's use within this test.
    connect(s.w.sb_LCC, &QScrollBar::valueChanged, &s.form, [&](int value) {
        lengths << value;
        risks << s.w.rr_CN->text();
    });
    s.trigger("mnuGetLCC");
    // The sweep is still running after trigger returns; QTRY_VERIFY spins the event loop until it
    // ends.
    QVERIFY(entry->demonstrating());
    // The event loop runs meanwhile: the slider reaches its maximum, then comes back.
    QTRY_VERIFY(!entry->demonstrating());
    QVERIFY(lengths.contains(84));
    QCOMPARE(lengths.first(), 38); // from the shortest length up
    // At least one value shown during the sweep differs from the starting risk, so the risk
    // follows the slider while it moves.
    QVERIFY(std::any_of(risks.begin(), risks.end(), [&](const QString& shown) { return shown != risk; }));
    QCOMPARE(s.w.sb_LCC->value(), 62);
    QCOMPARE(s.w.LCC->text(), crl);
    QCOMPARE(s.w.CN->text(), nt); // the measured translucency, not the median of 62 mm
    QCOMPARE(s.w.rr_CN->text(), risk);
}

void TestGuidedEntry::userInputEndsASweep()
{
    Program s;
    // The window must be active before the key click can reach the application.
    s.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    testsupport::dragSlider(s.w.sb_CN, 25);
    const QString risk = s.w.rr_CN->text();
    auto* entry = s.form.panel()->findChild<GuidedEntry*>();
    s.trigger("mnugetCN");
    // The test waits up to five seconds for the sweep to take the slider above 10, so the key
    // below arrives while the sweep is still running.
    QTRY_VERIFY_WITH_TIMEOUT(s.w.sb_CN->value() > 10, 5000);
    // A key stops the demonstration: the value is back before anything else happens.
    const QString name = s.w.Nom->text();
    QTest::keyClick(s.w.Nom, Qt::Key_X);
    // The key only ends the sweep; it is not typed into the name field.
    QCOMPARE(s.w.Nom->text(), name);
    QVERIFY(!entry->demonstrating());
    QCOMPARE(s.w.sb_CN->value(), 25);
    QCOMPARE(s.w.rr_CN->text(), risk);
}

void TestGuidedEntry::crlKeyHelpGoesUpAndBack()
{
    Program s;
    const int start = s.w.sb_LCC->value();
    auto* entry = s.form.panel()->findChild<GuidedEntry*>();
    QVERIFY(entry);
    entry->setStepWait(0);
    QList<int> lengths;
    connect(s.w.sb_LCC, &QScrollBar::valueChanged, &s.form, [&](int value) { lengths << value; });
    // This "ok" dismisses the help message, after which the keyboard demonstration runs.
    s.p.prompts->queue(QStringLiteral("ok"));
    s.trigger("mnuGetLCC_kb");
    const auto& help = s.p.prompts->records().first();
    QCOMPARE(help.text, QStringLiteral("Dans le champ de saisie tapez simplement le signe PLUS (+) ou le signe MOINS (-)"));
    QCOMPARE(help.title, QStringLiteral("Saisie Rapide de la LCC par le Clavier"));
    QTRY_VERIFY(!entry->demonstrating());
    // Five times "+", then five times "-".
    QList<int> expected;
    for (int i = 1; i <= 5; ++i)
        expected << start + i;
    for (int i = 4; i >= 0; --i)
        expected << start + i;
    QCOMPARE(lengths, expected);
    QCOMPARE(s.w.sb_LCC->value(), start);
}

void TestGuidedEntry::formulaWindowFillsEveryField()
{
    Program s;
    // The eight listed commands are checked, together with mnu_RVMS and mnuT21_AGE, whose pages
    // also come from formulaPage.
    const QStringList commands = formulas::formulaCommands();
    QCOMPARE(commands.size(), 8);
    // A full page, then each command in turn: no field keeps the text of the page before.
    for (const QString& name : commands + QStringList{QStringLiteral("mnu_RVMS"), QStringLiteral("mnuT21_AGE")}) {
        QAction* command = s.form.command(name);
        QVERIFY2(command && command->isEnabled(), qPrintable(name));
        command->trigger();
        // The window is found by its object name among the form's children, and it must be modal
        // and visible after each command.
        auto* window = s.form.findChild<FormulaWindow*>(QStringLiteral("Form2"));
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Formules Magiques"));
        QVERIFY(window->isModal());
        const auto page = formulas::formulaPage(name);
        QVERIFY(page);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Label1"))->text(), command->text());
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Source"))->text(), page->source);
        // The page's formula may hold CR LF pairs; the editor's plain text is compared with them
        // turned into LF.
        QCOMPARE(window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText(),
                 QString(page->formula).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Arguments"))->text(), page->arguments);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Conseils"))->text(), page->advice);
        QVERIFY(!page->formula.isEmpty());
        // The window is closed before the next command, which must fill every field again.
        window->close();
    }
    // The mnu_RVMS page has an empty source, so the loop also checks that the source label is
    // emptied after a page that had one.
    QVERIFY(formulas::formulaPage(QStringLiteral("mnu_RVMS"))->source.isEmpty());
    QCOMPARE(formulas::formulaPage(QStringLiteral("mnu_LR"))->title, QStringLiteral("Calcul le LikeLihood Ratio à partir du MoM"));
}

void TestGuidedEntry::principleAndBibliography()
{
    Program s;
    // Desktop requests made while the guard lives are kept as text in calls(), such as
    // "openAddress" followed by the address.
    desktop::RecordingDesktopGuard desktop;
    s.p.prompts->queue(QStringLiteral("ok"));
    s.trigger("mnuALGO");
    const auto& principle = s.p.prompts->records().last();
    QCOMPARE(principle.title, QStringLiteral("Principe et Algorithme de calcul de risque"));
    QCOMPARE(principle.icon, prompts::Icon::Information);
    // The principle text uses CR LF line ends; index 7 is the blank line after the seven numbered
    // steps.
    const QStringList principleLines = principle.text.split(QStringLiteral("\r\n"));
    // The seven steps, then a blank line and which rules the advice follows.
    QVERIFY(principleLines.size() > 8);
    QCOMPARE(principleLines.at(0), QStringLiteral("1.  Je mesure la LCC"));
    QVERIFY(principleLines.at(6).startsWith(QStringLiteral("7. Enfin la formule de Vestrago")));
    QVERIFY(principleLines.at(7).isEmpty());

    // Without the file: the address question; the answer only confirms.
    s.p.prompts->queueText(QStringLiteral("file:///etc/passwd"));
    s.trigger("nuBiblio");
    QCOMPARE(s.p.prompts->records().last().title, QStringLiteral("Connexion Distante Requise"));
    QCOMPARE(s.p.prompts->records().last().proposed, formulas::onlineHelpAddress());
    QCOMPARE(desktop->calls(), QStringList(QStringLiteral("openAddress ") + formulas::onlineHelpAddress()));
    // A cancelled question opens nothing, so the call count stays at 1.
    s.p.prompts->queue(QStringLiteral("cancel"));
    s.trigger("nuBiblio");
    QCOMPARE(desktop->calls().size(), 1);

    // With the file, in any case, it is opened.
    desktop->clear();
    // Once a Biblio.PDF exists in the program folder, the command opens it directly.
    const QString pdf = s.p.sandbox.programFolder() + QStringLiteral("/Biblio.PDF");
    QVERIFY(writeBytes(pdf, "%PDF-1.4\n"));
    // No prompt is added after this count: the document opens without any question.
    const int asked = s.p.prompts->records().size();
    s.trigger("nuBiblio");
    QCOMPARE(s.p.prompts->records().size(), asked);
    QCOMPARE(desktop->calls(), QStringList(QStringLiteral("openDocument ") + pdf));
    // No override cursor is left set once the document has been opened.
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestGuidedEntry)
#include "tst_guided_entry.moc"
