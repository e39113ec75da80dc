#pragma once
// A prompt service that answers from a queue and records every prompt: tests and scripted
// sessions assert the exact texts shown and drive the answers.
//
// Answers are texts taken in order:
//  - message box: a button name (ok, cancel, yes, no, retry, abort, ignore; any case);
//  - input box: "ok" keeps the proposed text, "cancel" gives "", any other text is typed;
//  - open/save/folder: the chosen path; "cancel" gives ""; "ok" accepts the proposed path
//    (save) or the start folder (folder) and is invalid for open;
//  - font: "ok" keeps the font, "cancel" refuses, other text is a QFont::toString() form;
//  - page set-up: "ok" accepts without changes, "cancel" refuses.
// queueText() queues a literal text that is never read as a button name.
//
// A prompt with no queued answer, or with an answer it cannot take, is a failure: it is
// recorded in failures() with `problem` set, onUnanswered is called, and the prompt answers as
// if cancelled (a message box gives its Escape answer, see prompts::escapeAnswer).
#include "platform/Prompts.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

namespace prompts {

struct PromptRecord {
    QString kind; // message, input, open, save, folder, font, pagesetup
    QString title, text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultButton = Answer::Ok; // message boxes
    // What the prompt answered: a button name for a message box; the text or path given,
    // or "cancel", for the others; the queued text when it was invalid; "<none>" when none.
    QString answer;
    // The proposed text (input), start folder (open, folder) or proposed path (save).
    QString proposed;
    QString filter;
    // Empty when answered properly; otherwise why the prompt failed.
    QString problem;
};

// One log line per prompt, values escaped so that the line stays one line:
//   prompt KIND title="..." text="..." icon=ICON buttons=BUTTONS answer="..."
// icon= and buttons= appear for message boxes only. Inside quotes, a backslash is written
// \\, a double quote \", and each line break (CR LF, CR or LF) \n.
QString logLine(const PromptRecord& record);
QString escapeLogValue(const QString& value);

class ScriptedPromptService : public PromptService {
public:
    void queue(const QString& answer);
    void queueText(const QString& text);
    int pending() const { return int(m_answers.size()); }

    const QList<PromptRecord>& records() const { return m_records; }
    const QList<PromptRecord>& failures() const { return m_failures; }
    // Forgets the records, the failures and the answers still queued.
    void clear();

    // Called for every prompt once it is answered (the script runner logs them).
    std::function<void(const PromptRecord&)> onPrompt;
    // Called after onPrompt for a prompt without a valid answer (the script runner fails).
    std::function<void(const PromptRecord&)> onUnanswered;

    Answer message(const Message& m) override;
    QString input(const QString& prompt, const QString& title, const QString& proposed) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& proposedPath, const QString& filter) override;
    QString folder(const QString& prompt, const QString& startFolder) override;
    bool chooseFont(QFont& font, const QString& title) override;
    bool pageSetup(QPrinter& printer) override;

private:
    struct Queued {
        QString text;
        bool literal = false;
    };
    bool take(Queued* next);
    QString pathDialog(PromptRecord record, const QString& okPath);
    void finish(const PromptRecord& record);

    QQueue<Queued> m_answers;
    QList<PromptRecord> m_records;
    QList<PromptRecord> m_failures;
};

// Installs a scripted service for its lifetime and puts the previous service back after.
class ScriptedPromptGuard {
public:
    ScriptedPromptGuard();
    ~ScriptedPromptGuard();
    ScriptedPromptGuard(const ScriptedPromptGuard&) = delete;
    ScriptedPromptGuard& operator=(const ScriptedPromptGuard&) = delete;

    ScriptedPromptService& service() { return m_service; }
    ScriptedPromptService* operator->() { return &m_service; }

private:
    ScriptedPromptService m_service;
    PromptService* m_previous;
};

} // namespace prompts
