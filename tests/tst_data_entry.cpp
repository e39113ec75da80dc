// Entering data as a user does, on the real widgets: typed dates, the first-name list, the Tab
// order and option groups, the sliders' keys and focus, steady widths, window fitting, French
// dialogs.
#include "tst_risk_host.h"

#include "mainwindow/Application.h"
#include "core/DateTyping.h"
#include "core/HeldWidth.h"
#include "core/OptionGroups.h"
#include "core/WindowFit.h"
#include "platform/Clock.h"
#include "platform/QtPrompts.h"
#include "platform/ScriptedPrompts.h"
#include "platform/WindowPlacement.h"
#include "risk/RiskPanel.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QRadioButton>
#include <QScrollBar>
#include "SliderMoves.h"
#include "platform/FrenchFileColumns.h"

#include <QAbstractFileIconProvider>
#include <QtTest>

#include <algorithm>

namespace {

// The fixed "today" that initTestCase puts on the clock, at 10:00, so ages and dates worked out
// from the clock are the same on every run. A mother born on 15/03/1990 is therefore 36, and the
// last-period date 02/05/2026 used below lies before it.
const QDate kToday(2026, 6, 15);

// The blank record of the main window's frames, shown and active.
struct Window {
    // Declared before the panel on purpose: members are built in declaration order, and the panel
    // is handed this host when it is made.
    FakeRiskHost host;
    // Catches the message boxes the panel raises. Tests queue an answer before a prompt they
    // expect and read the shown prompts back through service().records().
    prompts::ScriptedPromptGuard prompts;
    RiskPanel panel{host};
    // A reference into the panel's own widgets, so it must come after the panel in the member
    // list.
    const RiskWidgets& w = panel.widgets();

    Window()
    {
        // The widgets get their default values first, then the window is shown and made active.
        // Key clicks aimed at no widget go to the active window's focus, so every keyboard step
        // below needs the wait that follows.
        panel.applyDefaults();
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
    }

    prompts::ScriptedPromptService& service() { return prompts.service(); }

    // The named control that has the keyboard focus (a list's or a date's own line counts as
    // the list or the date).
    static QString focusName()
    {
        // A date edit or an editable combo box puts the focus on an unnamed inner line edit. Only
        // then does the lookup climb one level to the parent, so the reported name is the date's
        // or the list's own.
        QWidget* f = QApplication::focusWidget();
        if (f && f->objectName().isEmpty() && f->parentWidget())
            f = f->parentWidget();
        return f ? f->objectName() : QStringLiteral("<none>");
    }

