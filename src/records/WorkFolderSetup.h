#pragma once
// Work-folder set-up: asks for the work folder when none is set, creates the folder tree and
// records the folders in the settings and in the application INI file.
#include <QString>

struct ProgramState;

namespace workfolder {

// Runs the set-up on `state` (work, data, configuration, documents, templates and
// applications folders). Returns false when the user cancelled both the folder browser and
// the default-folder question (no folder is set then). `error` receives the last failure.
bool setUp(ProgramState& state, const QString& programFolder, QString* error = nullptr);

// Sets the derived folders from the work folder and the program folder.
void deriveFolders(ProgramState& state, const QString& programFolder);

} // namespace workfolder
