// Every window a physician opens from the main window, on a laptop's screen (whole, and its
// work area above a taskbar), a small laptop's and a large screen at 200 %: the window lies
// inside the screen's available area, and each of its controls lies where it can be seen or
// scrolled to. The screens are those of an offscreen platform set up before the application.
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "mainwindow/Form1.h"
#include "platform/Ini.h"
#include "platform/Settings.h"
#include "records/RecordCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace testsupport;

namespace {

struct ScreenSpec {
    const char* name;
    int width;
    int height;
    int logicalDpi; // 192: the desktop draws everything at 200 %
};

// Side by side, as a desktop with several screens places them.
const ScreenSpec kScreens[] = {
    {"1366x768", 1366, 768, 96},
    {"1366x768 above a 40 px taskbar", 1366, 728, 96},
    {"1280x720", 1280, 720, 96},
    {"1920x1080 at 200 %", 1920, 1080, 192},
};

QByteArray screensConfig()
{
    QByteArray json = "{ \"screens\": [";
    int x = 0;
    for (const ScreenSpec& s : kScreens) {
        if (x > 0)
            json += ", ";
        json += QStringLiteral("{ \"name\": \"%1\", \"x\": %2, \"y\": 0, \"width\": %3, \"height\": %4, \"logicalDpi\": %5 }")
                    .arg(QString::fromUtf8(s.name))
                    .arg(x)
                    .arg(s.width)
                    .arg(s.height)
                    .arg(s.logicalDpi)
                    .toUtf8();
        x += s.width;
    }
    return json + "] }\n";
}

QScreen* screenNamed(const QString& name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

// The prescriber and the letterhead known, so that the sheets open without questions.
void knowThePractice(ReadyProgram& p)
{
    ApiRegKey::write(QStringLiteral("MEDECIN_NOM"), QStringLiteral("Dr ROUX"));
    ApiRegKey::write(QStringLiteral("MEDECIN_ADR"), QStringLiteral("Lyon"));
    writeBytes(p.config() + QStringLiteral("/ENTETE.INI"), "[ENTETE]\r\n0=Docteur ROUX\r\n");
}

QWidget* shownWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The scroll area whose content holds `w`, if any, below `window`.
QScrollArea* scrolledIn(QWidget* w, QWidget* window)
{
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
            area && area->widget() == p)
            return area;
    return nullptr;
}

// A part of a list, a grid or a text box (its viewport's children): the box scrolls it itself.
bool insideItemView(QWidget* w, QWidget* window)
{
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* box = qobject_cast<QAbstractScrollArea*>(p); box && !qobject_cast<QScrollArea*>(box))
            return true;
    return false;
}

// Why `w` cannot be seen nor scrolled to in `window`; empty when it can.
QString outOfReach(QWidget* w, QWidget* window)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (QScrollArea* area = scrolledIn(w, window)) {
        QWidget* content = area->widget();
        const QRect r(w->mapTo(content, QPoint(0, 0)), w->size());
        if (!content->rect().contains(r))
            return name + QStringLiteral(" lies outside its scrolled content");
        if (content->width() > area->viewport()->width() + area->horizontalScrollBar()->maximum() + 1
            || content->height() > area->viewport()->height() + area->verticalScrollBar()->maximum() + 1)
            return name + QStringLiteral(" cannot be scrolled to");
        return {};
    }
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    if (!window->rect().contains(r))
        return name + QStringLiteral(" lies outside the window");
    return {};
}

// A label of one line of plain text narrower than its text.
bool cutOnOneLine(const QLabel* label)
{
    const QString text = label->text();
    if (text.isEmpty() || label->wordWrap() || text.contains(QLatin1Char('\n')) || Qt::mightBeRichText(text)
        || !label->pixmap().isNull())
        return false;
    const int room = label->contentsRect().width() - 2 * label->margin() - 2 * qMax(0, label->indent());
    return label->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) > room + 1;
}

using Prepare = std::function<void(QWidget*)>;

} // namespace

Q_DECLARE_METATYPE(Prepare)

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
};

