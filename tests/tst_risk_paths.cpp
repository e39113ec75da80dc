// The risk frames after edits in any order: every risk row, colour, ratio, advice and value
// must be what a direct entry of the final values gives. The faults seen when sliders are
// moved back and forth and dates corrected, then random paths of edits from a fixed seed.
#include "tst_risk_host.h"

#include "core/WidgetProps.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include "SliderMoves.h"
#include <QtTest>
#include <functional>

namespace {

// Today's date of the sessions where these faults were seen.
const QDate kToday(2024, 3, 15);

const QString kRedAdvice = QStringLiteral("ATTENTION!!! AMNIOCENTESE RECOMMANDEE !!!");
const QString kOrangeAdvice = QStringLiteral("ECHOGRAPHIE PAR SUPER-REFERENT RECOMMANDEE");
const QString kGreenAdvice = QStringLiteral("L'amniocentèse ne semble pas justifiée par ce risque.");

// Joins the background and foreground colour names of a field as "back/fore", for example
// "#ff0000/#ffffff" for a red field with white text. Every colour expectation in these tests is
// written in this form.
QString colours(const QWidget* w)
{
    return widgetprops::backColour(w).name() + QLatin1Char('/') + widgetprops::foreColour(w).name();
}

// Sends a double-click at (3, 3) to the widget's child QLineEdit when it has one, as a QDateEdit
// does, or otherwise to the widget itself. sendEvent delivers the event at once, so the panel's
// handler has run by the time this returns.
void sendDoubleClick(QWidget* w)
{
    QWidget* target = w->findChild<QLineEdit*>() ? w->findChild<QLineEdit*>() : w;
    const QPointF pos(3, 3);
    QMouseEvent event(QEvent::MouseButtonDblClick, pos, target->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// One blank record, as after start-up.
struct Session {
    // Members are built in declaration order, so the host and the prompt guard exist before the
    // panel is given the host.
    FakeRiskHost host;
    // The random paths check that this guard's records are still empty after every path, so no
    // edit there may leave a record in it.
    prompts::ScriptedPromptGuard prompts;
    RiskPanel panel{host};
    // Declared after the panel so the reference binds to a constructed panel's widget set.
    const RiskWidgets& w = panel.widgets();

    // Both the edited session and the direct-entry session start from these same defaults, which
    // is what lets their states be compared line by line.
    Session() { panel.applyDefaults(); }

    // Reads the "MSG" entry the panel wrote to the host; it is an empty string while nothing has
    // been written.
    QString advice() const { return host.panels.value(QStringLiteral("MSG")); }
    // Each key click steps CN once; 30 presses of '+' take the default "1,5 mm" to "4,5 mm", so
    // each press moves 0.1 mm.
    void pressInCn(char key, int times)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(w.CN, key);
    }
    // Each trigger flips FrameSERO: historyCountedOnce shows it with one trigger and hides it with
    // the next.
    void toggleSerumView() { panel.serumViewAction()->trigger(); }
};

// The inputs the risks are a function of, read from a panel.
struct Inputs {
    QDate measurement, birth, start, tripleTest;
    bool history = false;
    int crl = 0, nt = 0;
    QString serumText;
    bool serumShown = false;

    // Snapshot of every input the risks depend on, taken after a path of edits so the same values
    // can be entered afresh.
    static Inputs of(const Session& s)
    {
        Inputs in;
        in.measurement = s.w.DT_DATE->date();
        in.birth = s.w.dt_DDN->date();
        in.start = s.w.DT_DDG->date();
        in.tripleTest = s.w.DT_SERO->date();
        in.history = s.w.atcd_T21_Oui->isChecked();
        in.crl = s.w.sb_LCC->value();
        in.nt = s.w.sb_CN->value();
        in.serumText = s.w.rr_MS->text();
        // isHidden rather than isVisible, because most tests never show the panel, and an unshown
        // panel's children all report not visible.
        in.serumShown = !s.w.FrameSERO->isHidden();
        return in;
    }

    // Enters the values straight into a blank record, each once, the triple-test date last
    // (the dating rules reset it, as a record load does).
    void enterInto(Session& s) const
    {
        s.w.DT_DATE->setDate(measurement);
        s.w.DT_DDG->setDate(start);
        s.w.dt_DDN->setDate(birth);
        if (history)
            s.w.atcd_T21_Oui->click();
        // The length is dragged before the nuchal value because a new length resets sb_CN to its
        // median (newLengthStartsAtTheMedian); in the other order the measured value would be
        // lost.
        testsupport::dragSlider(s.w.sb_LCC, crl);
        testsupport::dragSlider(s.w.sb_CN, nt);
        // Shown before rr_MS is set, since hiding the frame writes the age risk into rr_MS
        // (historyCountedOnce); setting the text afterwards makes it the final value.
        if (serumShown)
            s.panel.MontreSERO();
        s.w.rr_MS->setText(serumText);
        s.w.DT_SERO->setDate(tripleTest);
    }

    // One line naming every input, put before the differences so a failing case can be rebuilt by
    // hand.
    QString describe() const
    {
        return QStringLiteral("DT_DATE %1, DDN %2, DDG %3, SERO %4, ATCD %5, LCC %6, CN %7, MS \"%8\", frame %9")
            .arg(measurement.toString(Qt::ISODate), birth.toString(Qt::ISODate), start.toString(Qt::ISODate),
                 tripleTest.toString(Qt::ISODate))
            .arg(history)
            .arg(crl)
            .arg(nt)
            .arg(serumText)
            .arg(serumShown ? QStringLiteral("shown") : QStringLiteral("hidden"));
    }
};

// Everything the window shows, saves and reports of the risks, as "name=value" lines.
QStringList state(const Session& s)
{
    // Built in a fixed order, so the lists of two sessions always have equal length and can be
    // compared index by index.
    QStringList out;
    for (const char* name : {"Age", "rr_AGE", "rr_age_1", "rr_age_2", "LCC", "CN", "JG", "rr_CN", "rr_cn_1", "rr_cn_2",
                             "rr_MS", "RV_MS", "rr_RI", "rr_ri_1", "rr_ri_2"}) {
        const auto* f = s.panel.findChild<QLineEdit*>(QString::fromLatin1(name));
        // Colours of a field on screen (a hidden frame keeps the colours it had: nobody sees them).
        const bool seen = f->isVisibleTo(&s.panel);
        // An unseen field gives an empty colour and "false", so stale colours inside a hidden
        // frame never count as a difference.
        out << QStringLiteral("%1=%2 %3 %4").arg(QString::fromLatin1(name), f->text(), seen ? colours(f) : QString()).arg(seen);
    }
    for (const char* name : {"labelCN50", "LabelMOM", "LabelDELTA", "LabelLR", "Label_DDG_PostEcho", "label_sa_cn",
                             "Label_sa_TRI", "Label_DPA"}) {
        const auto* l = s.panel.findChild<QLabel*>(QString::fromLatin1(name));
        // The widgetprops tag of each label is compared along with its text.
        out << QStringLiteral("%1=%2 [%3]").arg(QString::fromLatin1(name), l->text(), widgetprops::tag(l));
    }
    out << QStringLiteral("tags=%1 %2").arg(widgetprops::tag(s.w.rr_AGE), widgetprops::tag(s.w.rr_CN));
    out << QStringLiteral("sb_MS=%1").arg(s.w.sb_MS->value());
    out << QStringLiteral("MSG=") + s.advice();
    out << QStringLiteral("SA=") + s.host.panels.value(QStringLiteral("SA"));
    const RiskValues& v = s.panel.values();
    // Doubles are printed with 17 significant digits, enough to tell any two distinct doubles
    // apart, so results that differ only in their last bits still show up.
    out << QStringLiteral("age=%1 %2 %3 %4").arg(v.ageRiskTerm, 0, 'g', 17).arg(v.ageRiskUltrasound, 0, 'g', 17)
               .arg(v.ageRiskTripleTest, 0, 'g', 17).arg(v.ageDenominator);
    out << QStringLiteral("nuchal=%1 %2 %3 %4 %5 %6").arg(v.measuredNuchal).arg(v.medianNuchal).arg(v.mom, 0, 'g', 17)
               .arg(v.likelihoodRatio, 0, 'g', 17).arg(v.nuchalRiskTerm, 0, 'g', 17).arg(v.nuchalRiskUltrasound, 0, 'g', 17);
    out << QStringLiteral("serum=%1 %2 %3 %4 %5").arg(v.serumDenominator).arg(v.serumRisk, 0, 'g', 17).arg(v.integratedTerm)
               .arg(v.integratedUltrasound).arg(v.integratedTripleTest);
    out << QStringLiteral("dating=%1 %2 %3 %4").arg(v.crownRumpLength).arg(v.ultrasoundWeeksDays)
               .arg(v.ultrasoundStart.toString(Qt::ISODate)).arg(v.tripleTestWeeks);
    return out;
}

// The differences between a panel and the direct entry of its final values (empty when none).
QStringList differencesFromDirectEntry(const Session& path)
{
    // Enters the path's final inputs into a fresh session, then compares the two states line by
    // line. Only lines that differ are kept, each shown as a pair.
    const Inputs in = Inputs::of(path);
    Session direct;
    in.enterInto(direct);
    const QStringList a = state(path);
    const QStringList b = state(direct);
    QStringList out;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            out << QStringLiteral("  after the edits: %1\n  direct entry:    %2").arg(a[i], b[i]);
    // The input description is added only when something differs, so an empty list means
    // agreement.
    if (!out.isEmpty())
        out.prepend(in.describe());
    return out;
}

// do/while(false) makes the macro a single statement. QVERIFY2 returns from the calling test
// function on failure, so it can only be used inside a void test slot.
#define COMPARE_WITH_DIRECT_ENTRY(session)                                                                           \
    do {                                                                                                             \
        const QStringList diff = differencesFromDirectEntry(session);                                               \
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join(QLatin1Char('\n'))));                                         \
    } while (false)

