#pragma once
// A program folder, work folder and settings ready for an in-process main window: start-up
// asks nothing, the prescriber is known (saves ask nothing), prompts are scripted and the
// clock is fixed.
#include "TestSupport.h"

#include "platform/ScriptedPrompts.h"

#include <QDateTime>
#include <QString>

class Form1;

namespace testsupport {

struct ReadyProgram {
    Sandbox sandbox;
    QString work;
    prompts::ScriptedPromptGuard prompts;

    // `askAtStartUp` false sets StartUp_MODE to "Faux" (no open dialog at start-up).
    explicit ReadyProgram(bool askAtStartUp = true,
                          const QDateTime& now = QDateTime(QDate(2009, 6, 15), QTime(10, 0)));
    ~ReadyProgram();
    QString appIni() const;
    QString config() const { return work + QStringLiteral("/CONFIG"); }
    // The earlier program version's record (tests/data/batch/serum.t21) copied into the work
    // folder; its path.
    QString copyEarlierRecord() const;
};

// Types a family name and a first name as a user does: each field's editing-finished rule runs.
void typeIdentity(Form1& form, const QString& nom, const QString& prenom);

} // namespace testsupport