void TestWindowFit::windowFitsTheScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<Prepare>("prepare");
    struct WindowSpec {
        const char* label;
        const char* command;
        const char* window;
        Prepare prepare;
    };
    const Prepare asOpened = [](QWidget*) {};
    const WindowSpec windows[] = {
        {"calendar", "Toolbar2/Cal", "Frm_CAL", asOpened},
        {"consent", "Toolbar2/Consentement", "FrmInfo_TRIPLO", asOpened},
        {"triple-test request", "Toolbar2/Triplo", "FrmBio_Triplo", asOpened},
        {"morphology request", "Toolbar2/Morpho", "Frm_MORPHO", asOpened},
        {"diabetes request", "Toolbar2/Diabete", "frmBio_DIABETE", asOpened},
        {"AUDIT", "Toolbar2/Audit", "FrmInfo_AUDIT", asOpened},
        {"medical record", "mnuDOSSIER", "frm_DOSSIER", asOpened},
        {"follow-up sheet, lost to follow-up", "mnuSUIVI", "frm_SUIVI", asOpened},
        {"follow-up sheet, followed", "mnuSUIVI", "frm_SUIVI",
         [](QWidget* sheet) {
             auto* lost = sheet->findChild<QCheckBox*>(QStringLiteral("c_perdue"));
             if (lost->isChecked())
                 lost->click();
         }},
        {"letters", "mnuL_G", "Frm_COURRIER", asOpened},
        {"templates", "mnuL_modeles", "frm_MODELES", asOpened},
    };
    for (const ScreenSpec& s : kScreens)
        for (const WindowSpec& w : windows)
            QTest::addRow("%s, %s", w.label, s.name) << QString::fromUtf8(s.name) << QString::fromLatin1(w.command)
                                                     << QString::fromLatin1(w.window) << w.prepare;
}

void TestWindowFit::windowFitsTheScreen()
{
    QFETCH(QString, screen);
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(Prepare, prepare);
    QScreen* target = screenNamed(screen);
    QVERIFY2(target, qPrintable(screen));
    const QRect available = target->availableGeometry();

    ReadyProgram p(false, QDateTime(QDate(2009, 9, 15), QTime(10, 0)));
    knowThePractice(p);
    const QString path = p.copyEarlierRecord();
    Form1 form;
    QVERIFY(form.startUp());
    form.show();
    form.windowHandle()->setScreen(target);
    form.move(available.topLeft() + QPoint(10, 10));
    QTRY_COMPARE(form.screen(), target);
    form.records()->openChosen(path);

    form.command(command)->trigger();
    QWidget* opened = shownWindow(window);
    QVERIFY2(opened, qPrintable(window));
    prepare(opened);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    QCOMPARE(opened->screen(), target);
    QVERIFY2(available.contains(opened->frameGeometry()),
             qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                            .arg(opened->frameGeometry().width())
                            .arg(opened->frameGeometry().height())
                            .arg(opened->frameGeometry().x() - available.x())
                            .arg(opened->frameGeometry().y() - available.y())));
    // A window no larger than a box in a corner is not what a physician can work in.
    QVERIFY2(opened->width() >= qMin(500, available.width() / 2), qPrintable(QString::number(opened->width())));

    QStringList unreachable;
    for (QWidget* w : opened->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(opened) || w->isWindow() || insideItemView(w, opened))
            continue;
        if (const QString why = outOfReach(w, opened); !why.isEmpty())
            unreachable << why;
        // A control the layout gave less than its least size shows its text cut.
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->width() < button->minimumSizeHint().width())
            unreachable << button->text() + QStringLiteral(" is cut");
        if (auto* label = qobject_cast<QLabel*>(w); label && cutOnOneLine(label))
            unreachable << label->objectName() + QStringLiteral(" shows \"%1\" cut").arg(label->text());
        if (auto* tabs = qobject_cast<QTabBar*>(w); tabs && tabs->width() < tabs->minimumSizeHint().width())
            unreachable << w->objectName() + QStringLiteral(" hides tabs");
    }
    // The obstetric grid shows its eight columns whole.
    if (auto* grid = opened->findChild<QTableWidget*>(QStringLiteral("TAB_OBS")))
        if (grid->horizontalHeader()->length() > grid->viewport()->width())
            unreachable << QStringLiteral("TAB_OBS shows %1 of %2 pixels of its columns")
                               .arg(grid->viewport()->width())
                               .arg(grid->horizontalHeader()->length());
    QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QStringLiteral("; "))));
    opened->close();
}

int main(int argc, char** argv)
{
    // The screens exist before the application does.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    writeBytes(config, screensConfig());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_fit.moc"
