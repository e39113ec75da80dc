#pragma once
// Program-wide values of the main module, alive for the whole run.
#include <QString>

struct ProgramState {
    QString recordPath;          // the record's path: its file, or the one built from its name
    // The file the record was loaded from or first saved to: the only file a save or a field
    // rule writes. Empty for a record never saved.
    QString recordFile;
    QString appIniFile;          // program folder + "/velmarine.ini"
    QString workFolder;          // user-chosen root of the record files
    QString configFolder;        // work folder + "/CONFIG"
    QString dataFolder;          // work folder + "/DATA": parent of the patient folders
    QString documentsFolder;     // work folder + "/DOCUMENTS"
    QString templatesFolder;     // work folder + "/MODELES"
    QString appsFolder;          // program folder + "/APPS": companion programs
    QString patientFolder;       // data folder + "/" + patient folder name
    QString patientFolderName;
    QString recordName;          // may hold the NUL text of an INI read (a missing name)
    bool automaticNaming = true; // identity edits rebuild the record name and path
};
