#pragma once
// Drop-down lists backed by list files (one entry per line, Windows-1252, CR LF).
#include <QString>

class QComboBox;

namespace listfiles {

// Makes the list ready for many thousands of entries: a plain string model filled in one step,
// rows of one height, and a width taken from the layout rather than measured over every entry.
void holdLongList(QComboBox* list);

// Empties the list, then adds every non-empty line of the file, trimmed (in sorted place when
// the list is sorted), in one read, one sort and one insertion. A missing file leaves the list
// empty. False when the file is unreadable or is not a regular file (a FIFO is never waited on).
bool load(QComboBox* list, const QString& path);
// Writes every non-empty entry on a line of its own, each ended by CR LF, in one replace of the
// file (refused for a symbolic link or anything but a regular file); a file that already holds
// exactly these lines is left untouched.
bool save(const QComboBox* list, const QString& path);
// The first row whose entry begins with the text, without regard to case; -1 when none does.
int firstStartingWith(const QComboBox* list, const QString& text);
// Turns the typed text to capitals and adds it when no entry equals it in capitals (a sorted
// list is searched by halves).
void addTypedEntry(QComboBox* list);

} // namespace listfiles
