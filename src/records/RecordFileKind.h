#pragma once
// Whether a file is a record file at all, before anything is loaded from it or reported on it.
#include <QByteArray>
#include <QString>

namespace records {

// A record file has a [T21] section (every layout has one), or an [IDENTITE] section without
// the [FICHIER] section of a patient folder's _INDEX.INI. Section names are matched without
// regard to case, as the INI reader does. A missing, unreadable, empty or binary file is not a
// record file. The file is read without ever waiting: a FIFO or a device is no record file.
bool isRecordFile(const QString& path);
// The same test on a file's bytes already read.
bool isRecordContent(const QByteArray& bytes);

// "Ce fichier n'est pas une fiche T21 :" and the path, for the window's and the batch's refusal.
QString notARecordText(const QString& path);

} // namespace records