using Edit = std::function<void(Session&)>;

} // namespace

// Registers the edit type with the meta-type system, which QTest::addColumn<Edit> and QFETCH
// require.
Q_DECLARE_METATYPE(Edit)

class TstRiskPaths : public QObject {
    Q_OBJECT

private slots:
    // Fixes "now" at kToday 10:00, so birth dates written relative to kToday give stable ages,
    // such as exactly 35 years.
    void initTestCase() { clock_service::setFixed(QDateTime(kToday, QTime(10, 0))); }
    // Passes a null QDateTime once every test has run.
    void cleanupTestCase() { clock_service::setFixed(QDateTime()); }

    void integratedRiskFollowsAnUnchangedNuchalText();
    void rowsFollowAnUnchangedAgeText_data();
    void rowsFollowAnUnchangedAgeText();
    void measuredTranslucencySurvivesDateChanges_data();
    void measuredTranslucencySurvivesDateChanges();
    void newLengthStartsAtTheMedian();
    void historyCountedOnce();
    void laboratoryValueSurvivesHidingTheFrame_data();
    void laboratoryValueSurvivesHidingTheFrame();
    void hiddenFrameAdviceFollowsNuchalRows();
    void serumEntrySelectedForTyping_data();
    void serumEntrySelectedForTyping();
    void randomPathsMatchDirectEntry();
};

