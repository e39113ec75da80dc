#pragma once
// The prompt service of the batch reports: nobody is there to answer, so every message goes to
// standard error and every question is answered as if the user had pressed Escape.
#include "platform/Prompts.h"

#include <cstdio>

namespace reports {

// Text safe to print on a terminal: every control character but the tab (escape sequences, bell,
// backspace, carriage return, line feed, the C1 controls) becomes "?", so that a record's values
// or a file name cannot move the cursor, rewrite a line or send commands to the terminal.
QString terminalSafe(const QString& text);

class StandardErrorPrompts : public prompts::PromptService {
public:
    explicit StandardErrorPrompts(std::FILE* err = stderr) : m_err(err) {}

    // "velmarine: TITLE : text" on one line per line of text; the Escape answer.
    prompts::Answer message(const prompts::Message& m) override;
    // Cancelled: empty answers, nothing chosen.
    QString input(const QString& prompt, const QString& title, const QString& proposed) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& proposedPath, const QString& filter) override;
    QString folder(const QString& prompt, const QString& startFolder) override;
    bool chooseFont(QFont& font, const QString& title) override;
    bool pageSetup(QPrinter& printer) override;

private:
    void write(const QString& title, const QString& text);

    std::FILE* m_err;
};

} // namespace reports
