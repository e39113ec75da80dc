/*
 * Reads and writes the practice's five identity fields, each in one of two stores. The doctor's
 * name and town go through the settings (ApiRegKey) under fixed keys. The telephone, fax and
 * e-mail go to section CABINET of the INI file the caller names. A field with a non-empty settings
 * key never reaches the INI path, so settingKey decides the store and iniKey supplies the INI key.
 * practiceFields gives the fixed table of name, label and macro for each field.
 */
#include "tools/PracticeFields.h"

#include "platform/Ini.h"
#include "platform/Settings.h"

namespace tools {

namespace {

const QString kSection = QStringLiteral("CABINET");

// Empty for the fields kept in the INI file; both readPracticeField and writePracticeField take
// that emptiness as the signal to use the INI path.
QString settingKey(PracticeField field)
{
    switch (field) {
    case PracticeField::Doctor: return QStringLiteral("MEDECIN_NOM");
    case PracticeField::Town: return QStringLiteral("MEDECIN_ADR");
    default: return {};
    }
}

QString iniKey(PracticeField field)
{
    switch (field) {
    case PracticeField::Tel: return QStringLiteral("TEL");
    case PracticeField::Fax: return QStringLiteral("FAX");
    case PracticeField::Mail: return QStringLiteral("MEL");
    default: return {};
    }
}

} // namespace

// Built on the first call as a function-local static and returned by reference, in the order
// Doctor, Town, Tel, Fax, Mail.
const QList<PracticeFieldInfo>& practiceFields()
{
    static const QList<PracticeFieldInfo> fields{
        {PracticeField::Doctor, QStringLiteral("DOCTEUR"), QStringLiteral("&Médecin"), QStringLiteral("<DOCTEUR>")},
        {PracticeField::Town, QStringLiteral("LIEU"), QStringLiteral("&Ville "), QStringLiteral("<LIEU>")},
        {PracticeField::Tel, QStringLiteral("TEL"), QStringLiteral("&Téléphone"), QStringLiteral("<TEL>")},
        {PracticeField::Fax, QStringLiteral("FAX"), QStringLiteral("&Fax"), QStringLiteral("<FAX>")},
        {PracticeField::Mail, QStringLiteral("MEL"), QStringLiteral("&Adresse Courriel"), QStringLiteral("<MEL>")},
    };
    return fields;
}

QString readPracticeField(PracticeField field, const QString& appIniFile)
{
    const QString setting = settingKey(field);
    if (!setting.isEmpty())
        return ApiRegKey::read(setting);
    // Without an INI path an INI field reads as empty, and findIni is not called.
    if (appIniFile.isEmpty())
        return {};
    // A missing section or key gives an empty optional, which becomes an empty text.
    return api_Profiles::findIni(kSection, iniKey(field), appIniFile).value_or(QString());
}

bool writePracticeField(PracticeField field, const QString& value, const QString& appIniFile)
{
    const QString setting = settingKey(field);
    if (!setting.isEmpty())
        return ApiRegKey::write(setting, value);
    // An empty INI path fails without writing: Tel with an empty path returns false.
    return !appIniFile.isEmpty() && api_Profiles::writeIni(kSection, iniKey(field), value, appIniFile);
}

} // namespace tools
