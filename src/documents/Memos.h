#pragma once
// Memos (one rich-text file per record and topic in the patient folder), the notes on a record
// ("_NOTES.RTF") and the practice notes (a text file in the program folder, a new entry stamped
// at its top each time they are opened).
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace documents {

// The two lines of an empty memo, CR LF ended.
QByteArray emptyMemo();
// record name + "_" + topic + ".RTF"
QString memoName(const QString& recordName, const QString& topic);

// Creates the file with `content` when nothing is there yet (an existing memo is reused, never
// replaced). Returns why it could not be created, empty when the file is there.
QString ensureFile(const QString& path, const QByteArray& content);

// The practice notes with a new entry at the top: "[" date-time "]", ">", two empty lines, then
// the earlier notes unchanged.
QByteArray stampedNotes(const QByteArray& earlier, const QDateTime& now);
// The practice notes' file: program folder + "/" + executable base name + "_notes.txt".
QString practiceNotesPath(const QString& programFolder, const QString& executableBaseName);

// Opens the memo of `topic` in the rich-text editor, creating it when missing. `patientFolder`
// must be set. Returns the memo's path, empty (after a message) when it could not be made.
QString openMemo(const QString& patientFolder, const QString& recordName, const QString& topic);
// "&Notes sur ce dossier": data folder + "/" + patient folder name + "/_NOTES.RTF", created empty.
QString openRecordNotes(const QString& dataFolder, const QString& patientFolderName);
// "&Notes": stamps the practice notes and opens them in the text editor.
QString openPracticeNotes(const QString& path, const QDateTime& now);

} // namespace documents
