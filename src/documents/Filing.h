#pragma once
// The filing routine every drop target runs: the dropped files are moved into the patient folder
// under the target's prefix (one file keeps the prefix in its name, several go into a subfolder
// named by it), the filing is logged in the open record, and the patient folder is shown.
#include "documents/VerifiedMove.h"

#include <QString>
#include <QStringList>
#include <functional>

struct ProgramState;
namespace model {
class IniText;
class PregnancyRecord;
}

namespace documents {

struct FilingResult {
    QStringList moved;   // the targets of the files moved, in order
    QStringList failures; // one "description / SOURCE= / CIBLE=" block per failure
    bool logged = false;  // the DOCUMENTS lines were put into the open record
};

// Files `files` (local paths, in the order of the drop) with `prefix`. `patientFolderStep` makes
// the patient folder exist and current in `state` (it returns why it failed); the log goes into
// the open `record`, which its save writes. Prompts go through the prompt service. Record files
// (a ".t21" name, a record's content, the open record's own file) are never filed: they are
// named in a message and left where they are. Nothing is written in a patient folder reached
// through a link that leads outside the work folder. `move` moves one file (moveVerified when
// empty).
FilingResult fileDocuments(const QStringList& files, const QString& prefix, ProgramState& state,
                           model::PregnancyRecord& record, const std::function<QString()>& patientFolderStep,
                           const MoveFunction& move = {});

// The last file filed by a target, as the filing routine records it: DOCUMENTS/prefix of the
// record; "?" when there is none.
QString lastFiled(const QString& prefix, const model::IniText& record);

// Why the stored path of a document may not be opened: it lies (links followed) neither in the
// patient folder nor in the work folder of `state`. Empty when it may.
QString openRefusal(const QString& path, const ProgramState& state);

// Ouvre_DOC: opens the last file filed with `prefix`, or says that there is none, or that its
// stored path lies outside the patient's and the work folder (the path is named, nothing opens).
void Ouvre_DOC(const QString& prefix, const model::IniText& record, const ProgramState& state);

} // namespace documents
