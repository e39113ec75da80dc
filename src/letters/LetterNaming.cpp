/*
 * String helpers shared by the letter and template windows: list patterns, saved letter names,
 * checks on a typed template name and the Ctrl+Shift filters.
 */
#include "letters/LetterNaming.h"

namespace letters {

QStringList categoryTabs()
{
    return {QStringLiteral("BIO"), QStringLiteral("CER"), QStringLiteral("CR"), QStringLiteral("ECHO"),
            QStringLiteral("GEN"), QStringLiteral("INFO"), QStringLiteral("LTR"), QStringLiteral("ORD"),
            QStringLiteral("RES"), QStringLiteral("RX")};
}

QString tabPattern(const QString& tab)
{
    return tab + QStringLiteral("*.rtf");
}

QString filterPattern(const QString& text)
{
    // "conf" gives "*conf*.rtf"; an empty text gives "**.rtf".
    return QLatin1Char('*') + text + QStringLiteral("*.rtf");
}

QString savedLetterName(const QString& templateFileName, const QDate& day)
{
    QString name = templateFileName.toUpper();
    // Every ".RTF" in the upper-cased name is replaced: "ECHO t1.rtf" becomes "ECHO T1_" before
    // the date and ".RTF" are added.
    name.replace(QStringLiteral(".RTF"), QStringLiteral("_"));
    return name + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".RTF");
}

QString templateNameRefusal(const QString& name)
{
    const QString trimmed = name.trimmed();
    // A name of blanks only counts as empty, and "." and ".." fall under the leading-dot rule. The
    // character checks look at the name as typed.
    if (trimmed.isEmpty())
        return QStringLiteral("Le nom du modèle est vide.");
    if (trimmed.startsWith(QLatin1Char('.')))
        return QStringLiteral("Le nom d'un modèle ne commence pas par un point : ") + name;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\')
            return QStringLiteral("Le nom d'un modèle ne contient ni « / » ni « \\ » : ") + name;
        if (QStringLiteral("<>:\"|?*").contains(c) || c.category() == QChar::Other_Control)
            return QStringLiteral("Caractère refusé dans le nom d'un modèle (< > : \" | ? * ou caractère de contrôle) : ") + name;
    }
    return {};
}

QString withoutRtf(const QString& fileName)
{
    const qsizetype at = fileName.indexOf(QStringLiteral(".rtf"), 0, Qt::CaseInsensitive);
    // Only the first match is removed, wherever it is: "LTR x.RTF" gives "LTR x".
    return at < 0 ? fileName : QString(fileName).remove(at, 4);
}

LetterFilter shortcutFilter(QChar letter)
{
    // Lower-case keys are upper-cased first; keys not listed give both parts empty.
    const QChar c = letter.toUpper();
    if (QStringLiteral("BCEGLORS").contains(c))
        return {QString(c) + QLatin1Char('*'), {}};
    if (c == QLatin1Char('I'))
        return {QStringLiteral("info *"), {}};
    if (c == QLatin1Char('M'))
        return {{}, QStringLiteral("morpho")};
    return {};
}

} // namespace letters