// A birth date of 1979-03-15 makes the mother exactly 45 on kToday. The frame is shown with a
// serum value of 10000, then the nuchal value is raised by 30 presses. The expected ratio of 1000
// gives a nuchal risk of 1/1 and an integrated risk of 1/10, shown red.
void TstRiskPaths::integratedRiskFollowsAnUnchangedNuchalText()
{
    Session s;
    s.w.dt_DDN->setDate(QDate(1979, 3, 15));
    s.panel.MontreSERO();
    s.w.rr_MS->setText(QStringLiteral("10000"));
    QCOMPARE(s.w.CN->text(), QStringLiteral("1,5 mm"));
    s.pressInCn('+', 30);
    QCOMPARE(s.w.CN->text(), QStringLiteral("4,5 mm"));
    QCOMPARE(s.w.rr_CN->text(), QStringLiteral("1/1 a terme"));
    QCOMPARE(s.w.rr_RI->text(), QStringLiteral("1/10 a terme"));
    QCOMPARE(colours(s.w.rr_RI), QStringLiteral("#ff0000/#ffffff"));
    QCOMPARE(s.advice(), kRedAdvice);
    QCOMPARE(s.panel.values().likelihoodRatio, 1000.0);
    QCOMPARE(s.panel.values().integratedTerm, 10);
    COMPARE_WITH_DIRECT_ENTRY(s);
}

