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

// Why a memo or notes file of the work folder `workFolder` may not be made or opened at `path`:
// a link on the way from the work folder that leads outside it, or, at the path itself, a
// symbolic link or anything but a regular file. Empty when it may.
QString openingRefusal(const QString& path, const QString& workFolder);

// Opens the memo of `topic` in the rich-text editor, creating it when missing. `patientFolder`
// must be set. Returns the memo's path, empty (after a message naming the path) when it could
// not be made or openingRefusal refuses it.
QString openMemo(const QString& patientFolder, const QString& recordName, const QString& topic,
                 const QString& workFolder);
// "&Notes sur ce dossier": data folder + "/" + patient folder name + "/_NOTES.RTF", created
// empty; refused as a memo is.
QString openRecordNotes(const QString& dataFolder, const QString& patientFolderName, const QString& workFolder);
// "&Notes": stamps the practice notes and opens them in the text editor.
QString openPracticeNotes(const QString& path, const QDateTime& now);

} // namespace documents
