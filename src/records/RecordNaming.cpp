/*
 * Builds the code, record name, record path and patient folder name from identity fields, each
 * passing through safeName, and splits a record name back into its three parts.
 */
#include "records/RecordNaming.h"

#include "model/TextForms.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

namespace records {

QString recordCode(const QDate& measurementDate, const QString& geste, const QString& pare)
{
    const QString year = measurementDate.isValid() ? QString::number(measurementDate.year()) : QString();
    // An invalid date gives an empty year, so the code then starts with a blank: " 1G1P ".
    return year + u' ' + geste + u'G' + pare + QStringLiteral("P ");
}

QString safeName(const QString& name)
{
    QString safe = api_Profiles::stripNul(name);
    // Checked after each replacement, so a ";" that follows a control character turned into a
    // blank still counts as leading and becomes "-".
    bool leading = true; // only blanks so far
    for (QChar& c : safe) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029)
            c = u' '; // a control character or line break
        else if (u == u'/' || u == u'\\' || u == u'=')
            c = u'-';
        else if (u == u'[')
            c = u'(';
        else if (u == u']')
            c = u')';
        else if (u == u';' && leading)
            c = u'-';
        leading = leading && c == u' ';
    }
    const QString trimmed = safe.trimmed();
    if (trimmed.isEmpty() || trimmed == u"." || trimmed == u"..")
        return {};
    return safe;
}

QString recordName(const QString& nom, const QString& prenom, const QString& code)
{
    // Only the ends are trimmed: an empty prenom and code give "DUPONT", but an empty prenom alone
    // leaves two blanks inside, "DUPONT  2009 1G1P".
    return safeName((nom + u' ' + prenom + u' ' + code).trimmed());
}

QString recordPath(const QString& workFolder, const QString& recordName)
{
    const QString name = safeName(recordName);
    if (name.isEmpty())
        return {};
    return paths::resolveCase(paths::join(workFolder, name + QStringLiteral(".T21")));
}

QString patientFolderName(const QString& nom, const QString& prenom, const QDate& birthDate)
{
    QString date = textforms::dateText(birthDate);
    date.replace(u'/', u'-');
    return safeName(nom + u' ' + prenom + u' ' + date);
}

NameIdentity identityFromRecordName(const QString& recordName)
{
    const QString name = api_Profiles::stripNul(recordName);
    NameIdentity id;
    const qsizetype first = name.indexOf(u' ');
    if (first < 0) {
        id.nom = name;
        return id;
    }
    id.nom = name.left(first);
    // The split stops at the second blank, so a code holding blanks stays whole: "DUPONT MARIE
    // 2009 1G1P" gives the code "2009 1G1P".
    const qsizetype second = name.indexOf(u' ', first + 1);
    if (second < 0) {
        id.prenom = name.mid(first + 1);
        return id;
    }
    id.prenom = name.mid(first + 1, second - first - 1);
    id.code = name.mid(second + 1);
    return id;
}

} // namespace records
