#pragma once
// The start-up option StartUp_MODE: true asks which record to open (the open dialog), false
// reopens the last record.
namespace tools {

// The setting as a flag, true when missing or unreadable.
bool readAskAtStartUp();
// Writes the flag in its text form ("Vrai"/"Faux"); false when the settings could not be written.
bool writeAskAtStartUp(bool ask);

} // namespace tools
