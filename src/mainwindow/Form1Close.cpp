// Close sequence of the main window.
#include "mainwindow/Form1.h"
#include "tools/StartUpOption.h"

#include "model/TextForms.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "records/RecordCommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>

using prompts::Answer;

void Form1::closeEvent(QCloseEvent* event)
{
    if (m_endingAtOnce || m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    const bool close = runCloseSequence();
    m_closing = false;
    if (!close) {
        event->ignore();
        return;
    }
    event->accept();
    QApplication::exit(0);
}

bool Form1::closeSaves()
{
    switch (m_records->askToSave()) {
    case RecordCommands::Settled::Stopped:
        return false;
    case RecordCommands::Settled::Discarded:
        m_endingAtOnce = true;
        return true;
    default:
        return true;
    }
}

bool Form1::saveRecord()
{
    return m_records->saveRecord() == RecordCommands::SaveResult::Saved;
}

bool Form1::settleUnsaved()
{
    return m_records->settleUnsaved();
}

bool Form1::runCloseSequence()
{
    // 2. Unsaved changes go into the record's own file, never into one built from its name
    // (another patient's file, or a path that leads elsewhere): a record never saved goes
    // through the save dialog.
    if (!closeSaves())
        return false;
    if (m_endingAtOnce)
        return true;
    // 3. Per-user flags.
    auto flag = [](bool b) { return textforms::flagText(b); };
    if (QAction* tools = action(QStringLiteral("mnuViewTOOLS")))
        ApiRegKey::write(QStringLiteral("VOIROUTILS"), flag(tools->isChecked()));
    if (QAction* status = action(QStringLiteral("mnuViewStatus")))
        ApiRegKey::write(QStringLiteral("VOIRSTATUS"), flag(status->isChecked()));
    tools::writeAskAtStartUp(askAtStartUp());
    // 5. Lists.
    saveLists();
    // 6. Laboratories, numbered by their place in the list (an empty entry leaves a gap); one
    // replace of the file, with the same result as the key-by-key writes.
    const QString ini = m_state.appIniFile;
    const QString labos = QStringLiteral("LABOS");
    QList<api_Profiles::IniValue> values{{labos, QStringLiteral("NOMBRE"), QString()}};
    int written = 0;
    if (auto* list = findChild<QComboBox*>(QStringLiteral("listLABOS"))) {
        for (int i = 0; i < list->count(); ++i) {
            const QString entry = list->itemText(i);
            if (entry.isEmpty())
                continue;
            values.append({labos, QString::number(i + 1), entry});
            ++written;
        }
    }
    values.append({labos, QStringLiteral("NOMBRE"), QString::number(written)});
    // 7. Version and last use.
    values.append({QStringLiteral("VELMARINE"), QStringLiteral("VERSION"), bareVersion()});
    values.append({QStringLiteral("VELMARINE"), QStringLiteral("DERN_UTILISATION"),
                   textforms::dateTimeText(clock_service::now())});
    api_Profiles::writeIniValues(values, ini);
    return true;
}
