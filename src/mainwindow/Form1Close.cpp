// Close sequence of the main window.
#include "mainwindow/Form1.h"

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

bool Form1::runCloseSequence()
{
    // 2. Unsaved changes: the record goes to work folder / record name .t21.
    if (m_modified) {
        m_state.recordPath = paths::join(m_state.workFolder, api_Profiles::stripNul(m_state.recordName) + QStringLiteral(".t21"));
        if (paths::fileExists(m_state.recordPath)) {
            const Answer answer = prompts::msgBox(m_state.recordPath, QStringLiteral("SAUVEGARDER CETTE FICHE T21 ?"),
                                                  prompts::Icon::Question, prompts::Buttons::YesNoCancel);
            if (answer == Answer::Cancel)
                return false;
            if (answer == Answer::No) {
                m_endingAtOnce = true;
                return true;
            }
            m_records->save();
        }
    }
    // 3. Per-user flags.
    auto flag = [](bool b) { return textforms::flagText(b); };
    if (QAction* tools = action(QStringLiteral("mnuViewTOOLS")))
        ApiRegKey::write(QStringLiteral("VOIROUTILS"), flag(tools->isChecked()));
    if (QAction* status = action(QStringLiteral("mnuViewStatus")))
        ApiRegKey::write(QStringLiteral("VOIRSTATUS"), flag(status->isChecked()));
    ApiRegKey::write(QStringLiteral("StartUp_MODE"), flag(m_askAtStartUp));
    // 4. The record's values: into its file, or into a new file when the record has changes. An
    // untouched blank record is not written (it would leave a nameless record file, and a
    // history and statistics entry, behind every session).
    if (!m_state.recordPath.isEmpty() && (m_modified || paths::fileExists(m_state.recordPath)))
        m_records->SauverValeurs();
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
