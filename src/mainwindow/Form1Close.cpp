// Close sequence of the main window.
#include "mainwindow/Form1.h"
#include "tools/StartUpOption.h"

#include "core/TextForms.h"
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
    const QString file = m_state.recordFile;
    const bool hasFile = !file.isEmpty() && paths::fileExists(file);
    if (hasFile && m_state.recordUnreadable) {
        // Values the load could not read would be written over with what the fields show.
        const Answer answer = prompts::msgBox(
            paths::resolveCase(file) + QStringLiteral("\r\n\r\nCette fiche contient des valeurs illisibles : elle n'est pas "
                                                      "enregistrée en quittant.\r\nAnnuler pour revenir à la fiche et "
                                                      "l'enregistrer par la commande Enregistrer."),
            QStringLiteral("SAUVEGARDER CETTE FICHE T21 ?"), prompts::Icon::Warning, prompts::Buttons::OkCancel);
        return answer == Answer::Ok;
    }
    QString shown = hasFile ? paths::resolveCase(file) : m_state.recordPath;
    if (shown.isEmpty())
        shown = QStringLiteral("Nouvelle fiche");
    const Answer answer = prompts::msgBox(shown, QStringLiteral("SAUVEGARDER CETTE FICHE T21 ?"),
                                          prompts::Icon::Question, prompts::Buttons::YesNoCancel);
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::No) {
        m_endingAtOnce = true;
        return true;
    }
    // A save cancelled or failed keeps the window open with its changes; a protected record
    // was refused with its message and stays as it is on disk.
    return m_records->saveRecord() != RecordCommands::SaveResult::NotSaved;
}

bool Form1::runCloseSequence()
{
    // 2. Unsaved changes go into the record's own file, never into one built from its name
    // (another patient's file, or a path that leads elsewhere): a record never saved goes
    // through the save dialog.
    if (m_modified && !closeSaves())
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
