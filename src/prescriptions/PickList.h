#pragma once
// The request sheets' pick lists: a text file of the program folder, one choice a line
// (Windows-1252, CR LF), read into the three request lines when a sheet opens and written
// from scratch when it closes.
#include <QString>
#include <QStringList>

namespace prescriptions {

// The file `name` of the program folder (an existing one found without regard to case).
QString pickListPath(const QString& name);

// The non-empty lines of the file, trimmed, in file order; empty when there is no file.
QStringList readPickList(const QString& path);

// What the closing writes: the first line's text first when its list holds at most one
// choice (and the text is neither empty nor that choice), then the first list's non-empty
// choices in order, then the second and third lines' texts when not empty and among none of
// the first list's choices.
QStringList closingPickList(const QStringList& firstChoices, const QString& firstText,
                            const QString& secondText, const QString& thirdText);

// Writes the lines in one replace of the file; a line break inside a choice becomes a blank so
// that a choice stays one line. Returns why the file could not be written; empty on success.
QString writePickList(const QString& path, const QStringList& lines);

} // namespace prescriptions