    // Focus is set first and the Tab is sent to whatever widget then holds it, often an inner line
    // edit. Qt's own key handling then decides where Tab goes, as it does for a real key press.
    void tabFrom(QWidget* before)
    {
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    // Typed where the keyboard goes (an open list included); accented letters as a keyboard
    // layout gives them.
    static void keys(const QString& text)
    {
        // With a null widget, QTest delivers each key to the keyboard grabber, an open popup's
        // focus or the application's focus widget, in that order. This is how typing reaches an
        // open first-name list. Characters past ASCII have no key code of their own, so they go as
        // Key_unknown carrying the character as text, which is what a layout key for "ï" or "é"
        // produces.
        for (QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(static_cast<QWidget*>(nullptr), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
    static void key(Qt::Key k) { QTest::keyClick(static_cast<QWidget*>(nullptr), k); }
};

// Finds one of the panel's five date edits by object name. Returns nullptr when no date edit has
// that name. The typed-date rows only ask for dt_DDN and dt_DDR.
QDateEdit* dateNamed(const RiskWidgets& w, const QString& name)
{
    for (QDateEdit* d : {w.dt_DDN, w.dt_DDR, w.DT_DDG, w.DT_DATE, w.DT_SERO})
        if (d->objectName() == name)
            return d;
    return nullptr;
}

} // namespace

// A QtTest suite: its private slots run in declaration order, starting with initTestCase. Each
// slot ending in _data fills the table of rows for the test slot of the same name.
class TstDataEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void dateTyping_data();
    void dateTyping();
    void typedDates_data();
    void typedDates();
    void refusedDates_data();
    void refusedDates();
    void dateIsOneTabStop();

    void firstNameListLeavesTheKeyboard_data();
    void firstNameListLeavesTheKeyboard();
    void firstNameChosenWithArrows();
    void typedCounts_data();
    void typedCounts();

    void tabOrder();
    void optionGroupIsOneTabStop_data();
    void optionGroupIsOneTabStop();
    void spaceOnTheHistoryChangesNothing();
    void arrowsMoveInsideTheHistory();
    void unansweredGroupEntersAtItsFirstOption();
    void sliderShowsItsFocus_data();
    void sliderShowsItsFocus();
    void sliderKeys_data();
    void sliderKeys();
    void crlSliderKeepsItsWidth();

    void windowFit_data();
    void windowFit();
    void contentScaleThatFits_data();
    void contentScaleThatFits();
    void scaledFontsComeBackWithHeldWidths();
    void centredInsideScreen_data();
    void centredInsideScreen();

    void frenchTexts();
    void folderPromptAboveTree();
};

void TstDataEntry::initTestCase()
{
    // Must come before any Window is built, since the panel's dates and the computed age are read
    // against this clock.
    clock_service::setFixed(QDateTime(kToday, QTime(10, 0)));
    // Before any widget: the date fields take the default locale when they are made.
    QVERIFY2(velmarine::installFrenchTranslations(*qApp), "qt6-translations-l10n is not installed");
}

// ---- Typed dates: the text as it is typed ----

void TstDataEntry::dateTyping_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("allSelected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");

    // With the whole of "01/01/2006" selected, typing replaces it. Cursor 10 is the end of the
    // text, 0 the start of the day, and 6 the first year digit, after "01/01/".
    const QString old = QStringLiteral("01/01/2006");
    QTest::newRow("slashes over a selected date") << old << 10 << true << "15/03/1990" << "15/03/1990";
    QTest::newRow("digits only") << old << 10 << true << "15031990" << "15/03/1990";
    QTest::newRow("short month") << old << 10 << true << "15/3/1990" << "15/3/1990";
    QTest::newRow("points") << old << 10 << true << "15.03.1990" << "15/03/1990";
    QTest::newRow("cursor in the day") << old << 0 << false << "15/03/1990" << "15/03/1990";
    QTest::newRow("cursor in the day, short month") << old << 0 << false << "15/3/1990" << "15/3/1990";
    QTest::newRow("cursor in the day, digits only") << old << 0 << false << "15031990" << "15/03/1990";
    // Only the year is retyped here, so "1991" replaces "2006" and the day and month stay.
    QTest::newRow("cursor in the year") << old << 6 << false << "1991" << "01/01/1991";
    QTest::newRow("letters ignored") << old << 10 << true << "1a5/0x3/1990" << "15/03/1990";
    // A fifth year digit is dropped, so "19901" stops at "1990".
    QTest::newRow("no fifth year digit") << old << 10 << true << "15/03/19901" << "15/03/1990";
    QTest::newRow("double separator") << old << 10 << true << "1//5" << "1/5";
}

void TstDataEntry::dateTyping()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(bool, allSelected);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    // Runs the typing rules on a bare text, cursor and selection, without any widget, one
    // character at a time as each key would arrive. When no selection is set, only the cursor
    // position is given.
    datetyping::Field f;
    f.text = before;
    f.cursor = cursor;
    if (allSelected) {
        f.selectionStart = 0;
        f.selectionLength = int(before.size());
    }
    for (QChar c : typed)
        datetyping::type(f, c);
    QCOMPARE(f.text, after);
}

// ---- Typed dates in the real fields ----

void TstDataEntry::typedDates_data()
{
    QTest::addColumn<QString>("field");
    // "tab" enters the field from its Tab neighbour. The other three click the filled field at the
    // start of the day, inside the year, or near the right edge past the text.
    QTest::addColumn<QString>("reached"); // "tab", or where the click lands: "day", "year", "after"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");

    // Two fields, each with its own date: a birth date and a last-period date before kToday. Four
    // ways of entering times four spellings gives 16 rows per field.
    for (const char* field : {"dt_DDN", "dt_DDR"}) {
        const QDate d = QString::fromLatin1(field) == QLatin1String("dt_DDN") ? QDate(1990, 3, 15) : QDate(2026, 5, 2);
        // m is the month without a leading zero: "3" for March and "5" for May, for the
        // short-month spelling.
        const QString dd = d.toString(QStringLiteral("dd")), mm = d.toString(QStringLiteral("MM")),
                      m = QString::number(d.month()), yyyy = d.toString(QStringLiteral("yyyy"));
        auto row = [&](const char* how, const QString& typed) {
            QTest::addRow("%s %s %s", field, how, qPrintable(typed)) << QString::fromLatin1(field) << QString::fromLatin1(how)
                                                                     << typed << d;
        };
        for (const char* how : {"tab", "day", "year", "after"}) {
            row(how, dd + QLatin1Char('/') + mm + QLatin1Char('/') + yyyy);
            row(how, dd + mm + yyyy);
            row(how, dd + QLatin1Char('/') + m + QLatin1Char('/') + yyyy);
            row(how, dd + QLatin1Char('.') + mm + QLatin1Char('.') + yyyy);
        }
    }
}

void TstDataEntry::typedDates()
{
    QFETCH(QString, field);
    QFETCH(QString, reached);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    // The age shown after setting the same birth date directly, used to check that typing gives
    // the same result.
    QString ageText;
    {
        Window reference;
        reference.w.dt_DDN->setDate(QDate(1990, 3, 15));
        ageText = reference.w.rr_AGE->text();
    }
    Window win;
    QDateEdit* date = dateNamed(win.w, field);
    if (reached != QLatin1String("tab")) {
        // A click gives the date typed after it, wherever it lands in the filled field.
        QLineEdit* line = date->findChild<QLineEdit*>();
        const QString shown = line->text();
        // For the click position, "year" measures the first eight shown characters, "01/01/20" for
        // the default date, and adds 2 pixels, which lands inside the year digits. "after" clicks
        // 4 pixels from the right edge.
        const int x = reached == QLatin1String("day")    ? 2
                      : reached == QLatin1String("year") ? line->fontMetrics().horizontalAdvance(shown.left(8)) + 2
                                                         : line->width() - 4;
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
        QCOMPARE(Window::focusName(), field);
    } else {
        // In the Tab order checked in tabOrder, Code comes just before dt_DDN and NombreFoetus
        // just before dt_DDR.
        win.tabFrom(field == QLatin1String("dt_DDN") ? static_cast<QWidget*>(win.w.Code)
                                                      : static_cast<QWidget*>(win.w.NombreFoetus));
        QCOMPARE(Window::focusName(), field);
    }
    Window::keys(typed);
    // Nothing is taken while the date is being typed.
    QVERIFY(date->date() != expected);
    // Leaving the field is what commits the typed date.
    Window::key(Qt::Key_Tab);
    QCOMPARE(date->date(), expected);
    // Whatever spelling was typed, the field then shows the normal dd/MM/yyyy form; "15.03.1990"
    // reads "15/03/1990".
    QCOMPARE(date->findChild<QLineEdit*>()->text(), expected.toString(QStringLiteral("dd/MM/yyyy")));
    // A valid date raises no prompt. On failure, the first prompt's text is printed.
    QVERIFY2(win.service().records().isEmpty(), qPrintable(win.service().records().value(0).text));
    if (field == QLatin1String("dt_DDN")) // a 36-year-old mother, no age-limit box
        QCOMPARE(win.w.rr_AGE->text(), ageText);
}

void TstDataEntry::refusedDates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withEnter");

