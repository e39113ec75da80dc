#pragma once
// The letters in the program: the main window's "&Courrier" commands (one per template
// category), the Ctrl+Shift+letter keys, the right toolbar's "Courrier" button; the letter
// window is created on first use and discarded when another record becomes current, so that
// no patient's letter reaches another patient's folder.
#include <QObject>
#include <QPointer>
#include <functional>

class OpenRecord;
class RecordCommands;

namespace letters {

class LetterWindow;
class TemplateWindow;

class LetterCommands : public QObject {
    Q_OBJECT
public:
    // `openRule` is the right toolbar's common rule (a named patient, the record saved, the main
    // window hidden); false stops the toolbar's opening.
    LetterCommands(OpenRecord& record, RecordCommands& commands, std::function<bool()> openRule);

    // Shows the letter window (created and filled on first use), then applies the filter.
    void open(const QString& pattern, const QString& mask = {});
    LetterWindow* window() const;
    // Shows the template window (created on first use) with `mask` in its filter box; modal when
    // asked by the letter window's menu.
    void openTemplates(const QString& mask = {}, bool modal = false);
    TemplateWindow* templateWindow() const;

private:
    OpenRecord& m_record;
    RecordCommands& m_commands;
    std::function<bool()> m_openRule;
    QPointer<LetterWindow> m_window;
    QPointer<TemplateWindow> m_templates;
};

} // namespace letters
