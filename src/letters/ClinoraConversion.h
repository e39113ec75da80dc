#pragma once
// Templates written for Clinora mark their fields "£SG:NOM#"; the conversion tightens the blanks
// around "#", the pound sign and colons, then turns the known fields into macros, in the RTF
// source, without regard to case. Every " : " of the template becomes ":".
#include <QByteArray>

namespace letters {

void convertClinora(QByteArray& source);

} // namespace letters