    // Each bad date is committed once with Tab and once with Enter, giving eight rows. The "no
    // year" message shows the text as completed, "15/03/", and breaks its line with \r\n.
    for (bool enter : {false, true}) {
        const char* how = enter ? "enter" : "tab";
        QTest::addRow("impossible %s", how) << "31/02/1990" << "Cette date n'existe pas : 31/02/1990" << enter;
        QTest::addRow("month 13 %s", how) << "15/13/1990" << "Cette date n'existe pas : 15/13/1990" << enter;
        QTest::addRow("before 1900 %s", how) << "15/03/1850" << "Les dates avant 1900 ne sont pas acceptées : 15/03/1850"
                                             << enter;
        QTest::addRow("no year %s", how)
            << "15/03" << "Date incomplète : 15/03/\r\nTapez le jour, le mois et l'année, par exemple 15/03/1990" << enter;
    }
}

void TstDataEntry::refusedDates()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, withEnter);
    Window win;
    // The answer for the one prompt each row expects.
    win.service().queue(QStringLiteral("ok"));
    const QDate before = win.w.dt_DDN->date();
    const QString ageBefore = win.w.rr_AGE->text();
    win.tabFrom(win.w.Code);
    Window::keys(typed);
    // Enter commits the field just as Tab does; both must raise the same single prompt.
    Window::key(withEnter ? Qt::Key_Return : Qt::Key_Tab);
    QCOMPARE(win.service().records().size(), 1);
    QCOMPARE(win.service().records().at(0).text, text);
    QCOMPARE(win.service().records().at(0).title, QStringLiteral("DATE INVALIDE"));
    // A refused date leaves both the value and the shown text at what they were before typing. The
    // age risk is not recomputed.
    QCOMPARE(win.w.dt_DDN->date(), before);
    QCOMPARE(win.w.dt_DDN->findChild<QLineEdit*>()->text(), before.toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(win.w.rr_AGE->text(), ageBefore);
    // The field is there to be typed again.
    QTRY_COMPARE(Window::focusName(), QStringLiteral("dt_DDN"));
}

// A date edit has day, month and year sections. One Tab must still leave it entirely.
void TstDataEntry::dateIsOneTabStop()
{
    Window win;
    win.tabFrom(win.w.Code);
    QCOMPARE(Window::focusName(), QStringLiteral("dt_DDN"));
    Window::key(Qt::Key_Tab);
    QCOMPARE(Window::focusName(), QStringLiteral("atcd_T21(1)")); // the ticked "Non"
    // The default date was not touched, so leaving it raises no prompt.
    QVERIFY(win.service().records().isEmpty());
}

// ---- The first-name list ----

void TstDataEntry::firstNameListLeavesTheKeyboard_data()
{
    // "highlighted" is the list entry following the typed text, and "left" is the text once the
    // field is left. "Anaïs", which is not in the list, is kept and upper-cased to "ANAÏS". "hél"
    // highlights "HÉLÈNE" but leaves as "HÉL": the typed letters win over the highlighted name.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("highlighted");
    QTest::addColumn<QString>("left");

    QTest::newRow("a name not in the list") << "Anaïs" << "" << "ANAÏS";
    QTest::newRow("the beginning of a listed name") << "hél" << "HÉLÈNE" << "HÉL";
}

