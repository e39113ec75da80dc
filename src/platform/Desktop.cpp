#include "platform/Desktop.h"

#include "platform/RecordingDesktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

namespace desktop {

namespace {

bool openLocal(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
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
    // program to use (on the terminal the program was started from, if any). Without it,
    // nothing is shown and the call reports a failure.
    bool openWith(const QString& path) override
    {
        const QString mimeopen = QStandardPaths::findExecutable(QStringLiteral("mimeopen"));
        if (mimeopen.isEmpty())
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

void shellOpen(const QString& path)
{
    if (!service().openDocument(path))
        service().openWith(path);
}

} // namespace desktop
