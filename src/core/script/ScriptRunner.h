#pragma once
// Replays a scripted session: one script line per turn of the event loop, so that the script
// keeps running inside modal windows. Prompts are answered from the script's "answer" lines.
#include "platform/ScriptedPrompts.h"

#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTextStream>
#include <memory>

class ScriptRunner : public QObject {
    Q_OBJECT
public:
    ScriptRunner();
    ~ScriptRunner() override;

    // Reads the script; `logPath` empty logs to standard output.
    bool open(const QString& scriptPath, const QString& logPath);
    QString lastError() const { return m_error; }
    prompts::ScriptedPromptService& prompts() { return m_prompts; }

    // Queues the script's leading answers (for the prompts of start-up), then replays the rest
    // from the event loop.
    void start();
    // The exit code of the run: non-zero once a line failed.
    int finish(int programCode);

    void log(const QString& line);

private:
    void step();
    void runLine(const QString& line);
    void fail(const QString& message);
    void queueLeadingAnswers();

    prompts::ScriptedPromptService m_prompts;
    QStringList m_lines;
    int m_next = 0;    // index of the next line to run
    int m_current = 0; // 1-based number of the line being run, 0 before the first
    bool m_failed = false;
    QString m_error;
    std::unique_ptr<QFile> m_logFile;
    std::unique_ptr<QTextStream> m_log;
};