void TstDataEntry::firstNameListLeavesTheKeyboard()
{
    QFETCH(QString, typed);
    QFETCH(QString, highlighted);
    QFETCH(QString, left);
    Window win;
    // Two known names, with the edit text emptied so that only typed letters are in the field.
    win.w.Prenom->addItems({QStringLiteral("ANNE"), QStringLiteral("HÉLÈNE")});
    win.w.Prenom->setEditText(QString());
    win.tabFrom(win.w.Nom);
    // The popup opens after the focus event has been handled, hence the polling check.
    QTRY_VERIFY(win.w.Prenom->view()->isVisible()); // the list opens on entry
    Window::keys(typed);
    QCOMPARE(win.w.Prenom->currentText(), typed);
    QCOMPARE(win.w.Prenom->view()->currentIndex().data().toString(), highlighted); // the list follows
    // Return closes the list without replacing the typed text with the highlighted entry.
    Window::key(Qt::Key_Return);
    QTRY_VERIFY(!win.w.Prenom->view()->isVisible());
    QCOMPARE(win.w.Prenom->currentText(), typed);
    // Leaving the field upper-cases the typed text.
    Window::key(Qt::Key_Tab);
    QCOMPARE(win.w.Prenom->currentText(), left);
}

void TstDataEntry::firstNameChosenWithArrows()
{
    Window win;
    win.w.Prenom->addItems({QStringLiteral("ANNE"), QStringLiteral("HÉLÈNE")});
    win.w.Prenom->setEditText(QString());
    win.tabFrom(win.w.Nom);
    QTRY_VERIFY(win.w.Prenom->view()->isVisible());
    Window::keys(QStringLiteral("h"));
    // Once the arrows have moved the highlight, Return takes the highlighted entry. The field then
    // ends with a full listed name rather than the typed "h".
    Window::key(Qt::Key_Down);
    Window::key(Qt::Key_Up);
    Window::key(Qt::Key_Return);
    QTRY_VERIFY(!win.w.Prenom->view()->isVisible());
    QCOMPARE(win.w.Prenom->currentText(), QStringLiteral("ANNE"));
}

// ---- Tab order and sliders ----

void TstDataEntry::tabOrder()
{
    Window win;
    win.w.Prenom->setEditText(QString());
    win.w.TITRE->setFocus(Qt::OtherFocusReason);
    // Walks the Tab order from TITRE until the focus comes back to it. The cap of 40 is above the
    // 22 expected stops, so an order that never closes still ends the loop and fails the compare.
    QStringList visited{Window::focusName()};
    for (int i = 0; i < 40; ++i) {
        // While the first-name list is open, the Tab must go to the popup, which a key sent to no
        // widget reaches. Otherwise it goes to the focus widget.
        if (win.w.Prenom->view()->isVisible())
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = Window::focusName();
        if (name == visited.first())
            break;
        visited << name;
    }
    // The option group appears once, at its ticked button atcd_T21(1), "Non" by default. Its "Oui"
    // button is not a separate stop.
    const QStringList expected = {
        "TITRE", "Nom", "Prenom", "Code", "dt_DDN", "atcd_T21(1)", "RUE", "VILLE", "Geste", "Pare", "NombreFoetus",
        "dt_DDR", "chk_CR", "Command6", "DT_DDG", "DT_DATE", "sb_LCC", "LCC", "sb_CN", "CN", "button_sero",
        "chk_marqueurs_nonfaits"};
    QCOMPARE(visited, expected);
}

void TstDataEntry::optionGroupIsOneTabStop_data()
{
    QTest::addColumn<bool>("historyTicked");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("expected");

    // From either side, Tab and Shift+Tab land on whichever button of the group is ticked: (1) for
    // "Non", (0) for "Oui". From inside the group, one key leaves it to the neighbouring field.
    QTest::newRow("Tab from the birth date, Non ticked") << false << int(Qt::Key_Tab) << "dt_DDN" << "atcd_T21(1)";
    QTest::newRow("Tab from the birth date, Oui ticked") << true << int(Qt::Key_Tab) << "dt_DDN" << "atcd_T21(0)";
    QTest::newRow("Shift+Tab from the street, Non ticked") << false << int(Qt::Key_Backtab) << "RUE" << "atcd_T21(1)";
    QTest::newRow("Shift+Tab from the street, Oui ticked") << true << int(Qt::Key_Backtab) << "RUE" << "atcd_T21(0)";
    QTest::newRow("Tab out of the group") << false << int(Qt::Key_Tab) << "atcd_T21(1)" << "RUE";
    QTest::newRow("Shift+Tab out of the group") << false << int(Qt::Key_Backtab) << "atcd_T21(1)" << "dt_DDN";
}

void TstDataEntry::optionGroupIsOneTabStop()
{
    QFETCH(bool, historyTicked);
    QFETCH(int, key);
    QFETCH(QString, from);
    QFETCH(QString, expected);
    Window win;
    if (historyTicked)
        QTest::mouseClick(win.w.atcd_T21_Oui, Qt::LeftButton);
    QCOMPARE(win.w.atcd_T21_Oui->isChecked(), historyTicked);
    auto* start = win.panel.findChild<QWidget*>(from);
    QVERIFY(start);
    start->setFocus(Qt::MouseFocusReason);
    // The key is kept as an int in the table and cast back to Qt::Key here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(Window::focusName(), expected);
}

