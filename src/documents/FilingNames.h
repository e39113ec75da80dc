#pragma once
// The names the filing routine gives to dropped files: "TEMP" taken out, and a typed name or
// prefix made into one plain entry of the patient folder, so that nothing typed in the filing
// box can put a file outside it.
#include <QString>

namespace documents {

// Every "TEMP" (capitals, exact) removed: "NUQUE_TEMP_scan.pdf" -> "NUQUE__scan.pdf".
QString withoutTemp(const QString& name);

// A name typed for a file or a subfolder as one entry of a folder: "/" and "\" become "-", so
// "a/b.pdf" stays in the folder as "a-b.pdf". Empty when entryRefusal refuses it.
QString entryName(const QString& typed);

// Why `typed`, made an entry as entryName does, cannot name a file or a folder: a blank name,
// "." or "..", a name starting with "." (hidden from the explorer and the file managers), or a
// name longer than the file system takes (255 bytes). Empty when it can; the text names it.
QString entryRefusal(const QString& typed);

// folder + "/" + entry, checked to lie directly inside `folder`; empty when it would not.
QString entryPath(const QString& folder, const QString& entry);

} // namespace documents
