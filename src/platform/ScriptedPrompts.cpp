/*
 * Answers each prompt kind from one first-in, first-out queue of texts and records every prompt in
 * a PromptRecord. Each prompt method fills in its record, takes at most one queued answer, works
 * out the result, then hands the record to finish(). finish() stores the record, copies failures
 * aside and calls onPrompt before onUnanswered. An answer is used up even when it proves invalid,
 * so a bad answer does not push later answers onto the wrong prompt. Literal texts from
 * queueText() are never matched against ok, cancel or button names.
 */
#include "platform/ScriptedPrompts.h"

namespace prompts {

namespace {

// Recorded as the answer when the queue was empty; it only appears in the log and is never
// returned to the caller.
const QString kNone = QStringLiteral("<none>");
const QString kCancel = QStringLiteral("cancel");

bool isWord(const QString& text, const QString& word)
{
    return text.compare(word, Qt::CaseInsensitive) == 0;
}

// Leaves the result alone: callers have already set it to their cancelled value ("", false or the
// Escape answer) before taking an answer.
void markUnanswered(PromptRecord& record)
{
    record.answer = kNone;
    record.problem = QStringLiteral("no answer queued");
}

// The invalid text itself is kept as the answer, so the log shows what was queued.
void markInvalid(PromptRecord& record, const QString& given, const QString& why)
{
    record.answer = given;
    record.problem = why;
}

} // namespace

QString escapeLogValue(const QString& value)
{
    QString out = value;
    // Backslashes are doubled first; if this ran after the quote step, the backslash added before
    // each quote would be doubled too.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    // CR LF is replaced before lone CR and LF, so "a\r\nb" gives a single "\n" escape rather than
    // two.
    out.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    out.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return out;
}

QString logLine(const PromptRecord& record)
{
    QString line = QLatin1String("prompt ") + record.kind
        + QLatin1String(" title=\"") + escapeLogValue(record.title)
        + QLatin1String("\" text=\"") + escapeLogValue(record.text) + QLatin1Char('"');
    // Icon and buttons only mean something for message boxes; other kinds leave them at their
    // defaults, so they are left out of the line.
    if (record.kind == QLatin1String("message"))
        line += QLatin1String(" icon=") + iconName(record.icon) + QLatin1String(" buttons=") + buttonsName(record.buttons);
    line += QLatin1String(" answer=\"") + escapeLogValue(record.answer) + QLatin1Char('"');
    return line;
}

void ScriptedPromptService::queue(const QString& answer)
{
    m_answers.enqueue(Queued{answer, false});
}

void ScriptedPromptService::queueText(const QString& text)
{
    m_answers.enqueue(Queued{text, true});
}

void ScriptedPromptService::clear()
{
    m_answers.clear();
    m_records.clear();
    m_failures.clear();
}

// Dequeues the oldest answer; returns false on an empty queue and leaves *next as it was.
bool ScriptedPromptService::take(Queued* next)
{
    if (m_answers.isEmpty())
        return false;
    *next = m_answers.dequeue();
    return true;
}

// The record is stored before either callback runs, and onPrompt sees every prompt, failures
// included, before onUnanswered sees a failed one.
void ScriptedPromptService::finish(const PromptRecord& record)
{
    m_records.append(record);
    if (!record.problem.isEmpty())
        m_failures.append(record);
    if (onPrompt)
        onPrompt(record);
    if (!record.problem.isEmpty() && onUnanswered)
        onUnanswered(record);
}

Answer ScriptedPromptService::message(const Message& m)
{
    PromptRecord record;
    record.kind = QStringLiteral("message");
    record.title = m.title;
    record.text = m.text;
    record.icon = m.icon;
    record.buttons = m.buttons;
    record.defaultButton = m.defaultButton;
    // Starts as the Escape answer, so every failure path returns as if the box were dismissed.
    Answer result = escapeAnswer(m.buttons);
    Queued next;
    Answer given = Answer::Ok;
    if (!take(&next)) {
        markUnanswered(record);
    } else if (next.literal || !answerFromName(next.text, &given)) {
        markInvalid(record, next.text, QStringLiteral("not a button name"));
    } else if (!answersOf(m.buttons).contains(given)) {
        // A real button name that is not offered, e.g. "yes" for an Ok/Cancel box, is recorded
        // under its canonical name.
        markInvalid(record, answerName(given), QStringLiteral("button not offered"));
    } else {
        result = given;
        record.answer = answerName(given);
    }
    finish(record);
    return result;
}

QString ScriptedPromptService::input(const QString& prompt, const QString& title, const QString& proposed)
{
    PromptRecord record;
    record.kind = QStringLiteral("input");
    record.title = title;
    record.text = prompt;
    record.proposed = proposed;
    QString result;
    Queued next;
    if (!take(&next)) {
        markUnanswered(record);
    } else if (!next.literal && isWord(next.text, kCancel)) {
        record.answer = kCancel;
    } else {
        // Only an unquoted "ok" keeps the proposed text; queueText("ok") types the word ok itself.
        result = (!next.literal && isWord(next.text, QStringLiteral("ok"))) ? proposed : next.text;
        record.answer = result;
    }
    finish(record);
    return result;
}

// Shared by the open, save and folder dialogs: okPath is what "ok" accepts, and an empty okPath
// makes "ok" a failure.
QString ScriptedPromptService::pathDialog(PromptRecord record, const QString& okPath)
{
    QString result;
    Queued next;
    if (!take(&next)) {
        markUnanswered(record);
    } else if (next.literal) {
        result = next.text;
        record.answer = result;
    } else if (isWord(next.text, kCancel)) {
        record.answer = kCancel;
    } else if (isWord(next.text, QStringLiteral("ok"))) {
        if (okPath.isEmpty()) {
            markInvalid(record, next.text, QStringLiteral("no path to accept"));
        } else {
            result = okPath;
            record.answer = result;
        }
    } else {
        result = next.text;
        record.answer = result;
    }
    finish(record);
    return result;
}

QString ScriptedPromptService::openFile(const QString& title, const QString& folder, const QString& filter)
{
    PromptRecord record;
    record.kind = QStringLiteral("open");
    record.title = title;
    record.proposed = folder;
    record.filter = filter;
    // No path to accept, so "ok" is always invalid for an open dialog.
    return pathDialog(record, {});
}

QString ScriptedPromptService::saveFile(const QString& title, const QString& proposedPath, const QString& filter)
{
    PromptRecord record;
    record.kind = QStringLiteral("save");
    record.title = title;
    record.proposed = proposedPath;
    record.filter = filter;
    return pathDialog(record, proposedPath);
}

QString ScriptedPromptService::folder(const QString& prompt, const QString& startFolder)
{
    PromptRecord record;
    record.kind = QStringLiteral("folder");
    record.text = prompt;
    record.proposed = startFolder;
    return pathDialog(record, startFolder);
}

bool ScriptedPromptService::chooseFont(QFont& font, const QString& title)
{
    PromptRecord record;
    record.kind = QStringLiteral("font");
    record.title = title;
    // The caller's font in QFont::toString() form, so the log shows what "ok" kept.
    record.proposed = font.toString();
    bool accepted = false;
    Queued next;
    QFont described;
    if (!take(&next)) {
        markUnanswered(record);
    } else if (!next.literal && isWord(next.text, kCancel)) {
        record.answer = kCancel;
    } else if (!next.literal && isWord(next.text, QStringLiteral("ok"))) {
        accepted = true;
        record.answer = QStringLiteral("ok");
    } else if (described.fromString(next.text)) {
        font = described;
        accepted = true;
        record.answer = next.text;
    } else {
        markInvalid(record, next.text, QStringLiteral("not a font description"));
    }
    finish(record);
    return accepted;
}

// The printer is never touched: "ok" accepts it unchanged.
bool ScriptedPromptService::pageSetup(QPrinter&)
{
    PromptRecord record;
    record.kind = QStringLiteral("pagesetup");
    bool accepted = false;
    Queued next;
    if (!take(&next)) {
        markUnanswered(record);
    } else if (!next.literal && isWord(next.text, kCancel)) {
        record.answer = kCancel;
    } else if (!next.literal && isWord(next.text, QStringLiteral("ok"))) {
        accepted = true;
        record.answer = QStringLiteral("ok");
    } else {
        markInvalid(record, next.text, QStringLiteral("not ok or cancel"));
    }
    finish(record);
    return accepted;
}

ScriptedPromptGuard::ScriptedPromptGuard()
    : m_previous(installed())
{
    install(&m_service);
}

ScriptedPromptGuard::~ScriptedPromptGuard()
{
    install(m_previous);
}

} // namespace prompts
