#pragma once
// The options console in the program: the menu command "&Options" (mnuDEBUG), the window
// created on first use and kept hidden after "OK", and the start-up option, which the open
// dialog and the close sequence reach through the main window.
#include <QObject>
#include <QPointer>
#include <functional>

class OpenRecord;

namespace tools {

class OptionsConsole;

class OptionsCommands : public QObject {
    Q_OBJECT
public:
    // Connects mnuDEBUG; `endProgram` ends the program without its close sequence (the reset).
    OptionsCommands(OpenRecord& record, std::function<void()> endProgram);

    // Shows the console after its opening sequence.
    void open();
    // The console, created hidden on first use.
    OptionsConsole* window();

    // "Demander quelle fiche ouvrir au démarrage ?": the console's option once it exists,
    // before that the value read at start-up or set by the open dialog.
    bool askAtStartUp() const;
    void setAskAtStartUp(bool ask);

private:
    OpenRecord& m_record;
    std::function<void()> m_endProgram;
    QPointer<OptionsConsole> m_window;
    bool m_ask = true;
};

} // namespace tools