// Each row is a path of edits, the field whose text and colours are checked afterwards, and the
// expected "text colours" string.
void TstRiskPaths::rowsFollowAnUnchangedAgeText_data()
{
    QTest::addColumn<Edit>("edits");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // Moving the birth date by one day leaves the age text at "1/176 a terme". The nuchal row must
    // still match a direct entry of the later date.
    QTest::newRow("nuchal risk after 20/01 then 21/01/1986") << Edit([](Session& s) {
        testsupport::dragSlider(s.w.sb_CN, 15); // measured at the median
        s.w.dt_DDN->setDate(QDate(1986, 1, 20));
        QCOMPARE(s.w.rr_AGE->text(), QStringLiteral("1/176 a terme"));
        s.w.dt_DDN->setDate(QDate(1986, 1, 21));
        QCOMPARE(s.w.rr_AGE->text(), QStringLiteral("1/176 a terme"));
    }) << QStringLiteral("rr_CN") << QStringLiteral("1/801 a terme #00ff00/#000000");
    // Shared by the next two rows: the birth date is corrected while the frame is shown and holds
    // no laboratory result.
    const Edit birthCorrected = [](Session& s) {
        s.w.dt_DDN->setDate(QDate(1989, 3, 15));
        testsupport::dragSlider(s.w.sb_CN, 30);
        s.toggleSerumView();
        s.w.dt_DDN->setDate(QDate(1989, 2, 26));
    };
    // The frame shown without a laboratory's result: no ratio, whatever the birth date.
    QTest::newRow("serum ratio after 15/03 then 26/02/1989") << birthCorrected << QStringLiteral("RV_MS")
                                                            << QStringLiteral(" #ffffff/#000000");
    QTest::newRow("nuchal row at the ultrasound, same edits") << birthCorrected << QStringLiteral("rr_cn_1")
                                                             << QStringLiteral("a 12 S.A = 1/22 #ff0000/#ffffff");
}

// Checks the one field named by the row first, then the whole state against a direct entry.
void TstRiskPaths::rowsFollowAnUnchangedAgeText()
{
    QFETCH(Edit, edits);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    Session s;
    edits(s);
    const auto* f = s.panel.findChild<QLineEdit*>(field);
    QCOMPARE(f->text() + QLatin1Char(' ') + colours(f), expected);
    COMPARE_WITH_DIRECT_ENTRY(s);
}

