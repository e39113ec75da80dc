#pragma once
// The practice's identity as the letters show it: the physician's name and town in the
// settings (MEDECIN_NOM, MEDECIN_ADR), the telephone, fax and e-mail address in the section
// CABINET of the application INI file. Values are stored exactly as typed.
#include <QList>
#include <QString>

namespace tools {

enum class PracticeField { Doctor, Town, Tel, Fax, Mail };

struct PracticeFieldInfo {
    PracticeField field;
    QString name;   // the text box's object name: DOCTEUR, LIEU, TEL, FAX, MEL
    QString label;  // "&Médecin"
    QString macro;  // "<DOCTEUR>"
};

const QList<PracticeFieldInfo>& practiceFields();

// The stored value, empty when the setting, the file, the section or the key is missing.
QString readPracticeField(PracticeField field, const QString& appIniFile);
// False when it could not be written.
bool writePracticeField(PracticeField field, const QString& value, const QString& appIniFile);

} // namespace tools
