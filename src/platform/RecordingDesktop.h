#pragma once
// A desktop service that starts nothing: it records each call as one line
// ("openDocument PATH", "startProgram PROGRAM ARG1 ARG2", "startCalculator"...) and answers
// with configurable results (true by default). With a log file, each line is also appended
// to it (UTF-8, LF line ends).
#include "platform/Desktop.h"

namespace desktop {

class RecordingDesktopService : public DesktopService {
public:
    QStringList calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    void setLogFile(const QString& path) { m_logFile = path; }

    void setOpenDocumentResult(bool r) { m_openDocument = r; }
    void setOpenWithResult(bool r) { m_openWith = r; }
    void setStartProgramResult(bool r) { m_startProgram = r; }
    void setExploreFolderResult(bool r) { m_exploreFolder = r; }
    void setOpenInTextEditorResult(bool r) { m_textEditor = r; }
    void setOpenInRichTextEditorResult(bool r) { m_richTextEditor = r; }
    void setStartCalculatorResult(bool r) { m_calculator = r; }
    void setOpenManualResult(bool r) { m_manual = r; }

    bool openDocument(const QString& path) override;
    bool openWith(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& args) override;
    bool exploreFolder(const QString& folder) override;
    bool openInTextEditor(const QString& path) override;
    bool openInRichTextEditor(const QString& path) override;
    bool startCalculator() override;
    bool openAddress(const QString& address) override;
    bool openManual(const QString& path) override;

private:
    bool record(const QString& line, bool result);

    QStringList m_calls;
    QString m_logFile;
    bool m_openDocument = true;
    bool m_openWith = true;
    bool m_startProgram = true;
    bool m_exploreFolder = true;
    bool m_textEditor = true;
    bool m_richTextEditor = true;
    bool m_calculator = true;
    bool m_manual = true;
};

// Installs a recording service for its lifetime and puts the previous service back after.
class RecordingDesktopGuard {
public:
    RecordingDesktopGuard();
    ~RecordingDesktopGuard();
    RecordingDesktopGuard(const RecordingDesktopGuard&) = delete;
    RecordingDesktopGuard& operator=(const RecordingDesktopGuard&) = delete;

    RecordingDesktopService& service() { return m_service; }
    RecordingDesktopService* operator->() { return &m_service; }

private:
    RecordingDesktopService m_service;
    DesktopService* m_previous;
};

} // namespace desktop