// Five ways of changing the dates, each run after a 35-year-old's nuchal value has been set to 30.
void TstRiskPaths::measuredTranslucencySurvivesDateChanges_data()
{
    QTest::addColumn<Edit>("dateChange");
    QTest::newRow("triple test received") << Edit([](Session& s) { s.w.button_sero->click(); });
    QTest::newRow("double click on DT_DDG") << Edit([](Session& s) { sendDoubleClick(s.w.DT_DDG); });
    QTest::newRow("DT_DDG typed") << Edit([](Session& s) { s.w.DT_DDG->setDate(s.w.DT_DDG->date().addDays(-9)); });
    QTest::newRow("DT_DATE changed") << Edit([](Session& s) { s.w.DT_DATE->setDate(s.w.DT_DATE->date().addDays(-3)); });
    QTest::newRow("DDG from the DDR") << Edit([](Session& s) {
        s.w.dt_DDR->setDate(s.w.dt_DDR->date().addDays(-5));
        s.w.Command6->click();
    });
}

// After any of the date changes, the slider must still hold 30 ("3 mm"), and rr_CN keeps its red
// colours.
void TstRiskPaths::measuredTranslucencySurvivesDateChanges()
{
    QFETCH(Edit, dateChange);
    Session s;
    s.w.dt_DDN->setDate(kToday.addYears(-35));
    testsupport::dragSlider(s.w.sb_CN, 30);
    QCOMPARE(s.w.rr_CN->text(), QStringLiteral("1/32 a terme"));
    dateChange(s);
    QCOMPARE(s.w.sb_CN->value(), 30);
    QCOMPARE(s.w.CN->text(), QStringLiteral("3 mm"));
    QCOMPARE(colours(s.w.rr_CN), QStringLiteral("#ff0000/#ffffff"));
    COMPARE_WITH_DIRECT_ENTRY(s);
}

// With the nuchal value at 30, dragging the length to 62 resets sb_CN to 16, shown as "1,6 mm". CN
// shows the slider value divided by ten, in millimetres.
void TstRiskPaths::newLengthStartsAtTheMedian()
{
    Session s;
    testsupport::dragSlider(s.w.sb_CN, 30);
    testsupport::dragSlider(s.w.sb_LCC, 62);
    QCOMPARE(s.w.sb_CN->value(), 16);
    QCOMPARE(s.w.CN->text(), QStringLiteral("1,6 mm"));
}

// Ticking the history turns the age row into 1/123. Showing and then hiding the frame puts 1513
// into rr_MS, yet serumDenominator stays 123, so the history is counted once.
void TstRiskPaths::historyCountedOnce()
{
    Session s; // 20 years old, NT at the median
    s.w.atcd_T21_Oui->click();
    QCOMPARE(s.w.rr_AGE->text(), QStringLiteral("1/123 a terme"));
    s.toggleSerumView(); // shown: no laboratory's result yet
    QCOMPARE(s.w.rr_MS->text(), QString());
    s.toggleSerumView();
    // Hidden, the age risk alone goes into rr_MS; the serum risk adds the history once.
    QCOMPARE(s.w.rr_MS->text(), QStringLiteral("1513"));
    QCOMPARE(s.panel.values().serumDenominator, 123);
    QCOMPARE(s.w.rr_RI->text(), QStringLiteral("1/559 a terme"));
    QCOMPARE(s.w.rr_CN->text(), QStringLiteral("1/557 a terme"));
}

// Pairs of edits that hide and then show the frame, combining the F4 action, a double-click on
// Label12, the button and CacheSERO.
void TstRiskPaths::laboratoryValueSurvivesHidingTheFrame_data()
{
    QTest::addColumn<Edit>("hide");
    QTest::addColumn<Edit>("show");
    const Edit f4 = [](Session& s) { s.toggleSerumView(); };
    const Edit label12 = [](Session& s) { sendDoubleClick(s.w.Label12); };
    const Edit button = [](Session& s) { s.w.button_sero->click(); };
    QTest::newRow("F4, F4") << f4 << f4;
    QTest::newRow("double click on DDG, twice") << label12 << label12;
    QTest::newRow("F4, triple test received") << f4 << button;
    QTest::newRow("frame double click, F4") << Edit([](Session& s) { s.panel.CacheSERO(); }) << f4;
}

