#pragma once
// The record files listed by the open dialog and its search box.
#include <QString>
#include <QStringList>

namespace records {

// File names (without folder) of the work folder's "*.T21" files, any case, sorted by name
// without regard to case.
QStringList listRecords(const QString& workFolder);

// The search box's rule: the list's pattern becomes "*" + typed text + "*.T21", matched
// without regard to case. So the names whose part before ".T21" contains the typed text; "*"
// and "?" typed in the box act as wildcards and ";" separates patterns, as in any list
// pattern. An empty text keeps every name.
QStringList filterRecords(const QStringList& names, const QString& typedText);

// The pattern that filterRecords matches.
QString searchPattern(const QString& typedText);

} // namespace records
