// Windows on the screens physicians have: CTest runs this program on offscreen screens of
// 1366 × 768, 1280 × 720, 1280 × 720 at 200 % and 1920 × 1080 at 200 % (tests/data/screens).
// Every frame, title bar included, lies inside the screen's available area.
#include "ReadyProgram.h"
#include "TestSupport.h"

#include "documents/DocumentsExplorer.h"
#include "documents/DragBar.h"
#include "mainwindow/Form1.h"
#include "platform/QtPrompts.h"
#include "platform/WindowPlacement.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

namespace {

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

#define VERIFY_INSIDE(rect)                                                                                           \
    QVERIFY2(available().contains(rect),                                                                            \
             qPrintable(describe(rect) + QStringLiteral(" outside ") + describe(available())))

// The Qt dialog the prompt service shows, looked at while it is open, then closed with Escape.
struct OpenDialog {
    QRect frame;
    QString text;
    QString title;
};

template <typename Show>
OpenDialog whileShown(Show show)
{
    OpenDialog seen;
    // Looked at once the dialog has settled where it shows (a turn of the event loop after it
    // is shown).
    const auto look = [&seen] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        seen.frame = dialog->frameGeometry();
        seen.title = dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            seen.text = box->text();
        else if (auto* label = dialog->findChild<QLabel*>())
            seen.text = label->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    QTimer::singleShot(0, [look] { QTimer::singleShot(0, look); });
    show();
    return seen;
}

// Room a window manager's title bar takes besides the title: an icon and three buttons.
constexpr int kTitleBarButtons = 96;

} // namespace

class TestWindowScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unframedWindowPlacedByItsFrame();
    void windowLeavingTheScreenComesBack();
    void mainWindowTitleBarOnScreen();
    void dragBarUnderAFullHeightWindow();
    void dragBarInsideTheWorkArea();
    void explorerOpensWithItsTitleBar();
    void messageTitlesShownWhole_data();
    void messageTitlesShownWhole();
    void inputTitleShownWhole();
};

void TestWindowScreens::initTestCase()
{
    // The screen CTest configured ("1366x768@2": its size in pixels and its scale).
    const QString wanted = qEnvironmentVariable("VELMARINE_TEST_SCREEN");
    if (wanted.isEmpty())
        return;
    const QStringList parts = wanted.split(QLatin1Char('@'));
    const QStringList size = parts.at(0).split(QLatin1Char('x'));
    const int scale = parts.value(1, QStringLiteral("1")).toInt();
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(size.at(0).toInt(), size.at(1).toInt()) / scale);
}

void TestWindowScreens::unframedWindowPlacedByItsFrame()
{
    // Before the window manager frames a window its title bar is not known; it is not taken as
    // none: a window given the whole work area keeps its title bar on the screen.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fenêtre"));
    const QMargins estimated = windowplacement::decoration(&window);
    QVERIFY(estimated.top() >= QFontMetrics(windowplacement::titleFont()).height());
    windowplacement::setFrameGeometry(&window, available(), available());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    VERIFY_INSIDE(window.frameGeometry());
    QCOMPARE(window.frameGeometry().topLeft(), available().topLeft());
    QVERIFY(window.geometry().top() > available().top());
    // Framed now: the window's own frame.
    QCOMPARE(windowplacement::decoration(&window),
             QMargins(window.geometry().left() - window.frameGeometry().left(),
                      window.geometry().top() - window.frameGeometry().top(),
                      window.frameGeometry().right() - window.geometry().right(),
                      window.frameGeometry().bottom() - window.geometry().bottom()));
}

void TestWindowScreens::windowLeavingTheScreenComesBack()
{
    // A window placed by its client area at the screen's top, as a window of fixed position
    // would be: once framed, it is moved so that its title bar is on the screen.
    windowplacement::keepWindowsOnScreen();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fenêtre"));
    window.setGeometry(QRect(available().topLeft(), QSize(300, 200)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(available().contains(window.frameGeometry()));
    QCOMPARE(window.frameGeometry().topLeft(), available().topLeft());
    QCOMPARE(window.size(), QSize(300, 200));
    // Moved by the user afterwards, partly off the screen: left where the user put it.
    window.move(available().topLeft() - QPoint(100, 0));
    QApplication::processEvents();
    QApplication::processEvents();
    QVERIFY(window.frameGeometry().left() < available().left());
}

void TestWindowScreens::mainWindowTitleBarOnScreen()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    VERIFY_INSIDE(form.frameGeometry());
    // No label shows a literal "&": one without a buddy has no access key to mark.
    for (QLabel* label : form.findChildren<QLabel*>())
        if (!label->buddy() && label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text()))
            QVERIFY2(!label->text().contains(QLatin1Char('&')), qPrintable(label->objectName() + ": " + label->text()));
    // The serum frame makes the window taller.
    const int before = form.height();
    QTest::mouseClick(form.panel()->widgets().button_sero, Qt::LeftButton);
    QTRY_VERIFY(form.height() != before || form.contentScale() < 100 || form.height() >= available().height() * 3 / 4);
    QApplication::processEvents();
    VERIFY_INSIDE(form.frameGeometry());
    QVERIFY(form.frameGeometry().top() >= available().top());
}

