#include "platform/Desktop.h"

#include "platform/DesktopApps.h"
#include "platform/Prompts.h"
#include "platform/RecordingDesktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

#include <unistd.h>

namespace desktop {

namespace {

bool startCommand(const Command& command)
{
    return !command.isEmpty() && QProcess::startDetached(command.program, command.arguments);
}

// The word processor for an RTF file the desktop gives to nobody: LibreOffice Writer where
// installed (Debian has no "lowriter" without its own package), else a light rich-text editor.
Command richTextFallback(const QString& path)
{
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(name));
        if (!program.isEmpty())
            return {program, {QStringLiteral("--writer"), path}};
    }
    const QString editor = richTextEditorProgram();
    return editor.isEmpty() ? Command{} : Command{editor, {path}};
}

// The application the desktop associates with the file's type, started with the file; false
// when none is found, so that the caller can say so (a launcher started in the background
// could not tell).
bool openLocal(const QString& path)
{
    if (startCommand(commandForFile(path)))
        return true;
    if (isRichText(path) && startCommand(richTextFallback(path)))
        return true;
    return startCommand(commandForFile(path, true));
}

// Programs are always started from an argument list, never through a shell.
class SystemDesktopService : public DesktopService {
public:
    bool openDocument(const QString& path) override { return openLocal(path); }

    bool openAddress(const QString& address) override
    {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
            return false;
        return QDesktopServices::openUrl(url);
    }

    // Freedesktop has no command that shows an "open with" chooser; mimeopen -a asks which
    // program to use on the terminal the program was started from. Without a terminal or
    // without mimeopen, nothing could be shown and the call reports a failure.
    bool openWith(const QString& path) override
    {
        const QString mimeopen = QStandardPaths::findExecutable(QStringLiteral("mimeopen"));
        if (mimeopen.isEmpty() || !::isatty(STDIN_FILENO))
            return false;
        return QProcess::startDetached(mimeopen, {QStringLiteral("-a"), path});
    }

    bool startProgram(const QString& program, const QStringList& args) override
    {
        return QProcess::startDetached(program, args);
    }

    bool exploreFolder(const QString& folder) override { return openLocal(folder); }
    bool openInTextEditor(const QString& path) override { return openLocal(path); }
    bool openInRichTextEditor(const QString& path) override { return openLocal(path); }

    bool startCalculator() override
    {
        const QString program = calculatorProgram();
        return !program.isEmpty() && QProcess::startDetached(program, {});
    }

    bool openManual(const QString& path) override { return openLocal(path); }
};

DesktopService* g_installed = nullptr;

DesktopService& defaultService()
{
    static const std::unique_ptr<DesktopService> service = []() -> std::unique_ptr<DesktopService> {
        const QString log = qEnvironmentVariable("VELMARINE_RECORD_DESKTOP");
        if (log.isEmpty())
            return std::make_unique<SystemDesktopService>();
        auto recording = std::make_unique<RecordingDesktopService>();
        recording->setLogFile(log);
        return recording;
    }();
    return *service;
}

} // namespace

DesktopService& service()
{
    return g_installed ? *g_installed : defaultService();
}

void install(DesktopService* s)
{
    g_installed = s;
}

DesktopService* installed()
{
    return g_installed;
}

QString calculatorProgram()
{
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString richTextEditorProgram()
{
    for (const char* name : {"abiword", "ted", "lowriter"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool shellOpen(const QString& path)
{
    if (service().openDocument(path) || service().openWith(path))
        return true;
    sayUnopened(path);
    return false;
}

bool openText(const QString& path)
{
    return sayUnopened(path, service().openInTextEditor(path));
}

bool openRichText(const QString& path)
{
    return sayUnopened(path, service().openInRichTextEditor(path));
}

bool sayUnopened(const QString& path, bool opened)
{
    if (opened)
        return true;
    const QString folder = QFileInfo(path).absolutePath();
    if (prompts::msgBox(QStringLiteral("Aucun programme ne peut ouvrir ce fichier :\n%1\n\n"
                                       "Afficher le dossier qui le contient ?")
                            .arg(path),
                        QStringLiteral("Ouverture impossible"), prompts::Icon::Warning, prompts::Buttons::YesNo)
            == prompts::Answer::Yes
        && !service().exploreFolder(folder))
        prompts::msgBox(QStringLiteral("Aucun gestionnaire de fichiers ne peut afficher ce dossier :\n") + folder,
                        QStringLiteral("Ouverture impossible"), prompts::Icon::Warning);
    return false;
}

} // namespace desktop
