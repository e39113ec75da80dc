#pragma once
// Write protection of many records at once: the records of a folder listed by a typed filter,
// and their read-only attribute set, cleared and counted. Only the files named are touched.
#include <QString>
#include <QStringList>

namespace tools {

// The list's pattern for a typed filter: "*" + text + "*.T21" ("DUP" lists the records whose
// names contain DUP). A ";" typed would start a second pattern and is left out.
QString protectionPattern(const QString& typed);
// The records of `folder` the filter lists, sorted by name without regard to case.
QStringList listedRecords(const QString& folder, const QString& typed);

// Sets each named record of `folder` read-only (or writable again), in order; a file that has
// disappeared or is not a regular file is skipped silently. Returns how many names were handled
// (all of them: the message counts the list's entries).
int setRecordsProtected(const QString& folder, const QStringList& names, bool readOnly);
// The named records that are read-only now.
QStringList protectedRecords(const QString& folder, const QStringList& names);

// The console's messages: "3 fichiers verrouillés", "3 fichiers déverrouillés",
// "3 fichiers verrouillés sur 10".
QString lockedMessage(int count);
QString unlockedMessage(int count);
QString protectedCountMessage(int protectedCount, int listed);

} // namespace tools
