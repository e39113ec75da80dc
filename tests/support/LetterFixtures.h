#pragma once
// Letters filled for real: a work folder with a record, its medical record and the practice's
// settings, the templates a word processor writes, the batch run and the letter window's fill.
#include "ScriptSession.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace testsupport {

extern const QString kLetterNow;           // the clock of every letter: 15/06/2009 10:00:00
extern const QByteArray kWordTemplate;     // a header, revision marks, a macro with its N bold
extern const QByteArray kLibreOfficeTemplate; // "\loch" and "\hich" runs, a paragraph style

struct LetterSandbox {
    Sandbox sandbox;
    QString work = sandbox.path(QStringLiteral("work"));
    QString record = work + QStringLiteral("/serum.t21");
    QString modele = work + QStringLiteral("/MODELES/LTR confrere.rtf");

    LetterSandbox();
    QString output(const QString& name = QStringLiteral("lettre.rtf")) const
    {
        return sandbox.path(QStringLiteral("out/") + name);
    }
    // Puts `templateBytes` in the template and applies "from|to" to the record (none when empty).
    void prepare(const QByteArray& templateBytes, const QByteArray& recordEdit);
};

BatchRun runLetter(const Sandbox& sandbox, const QStringList& args);

// Rows templateBytes, recordEdit: both templates, accents, twins, a name with braces and a
// backslash, a record without a street.
void letterCases();

// The letter window's fill of the sandbox's template for its record into `document` (a missing
// street or town asked and left empty); returns the bytes the window saves (with the template's
// page, header and footer).
QByteArray windowLetter(const LetterSandbox& s, QTextDocument& document);

// Lines of a text, each trimmed, empty ones left out.
QStringList trimmedLines(const QString& text);

} // namespace testsupport
