/*
 * Converts the medical record between its INI text and DossierValues. readDossier reads the
 * DOSSIER, RHESUS, ATCD_MED, ATCD_TTT and GROSSESSE_n sections into the struct, dossierIniValues
 * flattens the struct back into section/key/value triples, and unreadableDossierValues lists the
 * stored values that reading could not interpret. The twelve yes/no answers are read through the
 * dossierFlags table as optionals, so a missing or unreadable answer stays unanswered and is not
 * written back. Each multi-line history is stored as an N key holding the last index, followed by
 * one key per line.
 */
#include "dossier/DossierSections.h"

#include "model/TextForms.h"

namespace dossier {

namespace {

const QString kDossier = QStringLiteral("DOSSIER");
const QString kRhesus = QStringLiteral("RHESUS");
const QString kMedical = QStringLiteral("ATCD_MED");
const QString kTreatments = QStringLiteral("ATCD_TTT");
// A damaged N cannot make a load read without end: no history is that long.
constexpr long long kMaxHistoryIndex = 9999;

// A check box reads as ticked for "1" (any non-zero number).
bool readBox(const QString& section, const QString& key, const model::IniText& record)
{
    // An unparsable value falls to 0 through value_or and reads as unticked; "2" reads as ticked.
    return textforms::parseWhole(record.text(section, key, QStringLiteral("0"))).value_or(0) != 0;
}

QString box(bool ticked)
{
    return ticked ? QStringLiteral("1") : QStringLiteral("0");
}

void appendHistory(QList<api_Profiles::IniValue>& out, const QString& section, const QString& text)
{
    const QStringList lines = historyLines(text);
    // N holds the last index, not the count. "a\r\nb" gives N=1 with keys 0 and 1, and an empty
    // text still writes one empty line with N=0.
    out.append({section, QStringLiteral("N"), QString::number(lines.size() - 1)});
    for (qsizetype i = 0; i < lines.size(); ++i)
        out.append({section, QString::number(i), lines.at(i)});
}

// A glycaemia of "0" is the value a blank record stored: nothing was measured.
QString glycaemiaText(const QString& stored)
{
    const QString text = stored.trimmed();
    // A value that parses to zero reads as empty. Any other text is kept, trimmed.
    return textforms::parseNumber(text) == 0.0 ? QString() : text;
}

} // namespace

std::optional<bool> readDossierAnswer(const QString& key, const model::IniText& record)
{
    const std::optional<QString> value = record.find(kDossier, key);
    // A missing key or a blank value means unanswered.
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    // A text that is neither a flag word nor a number gives back whichever default it is given.
    const bool asTrue = textforms::parseFlag(*value, true);
    // Parsing twice with opposite defaults detects an unreadable value: a readable value gives the
    // same result both times.
    if (asTrue != textforms::parseFlag(*value, false))
        return std::nullopt;
    return asTrue;
}


// Column order of a pregnancy row: cell c of a row pairs with key c, both when reading and when
// writing. dossierIniValues indexes this list up to kPregnancyColumns.
QStringList pregnancyKeys()
{
    return {QStringLiteral("DATE"), QStringLiteral("MODE"), QStringLiteral("TERME"), QStringLiteral("SEXE"),
            QStringLiteral("PRENOM"), QStringLiteral("POIDS"), QStringLiteral("NOTE")};
}

QStringList historyLines(const QString& text)
{
    QString unified = text;
    // CRLF becomes a single \n before splitting, so no line keeps a trailing \r. A lone \r stays
    // inside its line.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return unified.split(QLatin1Char('\n'));
}

QString readHistory(const QString& section, const model::IniText& record)
{
    // A missing or unreadable N reads as 0, so only key 0 is read. A negative N reads nothing, and
    // an N above 9999 stops at 9999.
    const long long last = textforms::parseWhole(record.text(section, QStringLiteral("N"), QStringLiteral("0"))).value_or(0);
    QStringList lines;
    for (long long i = 0; i <= std::min(last, kMaxHistoryIndex); ++i)
        lines << record.text(section, QString::number(i), {});
    // Lines are joined with CRLF. The trim drops blank lines at both ends, so a history saved with
    // trailing empty lines reads back shorter.
    return lines.join(QStringLiteral("\r\n")).trimmed();
}

int gestationCount(const QString& geste)
{
    const long long n = textforms::parseWhole(geste).value_or(0);
    // A grid row per pregnancy: a negative or absurd count gives none.
    return n < 0 || n > 99 ? 0 : static_cast<int>(n);
}

QString gestePareText(int gestations, const QString& pare)
{
    // For example 3 and "1" give "3 Geste 1 Pare"; pare is inserted as given.
    return QString::number(gestations) + QStringLiteral(" Geste ") + pare + QStringLiteral(" Pare");
}

DossierValues readDossier(const QString& path, int pregnancyCount, const QDate& today)
{
    // An empty path reads as an empty record without touching the file system.
    if (path.isEmpty())
        return readDossier(model::IniText(), pregnancyCount, today);
    return readDossier(model::IniText::fromFile(path), pregnancyCount, today);
}

DossierValues readDossier(const model::IniText& record, int pregnancyCount, const QDate& today)
{
    DossierValues v;
    // rhoDate is set to today before the empty check, so a blank record also proposes today.
    v.rhoDate = today;
    if (record.isEmpty()) {
        // An empty record gets pregnancyCount blank rows of kPregnancyColumns cells each; every
        // other field keeps the DossierValues default.
        v.pregnancies.fill(QStringList(kPregnancyColumns, QString()), pregnancyCount);
        return v;
    }
    v.sterilite = readBox(kDossier, QStringLiteral("STERILITE"), record);
    v.sterilityType = record.text(kDossier, QStringLiteral("STERILITE TTT"), {});
    v.poidsInitial = record.text(kDossier, QStringLiteral("POIDS_INITIAL"), {});
    v.taInitiale = record.text(kDossier, QStringLiteral("TA_INITIALE"), {});
    const QStringList keys = pregnancyKeys();
    // Row n is read from section GROSSESSE_n, starting at 1; a missing key gives an empty cell.
    for (int n = 1; n <= pregnancyCount; ++n) {
        QStringList row;
        for (const QString& key : keys)
            row << record.text(QStringLiteral("GROSSESSE_") + QString::number(n), key, {});
        v.pregnancies << row;
    }
    v.groupe = record.text(kDossier, QStringLiteral("GROUPE"), {});
    for (const DossierFlag& flag : dossierFlags())
        v.*flag.value = readDossierAnswer(QString::fromLatin1(flag.key), record);
    v.glycaemiaDone = readBox(kDossier, QStringLiteral("GLYCEMIE_FAIT"), record);
    v.glycaemiaFasting = glycaemiaText(record.text(kDossier, QStringLiteral("GLYCEMIE_JEUN"), {}));
    v.glycaemiaPostLoad = glycaemiaText(record.text(kDossier, QStringLiteral("GLYCEMIE_CHARGE"), {}));
    v.maladies = readHistory(kMedical, record);
    v.treatments = readHistory(kTreatments, record);
    v.rhophyllac = record.text(kRhesus, QStringLiteral("RHOPHYLLAC"), QStringLiteral("RHOPHYLLAC 300"));
    v.rhoDone = readBox(kRhesus, QStringLiteral("FAIT"), record);
    // A missing or unparsable date falls back to today.
    v.rhoDate = textforms::parseDate(record.text(kRhesus, QStringLiteral("DATE"), {})).value_or(today);
    return v;
}

// Changes nothing. It reports each stored value that reading silently turned into unanswered,
// unticked or today: flags that parse differently under the two defaults, boxes that are not whole
// numbers, and an unparsable Rhophyllac date. Empty values are not reported, and each message
// shows at most the first 60 characters of the value.
QStringList unreadableDossierValues(const model::IniText& record)
{
    QStringList out;
    auto fail = [&out](const QString& section, const QString& key, const QString& value) {
        out << QStringLiteral("Incompatibilité de type : [%1] %2 = \"%3\"").arg(section, key, value.left(60));
    };
    for (const DossierFlag& flag : dossierFlags()) {
        const QString key = QString::fromLatin1(flag.key);
        const auto value = record.find(kDossier, key);
        // A text that is neither a flag word nor a number gives back whichever default it is given.
        if (value && !value->isEmpty() && textforms::parseFlag(*value, true) != textforms::parseFlag(*value, false))
            fail(kDossier, key, *value);
    }
    const std::pair<const QString*, const char*> boxes[] = {
        {&kDossier, "STERILITE"}, {&kDossier, "GLYCEMIE_FAIT"}, {&kRhesus, "FAIT"}};
    for (const auto& [section, key] : boxes) {
        const auto value = record.find(*section, QString::fromLatin1(key));
        if (value && !value->isEmpty() && !textforms::parseWhole(*value))
            fail(*section, QString::fromLatin1(key), *value);
    }
    if (const auto date = record.find(kRhesus, QStringLiteral("DATE")); date && !date->isEmpty() && !textforms::parseDate(*date))
        fail(kRhesus, QStringLiteral("DATE"), *date);
    return out;
}

const QList<DossierFlag>& dossierFlags()
{
    using V = DossierValues;
    // Built on the first call and returned by reference afterwards. The keys match the ones
    // dossierIniValues writes one by one.
    static const QList<DossierFlag> flags = {
        {"RHESUS", &V::rhesusPositive},   {"TOXOPLASMOSE", &V::toxoplasmosisPositive},
        {"RUBEOLE", &V::rubellaPositive}, {"SYPHILIS", &V::syphilisPositive},
        {"VIH", &V::hivPositive},         {"ATCD_T21", &V::atcdT21},
        {"ATCD_NFTN", &V::atcdNftn},      {"B9", &V::folicAcid},
        {"ALCOOL", &V::alcohol},          {"TOXICO", &V::drugUse},
        {"ATCD_DIABETE", &V::atcdDiabetes}, {"TABAC", &V::tobacco},
    };
    return flags;
}

QList<api_Profiles::IniValue> dossierIniValues(const DossierValues& v)
{
    using textforms::flagText;
    QList<api_Profiles::IniValue> out;
    auto dossier = [&out](const char* key, const QString& value) {
        out.append({kDossier, QString::fromLatin1(key), value});
    };
    dossier("STERILITE", box(v.sterilite));
    // The sterility type is written empty when the box is unticked, so an earlier type is not
    // kept.
    dossier("STERILITE TTT", v.sterilite ? v.sterilityType : QString());
    // An unanswered question stays absent.
    auto answer = [&dossier](const char* key, std::optional<bool> value) {
        if (value)
            dossier(key, flagText(*value));
    };
    dossier("GROUPE", v.groupe);
    answer("RHESUS", v.rhesusPositive);
    answer("TOXOPLASMOSE", v.toxoplasmosisPositive);
    answer("RUBEOLE", v.rubellaPositive);
    answer("SYPHILIS", v.syphilisPositive);
    answer("VIH", v.hivPositive);
    dossier("POIDS_INITIAL", v.poidsInitial);
    dossier("TA_INITIALE", v.taInitiale);
    answer("ATCD_T21", v.atcdT21);
    answer("ATCD_NFTN", v.atcdNftn);
    answer("B9", v.folicAcid);
    answer("ALCOOL", v.alcohol);
    answer("TOXICO", v.drugUse);
    answer("ATCD_DIABETE", v.atcdDiabetes);
    answer("TABAC", v.tobacco);
    const QStringList keys = pregnancyKeys();
    // Sections are numbered from 1. A row shorter than kPregnancyColumns has its missing cells
    // written as empty through value(c).
    for (qsizetype n = 0; n < v.pregnancies.size(); ++n) {
        const QString section = QStringLiteral("GROSSESSE_") + QString::number(n + 1);
        for (int c = 0; c < kPregnancyColumns; ++c)
            out.append({section, keys.at(c), v.pregnancies.at(n).value(c)});
    }
    dossier("GLYCEMIE_FAIT", box(v.glycaemiaDone));
    dossier("GLYCEMIE_JEUN", v.glycaemiaFasting);
    dossier("GLYCEMIE_CHARGE", v.glycaemiaPostLoad);
    appendHistory(out, kMedical, v.maladies);
    appendHistory(out, kTreatments, v.treatments);
    out.append({kRhesus, QStringLiteral("RHOPHYLLAC"), v.rhophyllac});
    out.append({kRhesus, QStringLiteral("FAIT"), box(v.rhoDone)});
    // The Rhophyllac date is always written, even when the box is unticked.
    out.append({kRhesus, QStringLiteral("DATE"), textforms::dateText(v.rhoDate)});
    return out;
}

} // namespace dossier