void TstDataEntry::spaceOnTheHistoryChangesNothing()
{
    Window win;
    win.tabFrom(win.w.Code);
    // Types straight into the focused inner line edit of the birth date.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15/03/1990"));
    Window::key(Qt::Key_Tab);
    const QString ageRisk = win.w.rr_AGE->text();
    // A non-empty age risk shows the typed date was taken.
    QVERIFY(!ageRisk.isEmpty());
    // Tab, then Space, as a user going through the form quickly does.
    Window::key(Qt::Key_Space);
    // Space on the focused, already ticked "Non" leaves the answer as it was, so the risk text is
    // unchanged.
    QVERIFY(win.w.atcd_T21_Non->isChecked());
    QVERIFY(!win.w.atcd_T21_Oui->isChecked());
    QCOMPARE(win.w.rr_AGE->text(), ageRisk);
}

void TstDataEntry::arrowsMoveInsideTheHistory()
{
    Window win;
    win.tabFrom(win.w.dt_DDN);
    QCOMPARE(Window::focusName(), QStringLiteral("atcd_T21(1)"));
    const QString ageRisk = win.w.rr_AGE->text();
    // An arrow moves to the other option and ticks it: an answer given on purpose.
    Window::key(Qt::Key_Left);
    QCOMPARE(Window::focusName(), QStringLiteral("atcd_T21(0)"));
    QVERIFY(win.w.atcd_T21_Oui->isChecked());
    // Ticking "Oui" changes the computed risk text.
    QVERIFY(win.w.rr_AGE->text() != ageRisk);
    // The group is still one Tab stop, now at "Oui".
    Window::key(Qt::Key_Tab);
    QCOMPARE(Window::focusName(), QStringLiteral("RUE"));
    Window::key(Qt::Key_Backtab);
    QCOMPARE(Window::focusName(), QStringLiteral("atcd_T21(0)"));
    // Right goes back to "Non", and the risk text returns to its earlier value.
    Window::key(Qt::Key_Right);
    QVERIFY(win.w.atcd_T21_Non->isChecked());
    QCOMPARE(win.w.rr_AGE->text(), ageRisk);
}

void TstDataEntry::unansweredGroupEntersAtItsFirstOption()
{
    // A question nobody answered yet: Tab enters at its first option, Tab leaves the group.
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* yes = new QRadioButton(QStringLiteral("Oui"), &window);
    auto* no = new QRadioButton(QStringLiteral("Non"), &window);
    auto* after = new QLineEdit(&window);
    auto* layout = new QHBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(yes), static_cast<QWidget*>(no),
                       static_cast<QWidget*>(after)})
        layout->addWidget(w);
    // The two buttons form one group. optiongroups::install then works on every group found under
    // the window.
    auto* group = new QButtonGroup(&window);
    group->addButton(yes);
    group->addButton(no);
    optiongroups::install(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    // With nothing ticked, Tab enters at "Oui", the group's first option, and the next Tab leaves
    // the group.
    QCOMPARE(QApplication::focusWidget(), yes);
    QTest::keyClick(yes, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    // Answered "Non" with the mouse: Tab now enters there, from either side.
    QTest::mouseClick(no, Qt::LeftButton);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), no);
    QTest::keyClick(no, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), no);
}

// "before" is the control that comes just before each slider in the Tab order. The test clicks
// button_sero before looking up the slider.
void TstDataEntry::sliderShowsItsFocus_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("slider");

    QTest::newRow("crown-rump length") << "DT_DATE" << "sb_LCC";
    QTest::newRow("nuchal translucency") << "LCC" << "sb_CN";
    QTest::newRow("serum result") << "Command3" << "sb_MS";
}

void TstDataEntry::sliderShowsItsFocus()
{
    QFETCH(QString, before);
    QFETCH(QString, slider);
    Window win;
    win.w.button_sero->click();
    auto* s = win.panel.findChild<QScrollBar*>(slider);
    QVERIFY(s);
    QApplication::processEvents();
    // What the slider's surroundings look like without the focus.
    const QRect around = s->geometry().adjusted(-3, -3, 3, 3);
    const QImage unfocused = s->parentWidget()->grab(around).toImage();
    win.tabFrom(win.panel.findChild<QWidget*>(before));
    QCOMPARE(Window::focusName(), slider);
    QApplication::processEvents();
    const QImage focused = s->parentWidget()->grab(around).toImage();
    // A ring of the highlight colour around the slider, the slider itself drawn as before.
    const QColor ring = s->palette().color(QPalette::Highlight);
    // The ring is checked at the middle of the top row, the middle of the left column and the
    // middle of the next-to-last row of the grabbed band.
    QCOMPARE(focused.pixelColor(around.width() / 2, 1), ring);
    QCOMPARE(focused.pixelColor(1, around.height() / 2), ring);
    QCOMPARE(focused.pixelColor(around.width() / 2, around.height() - 2), ring);
    QVERIFY(unfocused.pixelColor(around.width() / 2, 1) != ring);
    // Offset by the 3-pixel margin, this rectangle is exactly the slider's own area in the grab.
    // It must be identical with and without the focus.
    const QRect inside(3, 3, s->width(), s->height());
    QCOMPARE(focused.copy(inside), unfocused.copy(inside));
    // The keys still move it, and the ring goes with the focus.
    const int value = s->value();
    Window::key(Qt::Key_Right);
    QCOMPARE(s->value(), value + 1);
    Window::key(Qt::Key_Tab);
    QApplication::processEvents();
    // Once Tab moves the focus away, the top band pixel is back to its unfocused colour.
    QCOMPARE(s->parentWidget()->grab(around).toImage().pixelColor(around.width() / 2, 1),
             unfocused.pixelColor(around.width() / 2, 1));
}