void TestWindowScreens::dragBarInsideTheWorkArea()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.panel()->widgets().button_sero, Qt::LeftButton);
    QAction* view = form.action(QStringLiteral("mnu_VIEW_DRAG"));
    QVERIFY(view);
    view->trigger();
    auto* bar = form.findChild<QWidget*>(QStringLiteral("Form_DRAG"));
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    QApplication::processEvents();
    QApplication::processEvents();
    VERIFY_INSIDE(form.frameGeometry());
    VERIFY_INSIDE(bar->frameGeometry());
    // Docked below the window, all three rows and every label within reach.
    QCOMPARE(bar->geometry().left(), form.frameGeometry().left());
    QVERIFY2(bar->geometry().top() >= form.frameGeometry().bottom(),
             qPrintable(describe(bar->geometry()) + QStringLiteral(" over ") + describe(form.frameGeometry())));
    for (const char* name : {"Label1", "Label6", "Label7", "Label8", "Label24", "Label10", "Label4", "Label5"}) {
        auto* label = bar->findChild<QLabel*>(QString::fromLatin1(name));
        QVERIFY2(label && label->isVisible(), name);
        VERIFY_INSIDE(QRect(label->mapToGlobal(QPoint(0, 0)), label->size()));
    }
    // No caption shows a literal "&": the bar takes no focus, its captions have no access key.
    for (QLabel* label : bar->findChildren<QLabel*>())
        QVERIFY2(!label->text().contains(QLatin1Char('&')), qPrintable(label->text()));
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("Frame3_caption"))->text(), QStringLiteral("Consultations"));
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("Label10"))->text(), QStringLiteral("AMNIO"));

    // Hidden again: the window takes its room back.
    view->trigger();
    QTRY_VERIFY(!bar->isVisible());
    VERIFY_INSIDE(form.frameGeometry());
}

void TestWindowScreens::dragBarUnderAFullHeightWindow()
{
    // A window as tall as the work area leaves no room below it: the bar sits at the bottom of
    // the area, over the window's lower edge, with every row on the screen.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Dossier"));
    windowplacement::setFrameGeometry(&window, QRect(available().topLeft(), QSize(available().width() / 2, available().height())),
                                      available());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    documents::DragBar bar(&window, [](const QStringList&, const QString&) {}, [](const QString&) {});
    bar.placeUnder(&window);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    VERIFY_INSIDE(bar.frameGeometry());
    QCOMPARE(bar.frameGeometry().bottom(), available().bottom());
    QCOMPARE(bar.frameGeometry().left(), window.frameGeometry().left());
    QVERIFY(bar.width() >= window.frameGeometry().width()); // no narrower than its captions
}

void TestWindowScreens::explorerOpensWithItsTitleBar()
{
    ReadyProgram p(false);
    Form1 form;
    QVERIFY(form.startUp());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QPointer<documents::DocumentsExplorer> explorer =
        new documents::DocumentsExplorer(&form, p.work, QString(), [] {});
    explorer->show();
    QVERIFY(QTest::qWaitForWindowExposed(explorer));
    QApplication::processEvents();
    VERIFY_INSIDE(explorer->frameGeometry());
    // The whole height of the work area, its title bar on the screen.
    QCOMPARE(explorer->frameGeometry().top(), available().top());
    QVERIFY(explorer->geometry().top() > available().top());
    QCOMPARE(explorer->frameGeometry().bottom(), available().bottom());
    // Over the main window: their middles side by side, as far as the screen allows.
    const QRect f = explorer->frameGeometry();
    QVERIFY(f.left() <= form.frameGeometry().center().x() && form.frameGeometry().center().x() <= f.right());

    explorer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(explorer));
    QTest::keyClick(explorer->findChild<QWidget*>(QStringLiteral("File1")), Qt::Key_Escape);
    QTRY_VERIFY(explorer.isNull());
}

void TestWindowScreens::messageTitlesShownWhole_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("header not defined") << QStringLiteral("L'entête des Ordonnances n'a pas encore été défine")
                                        << QStringLiteral("Voulez vous définir l'entête maintenant ?");
    QTest::newRow("short text") << QStringLiteral("Nouvelle version activée") << QStringLiteral("5.3.43");
    QTest::newRow("longer than any screen")
        << QStringLiteral("Document inexistant ou Erreur de chemin !!! ").repeated(6)
        << QStringLiteral("Utilisez le bouton [DOCS] de la barre latérale");
}

void TestWindowScreens::messageTitlesShownWhole()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    prompts::QtPromptService service;
    const OpenDialog seen = whileShown([&] {
        service.message(prompts::Message{text, title, prompts::Icon::Question, prompts::Buttons::YesNo, prompts::Answer::Yes});
    });
    QVERIFY(seen.frame.isValid());
    QCOMPARE(seen.title, title);
    VERIFY_INSIDE(seen.frame);
    const int titleWidth = QFontMetrics(windowplacement::titleFont()).horizontalAdvance(title);
    if (titleWidth + kTitleBarButtons <= available().width() / 2) {
        // Room enough on any screen: the box is as wide as its title bar needs.
        QVERIFY2(seen.frame.width() >= titleWidth + kTitleBarButtons, qPrintable(describe(seen.frame)));
        QCOMPARE(seen.text, text);
    } else if (seen.frame.width() < titleWidth + kTitleBarButtons) {
        // Too long for the screen: the title heads the text.
        QCOMPARE(seen.text, title + QStringLiteral("\n\n") + text);
    }
}

void TestWindowScreens::inputTitleShownWhole()
{
    const QString title = QStringLiteral("ETAPE 1 =>DATE DE NAISSANCE DE LA MERE");
    prompts::QtPromptService service;
    const OpenDialog seen = whileShown([&] { service.input(QStringLiteral("Date de naissance"), title, QString()); });
    QVERIFY(seen.frame.isValid());
    VERIFY_INSIDE(seen.frame);
    const int titleWidth = QFontMetrics(windowplacement::titleFont()).horizontalAdvance(title);
    QVERIFY2(seen.frame.width() >= titleWidth + kTitleBarButtons || seen.text.startsWith(title),
             qPrintable(describe(seen.frame)));
}

QTEST_MAIN(TestWindowScreens)
#include "tst_window_screens.moc"