// A 35-year-old at the median nuchal value with a serum value of 1000 gives 1/4546. After hiding
// and showing the frame, the same text, integrated row and green advice must come back.
void TstRiskPaths::laboratoryValueSurvivesHidingTheFrame()
{
    QFETCH(Edit, hide);
    QFETCH(Edit, show);
    Session s;
    s.w.dt_DDN->setDate(kToday.addYears(-35));
    testsupport::dragSlider(s.w.sb_CN, 15); // measured at the median
    s.w.button_sero->click();
    s.w.rr_MS->setText(QStringLiteral("1000"));
    const QString integrated = s.w.rr_RI->text();
    QCOMPARE(integrated, QStringLiteral("1/4546 a terme"));

    hide(s);
    QVERIFY(s.w.FrameSERO->isHidden());
    show(s);
    QVERIFY(!s.w.FrameSERO->isHidden());
    QCOMPARE(s.w.rr_MS->text(), QStringLiteral("1000"));
    QCOMPARE(s.w.rr_RI->text(), integrated);
    QCOMPARE(s.advice(), kGreenAdvice);
}

// While the frame is hidden, the advice follows the nuchal rows. At 22, the term row (1/343) is
// orange and the 12-week row (1/240) is red; the advice is red because that row is written last.
void TstRiskPaths::hiddenFrameAdviceFollowsNuchalRows()
{
    Session s;
    s.w.dt_DDN->setDate(kToday.addYears(-35));
    testsupport::dragSlider(s.w.sb_CN, 15); // measured at the median
    s.w.button_sero->click();
    s.w.rr_MS->setText(QStringLiteral("1000"));
    QCOMPARE(s.advice(), kGreenAdvice);
    s.panel.CacheSERO();
    testsupport::dragSlider(s.w.sb_CN, 30); // nuchal rows red
    QCOMPARE(s.advice(), kRedAdvice);
    testsupport::dragSlider(s.w.sb_CN, 22); // orange at term, red at the ultrasound: the latter is written last
    QCOMPARE(s.w.rr_CN->text(), QStringLiteral("1/343 a terme"));
    QCOMPARE(s.w.rr_cn_1->text(), QStringLiteral("a 12 S.A = 1/240"));
    QCOMPARE(s.advice(), kRedAdvice);
    testsupport::dragSlider(s.w.sb_CN, 15);
    QCOMPARE(s.advice(), kGreenAdvice);
    // Shown again: the integrated rows give the advice.
    s.toggleSerumView();
    s.w.rr_MS->setText(QStringLiteral("100"));
    QCOMPARE(s.advice(), kOrangeAdvice);
}

void TstRiskPaths::serumEntrySelectedForTyping_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("F4") << false;
    QTest::newRow("triple test received") << true;
}

// The panel is shown for real and made the active window, because focus and selection only apply
// in an active window.
void TstRiskPaths::serumEntrySelectedForTyping()
{
    QFETCH(bool, byButton);
    Session s;
    s.panel.show();
    s.panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.panel));
    if (byButton)
        QTest::mouseClick(s.w.button_sero, Qt::LeftButton);
    else
        QTest::keyClick(&s.panel, Qt::Key_F4);
    QVERIFY(!s.w.FrameSERO->isHidden());
    QVERIFY(s.w.rr_MS->hasFocus());
    // Selected text equal to the full text means the whole field is selected, so the typed "1000"
    // replaces it, and sb_MS follows the new text.
    QCOMPARE(s.w.rr_MS->selectedText(), s.w.rr_MS->text());
    QTest::keyClicks(s.w.rr_MS, QStringLiteral("1000"));
    QCOMPARE(s.w.rr_MS->text(), QStringLiteral("1000"));
    QCOMPARE(s.w.sb_MS->value(), 1000);
}