void TstDataEntry::sliderKeys_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("delta");

    // Arrow keys move the sliders by 1. Page keys move them by 5 on LCC and CN and by 100 on MS.
    // PageUp raises the value and PageDown lowers it.
    QTest::newRow("LCC right") << "sb_LCC" << int(Qt::Key_Right) << 1;
    QTest::newRow("LCC left") << "sb_LCC" << int(Qt::Key_Left) << -1;
    QTest::newRow("LCC page up") << "sb_LCC" << int(Qt::Key_PageUp) << 5;
    QTest::newRow("LCC page down") << "sb_LCC" << int(Qt::Key_PageDown) << -5;
    QTest::newRow("CN right") << "sb_CN" << int(Qt::Key_Right) << 1;
    QTest::newRow("CN page up") << "sb_CN" << int(Qt::Key_PageUp) << 5;
    QTest::newRow("MS right") << "sb_MS" << int(Qt::Key_Right) << 1;
    QTest::newRow("MS page up") << "sb_MS" << int(Qt::Key_PageUp) << 100;
    QTest::newRow("MS page down") << "sb_MS" << int(Qt::Key_PageDown) << -100;
}

void TstDataEntry::sliderKeys()
{
    QFETCH(QString, slider);
    QFETCH(int, key);
    QFETCH(int, delta);
    Window win;
    win.w.button_sero->click();
    auto* s = win.panel.findChild<QScrollBar*>(slider);
    QVERIFY(s);
    // Clicked into, as with the mouse (the handle sits mid-way).
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() / 2, s->height() / 2));
    QCOMPARE(Window::focusName(), slider);
    const int before = s->value();
    QTest::keyClick(s, Qt::Key(key));
    QCOMPARE(s->value(), before + delta);
    // The LCC label shows the value with " mm". rr_MS shows the bare number.
    if (slider == QLatin1String("sb_LCC"))
        QCOMPARE(win.w.LCC->text(), QStringLiteral("%1 mm").arg(before + delta));
    if (slider == QLatin1String("sb_MS"))
        QCOMPARE(win.w.rr_MS->text(), QString::number(before + delta));
}

void TstDataEntry::crlSliderKeepsItsWidth()
{
    Window win;
    QSet<QString> weekdays;
    QSet<int> widths;
    // Fifteen slider values in a row, each followed by a forced layout pass so the slider's width
    // reflects the new label text at once.
    for (int crl = 50; crl <= 64; ++crl) {
        testsupport::dragSlider(win.w.sb_LCC, crl);
        QApplication::processEvents();
        if (win.panel.layout())
            win.panel.layout()->activate();
        // The first word of the post-echo date label, its weekday.
        weekdays << win.w.Label_DDG_PostEcho->text().section(QLatin1Char(' '), 0, 0);
        widths << win.w.sb_LCC->width();
    }
    // All seven weekdays must show up, so the label text really changes across the sweep. Yet the
    // slider keeps a single width throughout.
    QVERIFY(weekdays.size() == 7);
    QCOMPARE(widths.size(), 1);
}

// ---- Window size and placement ----

void TstDataEntry::windowFit_data()
{
    QTest::addColumn<QRect>("current");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QRect>("expected");

    // The 1366 x 740 screen is the same one windowFit passes. 16 pixels are left for a scroll bar.
    const QRect screen(0, 0, 1366, 740);
    QTest::newRow("grows in place") << QRect(8, 8, 900, 500) << QSize(1000, 700) << QRect(8, 8, 1000, 700);
    // Here 300 + 700 overruns the 740-pixel screen, so the window moves up to 740 - 700 = 40.
    QTest::newRow("moved up to fit") << QRect(8, 300, 900, 400) << QSize(1000, 700) << QRect(8, 40, 1000, 700);
    QTest::newRow("cut to the screen, room for a scroll bar")
        << QRect(8, 8, 900, 400) << QSize(1000, 900) << QRect(8, 0, 1016, 740);
    QTest::newRow("shrinks") << QRect(8, 8, 1000, 700) << QSize(1000, 500) << QRect(8, 8, 1000, 500);
    // 2000 is wider than the screen, so the window is cut to 1366 and moved to x 0.
    QTest::newRow("too wide") << QRect(100, 8, 900, 400) << QSize(2000, 500) << QRect(0, 8, 1366, 500);
    Q_UNUSED(screen);
}

