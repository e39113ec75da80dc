/*
 * Owns the options console and creates it lazily. The constructor ties the mnuDEBUG command to
 * open(), and window() creates the console the first time it is needed. Until the console exists,
 * the start-up option is held in m_ask; after that the console's radio buttons hold it, and
 * setAskAtStartUp writes both.
 */
#include "tools/OptionsCommands.h"

#include "core/CommandBinding.h"
#include "core/OpenRecord.h"
#include "tools/OptionsConsole.h"

namespace tools {

OptionsCommands::OptionsCommands(OpenRecord& record, std::function<void()> endProgram)
    : QObject(record.mainWindow()), m_record(record), m_endProgram(std::move(endProgram))
{
    connectCommand(record.command(QStringLiteral("mnuDEBUG")), this, &OptionsCommands::open);
}

OptionsConsole* OptionsCommands::window()
{
    // m_window is a QPointer, so it reads null again if the console is ever destroyed, and the
    // next call then builds a new one.
    if (!m_window) {
        m_window = new OptionsConsole(m_record, m_endProgram);
        // Seeds the new console with the value read at start-up or set by the open dialog.
        m_window->selectAskAtStartUp(m_ask);
    }
    return m_window;
}

void OptionsCommands::open()
{
    OptionsConsole* console = window();
    // Passes the current option so the radio buttons match it each time the console is shown.
    console->prepare(askAtStartUp());
    console->show();
    console->raise();
    console->activateWindow();
}

bool OptionsCommands::askAtStartUp() const
{
    return m_window ? m_window->askAtStartUp() : m_ask;
}

void OptionsCommands::setAskAtStartUp(bool ask)
{
    m_ask = ask;
    if (m_window)
        m_window->selectAskAtStartUp(ask);
}

} // namespace tools
