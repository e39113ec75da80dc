#include "records/RecordReader.h"

#include "model/RiskTexts.h"

#include "model/TextForms.h"
#include "platform/Clock.h"
#include "model/IniText.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "records/RecordKeys.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace records {

namespace {

// Reads one key at a time and keeps the failures of the values that do not fit their field.
class Reader {
public:
    Reader(const QByteArray& bytes, LoadedRecord& out) : m_bytes(bytes), m_out(out) {}

    // The stored text, whole, nullopt when the key (or section, or file) is missing. Long texts
    // come back entire: a value cut here would be saved cut.
    std::optional<QString> stored(const QString& section, const QString& key) const
    {
        return api_Profiles::findIniIn(m_bytes, section, key);
    }

    // The stored text, or `defaultValue` when missing. A stored empty value stays empty: it is
    // not the default.
    QString raw(const QString& section, const QString& key, const QString& defaultValue) const
    {
        return stored(section, key).value_or(defaultValue);
    }

    // A field's text: the stored text, shown up to its first NUL character.
    QString text(const QString& section, const QString& key, const QString& defaultValue = {}) const
    {
        return api_Profiles::stripNul(raw(section, key, defaultValue));
    }

    // IDENTITE first, then the same key of T21 when that gives an empty field.
    QString identity(const QString& key) const
    {
        const QString value = text(keys::IDENTITE, key);
        return value.isEmpty() ? text(keys::T21, key) : value;
    }

    std::optional<QDate> date(const QString& section, const QString& key, const QDate& defaultValue)
    {
        const auto value = stored(section, key);
        if (!value) // an invalid default (no usable date to default to) leaves the field as it is
            return defaultValue.isValid() ? std::optional<QDate>(defaultValue) : std::nullopt;
        if (const auto d = textforms::parseDate(*value))
            return d;
        // Shown as a missing value would be, never as the record before left the field.
        fail(section, key, *value);
        return defaultValue.isValid() ? std::optional<QDate>(defaultValue) : std::nullopt;
    }

    std::optional<bool> flag(const QString& section, const QString& key, bool defaultValue)
    {
        const QString value = raw(section, key, textforms::flagText(defaultValue));
        // A text that is neither a flag word nor a number gives back whichever default it is given.
        const bool asTrue = textforms::parseFlag(value, true);
        if (asTrue == textforms::parseFlag(value, false))
            return asTrue;
        fail(section, key, value);
        return defaultValue;
    }

    std::optional<bool> checkBox(const QString& section, const QString& key, bool defaultValue)
    {
        const QString value = raw(section, key, defaultValue ? QStringLiteral("1") : QStringLiteral("0"));
        const auto n = wholeOf(value, 1);
        if (n && (*n == 0 || *n == 1))
            return *n == 1;
        fail(section, key, value);
        return defaultValue;
    }

    // A whole number (the stored number times `scale`, rounded half-even) that fits an int.
    std::optional<int> whole(const QString& section, const QString& key, const QString& defaultValue,
                             int scale = 1)
    {
        const QString value = raw(section, key, defaultValue);
        if (const auto n = wholeOf(value, scale))
            return n;
        fail(section, key, value);
        return wholeOf(defaultValue, scale);
    }

    // A whole number that may be left out: nullopt, and no failure, when missing or blank.
    std::optional<int> optionalWhole(const QString& section, const QString& key, int scale = 1)
    {
        const auto value = stored(section, key);
        if (!value || value->trimmed().isEmpty())
            return std::nullopt;
        if (const auto n = wholeOf(*value, scale))
            return n;
        fail(section, key, *value);
        return std::nullopt;
    }

    // A marker field's text, kept only when the field's mask shows it unchanged.
    std::optional<QString> marker(const QString& section, const QString& key, const QString& defaultValue)
    {
        const QString value = text(section, key, defaultValue);
        if (fitsMarkerMask(value))
            return value;
        fail(section, key, value);
        return defaultValue;
    }

private:
    static std::optional<int> wholeOf(const QString& value, int scale)
    {
        const auto n = textforms::parseNumber(value);
        if (!n)
            return std::nullopt;
        const double r = textforms::roundHalfEven(*n * scale, 0);
        if (!std::isfinite(r) || r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(r);
    }

    void fail(const QString& section, const QString& key, const QString& value)
    {
        constexpr qsizetype shown = 60;
        QString v = api_Profiles::stripNul(value);
        if (v.size() > shown)
            v = v.left(shown) + QStringLiteral("...");
        const QString description = QStringLiteral("Incompatibilité de type : [%1] %2 = \"%3\"")
                                        .arg(section, key, v);
        m_out.errors << description;
        m_out.lastError = description;
        m_out.unreadable.append({section, key});
    }

    const QByteArray& m_bytes;
    LoadedRecord& m_out;
};

} // namespace

bool fitsMarkerMask(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]?([.,][0-9]{0,2})?$"));
    return shape.match(text).hasMatch();
}