void TstDataEntry::windowFit()
{
    QFETCH(QRect, current);
    QFETCH(QSize, wanted);
    QFETCH(QRect, expected);
    // No frame margins are given, and 16 is the scroll-bar allowance.
    QCOMPARE(windowfit::fitted(current, wanted, QMargins(), QRect(0, 0, 1366, 740), 16), expected);
}

void TstDataEntry::contentScaleThatFits_data()
{
    QTest::addColumn<QSize>("room");
    QTest::addColumn<int>("expected");

    // The window modelled as a part that keeps its size (bars, margins) and one that follows
    // the content scale: 200 x 90 + 950 x 640 at 100 %.
    QTest::newRow("fits at the normal size") << QSize(1366, 740) << 100;
    // At 100 % the model needs 200 + 950 by 90 + 640, that is 1150 x 730.
    QTest::newRow("just fits at the normal size") << QSize(1150, 730) << 100;
    QTest::newRow("one pixel short: one step down") << QSize(1149, 730) << 95;
    // The height limit is 90 + 6.4p ≤ 540, so p ≤ 70.3. At 70 % it needs 538, while at 75 % it
    // needs 570.
    QTest::newRow("200 % on 1920 x 1080: the height decides") << QSize(960, 540) << 70;
    // At 65 % the width is 200 + 617 = 817 exactly. 950 × 65 / 100 = 617.5, truncated by integer
    // division.
    QTest::newRow("the width decides") << QSize(817, 1000) << 65;
    // At 85 % the size is 200 + 807 by 90 + 544, exactly 1007 x 634.
    QTest::newRow("exactly at a step") << QSize(1007, 634) << 85;
    // Even 60 % needs 770 x 474, yet 60 is returned as the lowest scale.
    QTest::newRow("nothing fits: the floor") << QSize(500, 300) << 60;
}

void TstDataEntry::contentScaleThatFits()
{
    QFETCH(QSize, room);
    QFETCH(int, expected);
    QList<int> tried;
    const auto sizeAt = [&](int percent) {
        // Records every scale asked for, to check the order and number of tries below.
        tried << percent;
        return QSize(200 + 950 * percent / 100, 90 + 640 * percent / 100);
    };
    QCOMPARE(windowfit::fittingScale(room, sizeAt), expected);
    // The normal size first, never below the floor, each scale once and a handful of tries: each
    // try redraws the whole window.
    QCOMPARE(tried.first(), 100);
    QVERIFY(*std::min_element(tried.begin(), tried.end()) >= 60);
    QCOMPARE(QSet<int>(tried.begin(), tried.end()).size(), tried.size());
    QVERIFY2(tried.size() <= 4, qPrintable(QString::number(tried.size())));
}

void TstDataEntry::scaledFontsComeBackWithHeldWidths()
{
    QWidget root;
    QFont normal = root.font();
    normal.setPointSizeF(10);
    root.setFont(normal);
    // plain inherits the root's 10-point font. large sets its own 14-point bold font. held keeps a
    // width wide enough for the longest date text.
    auto* plain = new QLabel(QStringLiteral("Nom :"), &root);
    auto* large = new QLabel(QStringLiteral("1/286 a terme"), &root);
    QFont bold = large->font();
    bold.setBold(true);
    bold.setPointSizeF(14);
    large->setFont(bold);
    auto* held = new QLabel(QStringLiteral("12 S.A"), &root);
    const QStringList longest = {QStringLiteral("lundi 06 septembre 2026")};
    heldwidth::hold(held, longest);
    const int heldNormal = held->width();

    windowfit::scaleFonts(&root, 60);
    // 60 % of 10 points is 6.
    QCOMPARE(plain->font().pointSizeF(), 6.0);
    // A font set on a child follows the scale too, keeping its boldness.
    QCOMPARE(large->font().pointSizeF(), 14 * 0.6);
    QVERIFY(large->font().bold());
    // The held width narrows with the font and still holds the longest text.
    QVERIFY(held->width() < heldNormal);
    QVERIFY(held->width() >= held->fontMetrics().horizontalAdvance(longest.first()));

    // From one scale to another and back: the normal sizes, not a scale of a scale.
    windowfit::scaleFonts(&root, 80);
    windowfit::scaleFonts(&root, 100);
    // Sizes come from the remembered normal ones. Going from 6 points at 60 % to 80 % gives 8, not
    // 4.8, and 100 % gives the normal 10 again.
    QCOMPARE(plain->font().pointSizeF(), 10.0);
    QCOMPARE(large->font().pointSizeF(), 14.0);
    QCOMPARE(held->width(), heldNormal);
}

void TstDataEntry::centredInsideScreen_data()
{
    QTest::addColumn<QRect>("over");
    QTest::addColumn<QPoint>("expected");

    // The dialog is 300 x 200. Over the owner (100, 100, 800, 600) it comes out at 349, 299, one
    // pixel left of and above the exact middle 350, 300.
    QTest::newRow("centred on the owner") << QRect(100, 100, 800, 600) << QPoint(349, 299);
    // Centred over this small owner, the dialog would start above and left of the room. It is held
    // at x 0 and at y 30, the top of the room.
    QTest::newRow("kept below the panel") << QRect(0, 0, 300, 100) << QPoint(0, 30);
    // Centred, it would end past 1366, so it is pushed back to 1366 - 300 = 1066.
    QTest::newRow("kept inside at the right") << QRect(1200, 200, 200, 200) << QPoint(1066, 199);
}

