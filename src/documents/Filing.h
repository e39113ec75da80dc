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
// the open `record`, which its save writes. Prompts go through the prompt service.
FilingResult fileDocuments(const QStringList& files, const QString& prefix, ProgramState& state,
                           model::PregnancyRecord& record, const std::function<QString()>& patientFolderStep,
                           const CopyFunction& copy = streamCopy);

// The last file filed by a target, as the filing routine records it: DOCUMENTS/prefix of the
// record; "?" when there is none.
QString lastFiled(const QString& prefix, const model::IniText& record);

// Ouvre_DOC: opens the last file filed with `prefix`, or says that there is none.
void Ouvre_DOC(const QString& prefix, const model::IniText& record);

} // namespace documents