LoadedRecord readRecord(const QString& path, const LoadContext& before)
{
    const bool found = paths::fileExists(path);
    LoadedRecord r = readRecord(found ? model::IniText::fromFile(path).bytes() : QByteArray(), before);
    r.fileFound = found;
    return r;
}

LoadedRecord readRecord(const QByteArray& bytes, const LoadContext& before)
{
    namespace k = keys;
    LoadedRecord r;
    r.fileFound = !bytes.isEmpty();
    Reader in(bytes, r);
    const QDate today = before.today.isValid() ? before.today : clock_service::today();

    r.dateReference = in.date(k::T21, k::DateReference, today);
    const QDate measurementDate = r.dateReference.value_or(before.measurementDate);
    // Without a stored last period, the one of a stored start of pregnancy (14 days before it)
    // rather than the measurement's date, which would put the period after the conception.
    const std::optional<QDate> storedStart = textforms::parseDate(in.raw(k::T21, k::DDG, QString()));
    r.dateDR = in.date(k::T21, k::DateDR, storedStart ? storedStart->addDays(-14) : measurementDate);
    const QDate lastPeriod = r.dateDR.value_or(before.lastPeriodDate);
    r.cyclesReguliers = in.checkBox(k::T21, k::CR, true);
    r.ddg = in.date(k::T21, k::DDG, lastPeriod.isValid() ? lastPeriod.addDays(14) : QDate());
    // Without a stored expected delivery date, the one of the start of pregnancy: never today's.
    const QDate start = r.ddg.value_or(QDate());
    r.datePresumeeAccouchement =
        in.text(k::T21, k::DatePresumeeAccouchement, start.isValid() ? risktexts::deliveryDateText(start) : QString());
    // A stored name goes through the same rule as a built one: it becomes a file name and a
    // section and key of the history and statistics files.
    r.recordName = safeName(in.raw(k::T21, k::RecordName, QString()));
    if (r.recordName.isEmpty())
        r.recordName = api_Profiles::nulText(); // missing name

    r.titre = in.identity(k::TITRE);
    r.nom = in.identity(k::NOM);
    r.prenom = in.identity(k::PRENOM);

    r.birthDate = in.date(k::IDENTITE, k::DateNaissance, today);
    if (r.birthDate.value_or(before.birthDate) == today) {
        if (const auto older = in.date(k::T21, k::DateNaissance, today))
            r.birthDate = older;
    }

    r.rue = in.identity(k::RUE);
    r.ville = in.identity(k::VILLE);
    r.code = in.text(k::T21, k::CODE);
    // A record without a family name takes its identity from its name, unless that name is the
    // one its own fields make: a record saved without a family name is named after its first
    // name or code, which would otherwise come back as the family name.
    const bool namedByItsFields = api_Profiles::stripNul(r.recordName).trimmed()
        == recordName(r.nom, r.prenom, r.code).trimmed();
    if (!api_Profiles::isNul(r.recordName) && r.nom.isEmpty() && !namedByItsFields)
        r.identityFromName = identityFromRecordName(r.recordName);

    r.geste = in.text(k::DOSSIER, k::GESTE, QStringLiteral("1"));
    r.pare = in.text(k::DOSSIER, k::PARE, QStringLiteral("1"));
    r.nombreFoetus = in.text(k::DOSSIER, k::NOMBRE, QStringLiteral("1"));
    r.atcdT21 = in.flag(k::DOSSIER, k::ATCD_T21, false);
    r.sero = in.flag(k::AFFICHAGE, k::SERO, false);
    r.marqueurs = in.checkBox(k::AFFICHAGE, k::MARQUEURS, false);
    r.dateTriploTest = in.date(k::T21, k::DateTriploTest, today);
    r.marqueursNonFaits = in.checkBox(k::T21, k::MarqueursNonFaits, false);
    r.afp = in.marker(k::T21, k::AFP, QStringLiteral("1"));
    r.hcg = in.marker(k::T21, k::HCG, QStringLiteral("1"));
    r.ue3 = in.marker(k::T21, k::UE3, QStringLiteral("1"));
    r.labo = in.text(k::LABO, k::NOM);
    // Measures and results not entered are left out of the file: the fields keep their starting
    // values, which stand for nothing entered.
    r.longueurCC = in.optionalWhole(k::T21, k::LongueurCC);
    r.nuqueTenths = in.optionalWhole(k::T21, k::NuqueMesuree, 10);
    r.seroTest = in.optionalWhole(k::T21, k::SeroTest);
    return r;
}

} // namespace records
