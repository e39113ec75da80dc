#pragma once
// The patient-folder step of a load or a save: the patient folder under the data folder, and
// its index file _INDEX.INI.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace records {

struct PatientFolderResult {
    QString folderName; // "NOM PRENOM dd-mm-yyyy"
    QString folder;     // data folder + "/" + folder name (an existing case variant is reused)
    QString error;      // why the step failed; empty on success
    bool indexWritten = false;
    bool ok() const { return error.isEmpty(); }
};

// Creates the data folder and the patient folder when missing (one level each: a missing work
// folder or drive makes the step fail), then writes IDENTITE/NOM, PRENOM, DATE_NAISS and
// FICHIER/DATE (`now`) into the patient folder's _INDEX.INI. On failure `folder` and
// `folderName` are empty and the caller leaves its caption and patient folder as they were.
// A link on the way from the work folder (the data folder's parent) that leads outside it fails
// the step, naming the link. A failed write of the index does not fail the step (INI writes are not reported); it shows
// in `indexWritten`.
PatientFolderResult runPatientFolderStep(const QString& dataFolder, const QString& nom,
                                         const QString& prenom, const QDate& birthDate,
                                         const QDateTime& now);

} // namespace records