void TstRiskPaths::randomPathsMatchDirectEntry()
{
    // A fixed seed makes every path the same on each run, so a failure can be replayed.
    QRandomGenerator random(20240315);
    // bounded(low, high) excludes high, so high + 1 makes pick inclusive: pick(0, 30) can return
    // 30.
    const auto pick = [&random](int low, int high) { return int(random.bounded(low, high + 1)); };
    // Birth dates fall about 19 to 45 years before kToday, and triple-test dates 70 to 130 days
    // after DDG. Serum edits do nothing while the frame is hidden, and the last edit shows or
    // hides the frame depending on its current state.
    const QList<std::function<void(Session&)>> edits{
        [&](Session& s) { s.w.dt_DDN->setDate(kToday.addDays(-pick(19 * 365 + 40, 45 * 365))); },
        [&](Session& s) { s.w.DT_DATE->setDate(kToday.addDays(-pick(0, 30))); },
        [&](Session& s) { sendDoubleClick(s.w.DT_DATE); },
        [&](Session& s) { s.w.DT_DDG->setDate(kToday.addDays(-pick(40, 120))); },
        [&](Session& s) { sendDoubleClick(s.w.DT_DDG); },
        [&](Session& s) { s.w.DT_SERO->setDate(s.w.DT_DDG->date().addDays(pick(70, 130))); },
        [&](Session& s) { sendDoubleClick(s.w.DT_SERO); },
        [&](Session& s) { (random.bounded(2) ? s.w.atcd_T21_Oui : s.w.atcd_T21_Non)->click(); },
        [&](Session& s) { testsupport::dragSlider(s.w.sb_LCC, pick(45, 84)); },
        [&](Session& s) { testsupport::dragSlider(s.w.sb_CN, pick(5, 60)); },
        [&](Session& s) { s.pressInCn(random.bounded(2) ? '+' : '-', pick(1, 12)); },
        [&](Session& s) {
            if (!s.w.FrameSERO->isHidden())
                s.w.rr_MS->setText(QString::number(pick(1, 10000)));
        },
        [&](Session& s) {
            if (!s.w.FrameSERO->isHidden())
                s.w.sb_MS->setValue(pick(1, 10000));
        },
        [&](Session& s) {
            if (!s.w.FrameSERO->isHidden())
                (random.bounded(2) ? s.w.Command2 : s.w.Command3)->click();
        },
        [&](Session& s) { s.toggleSerumView(); },
        [&](Session& s) {
            if (s.w.FrameSERO->isHidden())
                s.w.button_sero->click();
            else
                s.panel.CacheSERO();
        },
    };

    // 12 paths of 25 edits each, checked at edits 12 and 24, so compared must reach 24. A failed
    // QVERIFY2 returns early and would leave it short.
    constexpr int kPaths = 12;
    constexpr int kEditsPerPath = 25;
    int compared = 0;
    for (int path = 0; path < kPaths; ++path) {
        Session s;
        // The indexes of the edits run so far, printed on failure so the path can be followed.
        QStringList done;
        for (int e = 0; e < kEditsPerPath; ++e) {
            const int which = pick(0, int(edits.size()) - 1);
            done << QString::number(which);
            edits[which](s);
            // Midway and at the end, the panel must agree with a direct entry of its values.
            if (e == kEditsPerPath / 2 || e == kEditsPerPath - 1) {
                const QStringList diff = differencesFromDirectEntry(s);
                QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("path %1, edits %2:\n").arg(path).arg(done.join(QLatin1Char(' ')))
                                                    + diff.join(QLatin1Char('\n'))));
                ++compared;
            }
        }
        // No path of edits may leave a record in the prompt guard.
        QVERIFY(s.prompts->records().isEmpty());
    }
    QCOMPARE(compared, 2 * kPaths);
}

// QTEST_MAIN builds the QApplication that the widgets need. The moc include is required because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstRiskPaths)
#include "tst_risk_paths.moc"