void TstDataEntry::centredInsideScreen()
{
    QFETCH(QRect, over);
    QFETCH(QPoint, expected);
    // The room starts 30 pixels down and is 738 high.
    QCOMPARE(windowplacement::centred(QSize(300, 200), over, QRect(0, 30, 1366, 738)), expected);
}

// ---- French texts ----

void TstDataEntry::frenchTexts()
{
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(texts.contains(QStringLiteral("Annuler")), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(texts.contains(QStringLiteral("Tout sélectionner")), qPrintable(texts.join(QLatin1Char('|'))));
    QCOMPARE(QLocale().monthName(3), QStringLiteral("mars"));
    QDateEdit date;
    QCOMPARE(date.locale().language(), QLocale::French);

    // The file dialogs' type column, left in English by Qt's catalogue.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("DATA")));
    const QAbstractFileIconProvider provider;
    // A real folder made in a temporary directory, to ask the icon provider for its type text.
    QCOMPARE(provider.type(QFileInfo(dir.filePath(QStringLiteral("DATA")))), QStringLiteral("Dossier"));
    // Their size and date columns, which Qt writes in the system's language.
    QCOMPARE(frenchfiles::sizeText(178), QStringLiteral("178 octets"));
    QCOMPARE(frenchfiles::dateText(QDateTime(QDate(2026, 12, 14), QTime(0, 18))), QStringLiteral("14/12/2026 00:18"));
}

void TstDataEntry::folderPromptAboveTree()
{
    QFileDialog dialog(nullptr, QStringLiteral("Rechercher un dossier"));
    // Qt's own dialog, not the platform's, so that its child widgets exist and can be found by
    // name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    prompts::placeAboveTree(dialog, QStringLiteral("Localiser le Dossier de Travail"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("folderPrompt"));
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Localiser le Dossier de Travail"));
    auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QVERIFY(list);
    // The bottom edge of the label, in dialog coordinates, is at or above the top of the file
    // list.
    QVERIFY(label->mapTo(&dialog, QPoint(0, label->height())).y() <= list->mapTo(&dialog, QPoint(0, 0)).y());
}

// ---- Counts: pregnancies, births, foetuses ----

void TstDataEntry::typedCounts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // "refused" means one prompt is expected. Refused rows keep the starting "1". "02" is kept as
    // "2". 0 is accepted for Pare but refused for Geste, and -1 is refused for foetuses.
    QTest::addColumn<QString>("kept");     // the field's text once left
    QTest::addColumn<bool>("refused");
    QTest::newRow("Geste 3") << "Geste" << "3" << "3" << false;
    QTest::newRow("Geste 02 is 2") << "Geste" << "02" << "2" << false;
    QTest::newRow("Geste deux") << "Geste" << "deux" << "1" << true;
    QTest::newRow("Geste emptied") << "Geste" << "" << "1" << true;
    QTest::newRow("Geste 0") << "Geste" << "0" << "1" << true;
    QTest::newRow("Pare 0") << "Pare" << "0" << "0" << false;
    QTest::newRow("Pare 2.5") << "Pare" << "2.5" << "1" << true;
    QTest::newRow("foetuses 2") << "NombreFoetus" << "2" << "2" << false;
    QTest::newRow("foetuses emptied") << "NombreFoetus" << "" << "1" << true;
    QTest::newRow("foetuses deux") << "NombreFoetus" << "deux" << "1" << true;
    QTest::newRow("foetuses -1") << "NombreFoetus" << "-1" << "1" << true;
}

// What is not a whole number is refused with a message naming the field, and the previous
// count comes back: "" or "deux" foetuses never give the leave of triplets.
void TstDataEntry::typedCounts()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, refused);
    Window win;
    auto* combo = win.panel.findChild<QComboBox*>(field);
    QVERIFY(combo);
    // Every count field starts at "1".
    QCOMPARE(combo->currentText(), QStringLiteral("1"));
    if (refused)
        win.service().queue(QStringLiteral("ok"));
    combo->setFocus(Qt::TabFocusReason);
    // The field is emptied with select-all and Delete before typing, so an empty "typed" value
    // tests an emptied field.
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(combo->lineEdit(), typed);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    QCOMPARE(combo->currentText(), kept);
    const QList<prompts::PromptRecord>& shown = win.service().records();
    QCOMPARE(shown.size(), refused ? 1 : 0);
    if (refused) {
        QVERIFY2(shown.first().text.contains(QStringLiteral("n'est pas un nombre entier")), qPrintable(shown.first().text));
        // The prompt title is the field's name, except for NombreFoetus, which is titled "Nombre
        // de foetus".
        QCOMPARE(shown.first().title, field == QStringLiteral("NombreFoetus") ? QStringLiteral("Nombre de foetus") : field);
    }
    QVERIFY(win.service().failures().isEmpty());
}

// Builds the application object and runs the slots. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstDataEntry)
#include "tst_data_entry.moc"
