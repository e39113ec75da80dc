#include "mainwindow/Application.h"

#include "core/DeferredIcon.h"
#include "platform/MissingTranslations.h"
#include "core/OptionGroups.h"
#include "platform/WindowPlacement.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/Form1.h"
#include "core/script/ScriptRunner.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "letters/BatchLetter.h"
#include "model/OBS_Calculs.h"
#include "platform/RtfTextCommand.h"
#include "reports/BatchReports.h"

#include <QApplication>
#include <QIcon>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTranslator>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <optional>

namespace velmarine {

namespace {

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QStringList rawArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// Menus too tall for the screen scroll instead of splitting into columns.
class ScrollingMenusStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // The style's standard icons are read from image files, whose first reading loads the image
    // format plugins: the menu bar, the toolbars and the dialogs ask for theirs when they are
    // made, most are never drawn, and they are made when first drawn instead.
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const override
    {
        // A plain option is kept as it is; a widget's own kind of option, or the window icon, is
        // asked for at once.
        if ((option && option->type != QStyleOption::SO_Default) || pixmap == SP_TitleBarMenuButton)
            return QProxyStyle::standardIcon(pixmap, option, widget);
        std::optional<QStyleOption> kept;
        if (option)
            kept = *option;
        return deferredicon::make([style = QPointer<const QProxyStyle>(this), pixmap, kept,
                                   owner = QPointer<const QWidget>(widget)] {
            return style ? style->QProxyStyle::standardIcon(pixmap, kept ? &*kept : nullptr, owner.data()) : QIcon();
        });
    }
};

} // namespace

bool installFrenchTranslations(QCoreApplication& app)
{
    // French month and day names, decimal comma and Qt's own texts, whatever the system's
    // language: the program is French.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Asked first (the last installed is): only the texts Qt's catalogue lacks.
    return app.installTranslator(translator) && app.installTranslator(new MissingTranslations(&app));
}

int run(int argc, char** argv)
{
    // The formulas' date failures are told in a message box, by whichever prompts are installed.
    OBS_Calculs::setFailureReporter([](const QString& description, const QString& title) {
        prompts::msgBox(description, title, prompts::Icon::Error);
    });
    // Batch reports (--report, --html, --hprim, --rtf-text, --letter) need no display and never
    // show the window.
    if (batchletter::requested(rawArguments(argc, argv)))
        return batchletter::main(argc, argv);
    if (rtftext::requested(rawArguments(argc, argv)))
        return rtftext::main(argc, argv);
    if (batch::requested(rawArguments(argc, argv)))
        return batch::main(argc, argv);
    const commandline::Options options = commandline::parse(rawArguments(argc, argv));
    switch (options.action) {
    case commandline::Action::ShowHelp:
        std::fputs(commandline::usage().toUtf8().constData(), stdout);
        return 0;
    case commandline::Action::ShowVersion:
        std::fprintf(stdout, "%s\n", commandline::versionText().toUtf8().constData());
        return 0;
    case commandline::Action::Refuse:
        std::fprintf(stderr, "velmarine: %s\n%s", options.error.toUtf8().constData(),
                     commandline::usage().toUtf8().constData());
        return 2;
    case commandline::Action::OpenWindow:
        break;
    }
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "velmarine: aucun affichage graphique (DISPLAY n'est pas défini).\n"
                     "Lancez le programme sous Xvfb :  xvfb-run -a velmarine\n");
        return 3;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmarine"));
    // The desktop matches the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.corvane.Velmarine"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("velmarine")));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new ScrollingMenusStyle);
    installFrenchTranslations(app);
    // Option groups are one Tab stop, and windows open with their title bar on the screen.
    optiongroups::installForEveryWindow();
    windowplacement::keepWindowsOnScreen();

    std::unique_ptr<ScriptRunner> runner;
    if (!options.script.isEmpty()) {
        runner = std::make_unique<ScriptRunner>();
        if (!runner->open(options.script, options.log)) {
            std::fprintf(stderr, "velmarine: %s\n", qPrintable(runner->lastError()));
            return 2;
        }
        prompts::install(&runner->prompts());
    }

    Form1 form;
    if (!form.startUp(options.recordPath)) {
        const int failure = form.handedOver() ? 0 : 1;
        return runner ? runner->finish(failure) : failure;
    }
    if (runner)
        runner->start();
    const int code = app.exec();
    prompts::install(nullptr);
    return runner ? runner->finish(code) : code;
}

} // namespace velmarine
