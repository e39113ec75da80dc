/*
 * Records each desktop call as one line in a list and, when a log path is set, appends that line
 * to the file. Each call answers with the result set for it. The guard swaps the recording service
 * in for its lifetime: it saves installed() before installing, and its destructor reinstalls the
 * saved service.
 */
#include "platform/RecordingDesktop.h"

#include <QFile>

namespace desktop {

// The log is opened and closed on every call, so each line reaches the file at once; a failed open
// only warns, and the call is still listed and still gets its result.
bool RecordingDesktopService::record(const QString& line, bool result)
{
    m_calls.append(line);
    if (!m_logFile.isEmpty()) {
        QFile log(m_logFile);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write(line.toUtf8() + '\n');
        else
            qWarning("Cannot append to the desktop log %s", qPrintable(m_logFile));
    }
    return result;
}

bool RecordingDesktopService::openDocument(const QString& path)
{
    return record(QLatin1String("openDocument ") + path, m_openDocument);
}

bool RecordingDesktopService::openWith(const QString& path)
{
    return record(QLatin1String("openWith ") + path, m_openWith);
}

bool RecordingDesktopService::startProgram(const QString& program, const QStringList& args)
{
    const QStringList words = QStringList{QStringLiteral("startProgram"), program} + args;
    // Arguments are joined with single spaces and no quoting, so an argument that contains a space
    // cannot be told apart in the line.
    return record(words.join(QLatin1Char(' ')), m_startProgram);
}

bool RecordingDesktopService::exploreFolder(const QString& folder)
{
    return record(QLatin1String("exploreFolder ") + folder, m_exploreFolder);
}

bool RecordingDesktopService::openInTextEditor(const QString& path)
{
    return record(QLatin1String("openInTextEditor ") + path, m_textEditor);
}

bool RecordingDesktopService::openInRichTextEditor(const QString& path)
{
    return record(QLatin1String("openInRichTextEditor ") + path, m_richTextEditor);
}

bool RecordingDesktopService::startCalculator()
{
    return record(QStringLiteral("startCalculator"), m_calculator);
}

bool RecordingDesktopService::openAddress(const QString& address)
{
    // openAddress has no result setter, so it always answers true.
    return record(QLatin1String("openAddress ") + address, true);
}

bool RecordingDesktopService::openManual(const QString& path)
{
    return record(QLatin1String("openManual ") + path, m_manual);
}

// The previous service is read before this one is installed, so nested guards put the services
// back in reverse order.
RecordingDesktopGuard::RecordingDesktopGuard()
    : m_previous(installed())
{
    install(&m_service);
}

RecordingDesktopGuard::~RecordingDesktopGuard()
{
    install(m_previous);
}

} // namespace desktop
