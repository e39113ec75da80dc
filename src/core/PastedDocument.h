#pragma once
// The text document "&Coller-DOC" makes from the clipboard in the patient folder. Its name
// carries the date and time of the paste; a second paste never replaces the first.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace pasteddoc {

// "DOC_" + "_yyyy-mm-dd_hhnnss" + ".TXT", every time field on two digits:
// "DOC__2009-08-03_094512.TXT".
QString proposedName(const QDateTime& now);

// The name with "_n" before its extension: "DOC__2009-08-03_094512_2.TXT" for n = 2; the name
// itself for n = 1.
QString numberedName(const QString& name, int n);

struct Written {
    QString path;  // the file written; empty when nothing was
    QString error; // why nothing was written
};

// Writes the bytes into a new file of the folder: under `name`, or, when that name is taken,
// the first free of its numbered names (_2, _3, ...). An existing file is never replaced.
Written writeNew(const QString& folder, const QString& name, const QByteArray& bytes);

} // namespace pasteddoc
