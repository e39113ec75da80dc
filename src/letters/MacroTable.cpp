/*
 * Builds the macro list for one letter: each macro name paired with its plain-text value, taken
 * from the patient snapshot, the dossier values, leave dates, settings and the current time. An
 * invalid date, or a question left unanswered, gives an empty value, so its macro is replaced by
 * nothing. dateFamilies counts weeks from the start of pregnancy less 14 days, and months through
 * textforms::addMonths.
 */
#include "letters/MacroTable.h"

#include "model/TextForms.h"

namespace letters {

namespace {

// An invalid date gives an empty string, so the macro disappears rather than printing a
// placeholder date.
QString date(const QDate& d)
{
    return d.isValid() ? textforms::dateText(d) : QString();
}

// The expected-delivery caption as a date when it is one; otherwise the caption as it stands.
QString captionDate(const QString& caption)
{
    // Only the trimmed text is parsed. A caption that is not a date comes back untrimmed, exactly
    // as entered.
    const std::optional<QDate> d = textforms::parseDate(caption.trimmed());
    return d ? textforms::dateText(*d) : caption;
}

// An unanswered question prints nothing.
QString positive(std::optional<bool> answer, const char* yes, const char* no)
{
    // For example, rhesusPositive false gives "NEGATIF", while std::nullopt gives "".
    return answer ? QString::fromUtf8(*answer ? yes : no) : QString();
}

// The laboratory's result and the risk built on it, only when the triple test was entered: a
// hidden serum frame holds the age risk in its place.
QString serumValue(const PregnancySnapshot& p, const QString& value)
{
    // Both conditions must hold: the serum frame shown and the markers not marked as not done.
    // Otherwise the macro prints nothing.
    return p.serumFrameShown && !p.chk_marqueurs_nonfaits ? value : QString();
}

QString bloodGroup(const dossier::DossierValues& d)
{
    // For example, groupe "A" with rhesus true gives "A Rhésus POSITIF", and an unknown rhesus
    // gives just "A".
    const QString rhesus = positive(d.rhesusPositive, "POSITIF", "NEGATIF");
    return rhesus.isEmpty() ? d.groupe : d.groupe + QStringLiteral(" Rhésus ") + rhesus;
}

} // namespace

QString letterDate(const QDate& d)
{
    return textforms::formatDate(d, QStringLiteral("dd mmmm yyyy"));
}

// today and birth are computed once, because each appears in two macros: <DATE> and <FAIT>, and
// <DATE_NAISS> and <NEE_LE>.
QList<Macro> macroTable(const LetterSources& s)
{
    const PregnancySnapshot& p = s.patient;
    const dossier::DossierValues& d = s.dossier;
    const QString today = letterDate(s.now.date());
    const QString birth = date(p.dt_DDN);
    auto m = [](const char* name, const QString& value) { return Macro{QString::fromLatin1(name), value}; };
    return {
        m("<DATE>", today),
        m("<HEURE>", s.now.time().toString(QStringLiteral("HH:mm:ss"))),
        m("<TITRE>", p.TITRE),
        m("<NOM>", p.Nom),
        m("<PRENOM>", p.Prenom),
        m("<DATE_NAISS>", birth),
        m("<AGE>", p.Age),
        m("<RUE>", p.RUE),
        m("<VILLE>", p.VILLE),
        m("<SA>", s.statusSA),
        m("<DATE_DR>", date(p.dt_DDR)),
        m("<DATE_DG>", date(p.DT_DDG)),
        m("<DATE_ACC>", captionDate(p.Label_DPA)),
        m("<DATE_CONGES>", date(s.leave.prenatal)),
        m("<DATE_CONGESPATHO>", date(s.leave.prenatalPatho)),
        m("<DATE_REPRISE>", date(s.leave.postnatal)),
        m("<DOCTEUR>", s.doctor),
        m("<LIEU>", s.place),
        m("<TEL>", s.tel),
        m("<FAX>", s.fax),
        m("<MEL>", s.mel),
        m("<MADAME>", p.TITRE + QLatin1Char(' ') + p.Prenom + QLatin1Char(' ') + p.Nom),
        m("<NEE_LE>", QStringLiteral("Née le ") + birth),
        m("<JE_SOUSS>", QStringLiteral("Je sousigné, docteur ") + s.doctor + QStringLiteral(", certife après examen :")),
        m("<FAIT>", QStringLiteral("Fait à ") + s.place + QStringLiteral(", le ") + today),
        m("<GESTE>", dossier::gestePareText(dossier::gestationCount(p.Geste), p.Pare)),
        m("<PARE>", p.Pare),
        m("<GROUPE>", bloodGroup(d)),
        m("<TOXO>", positive(d.toxoplasmosisPositive, "TOXO+", "TOXO-")),
        m("<RUBEOLE>", positive(d.rubellaPositive, "RUBEOLE+", "RUBEOLE-")),
        m("<POIDS>", d.poidsInitial),
        m("<TABAC>", positive(d.tobacco, "OUI", "NON")),
        m("<DATE_ECHO1>", p.ultrasoundEntered ? date(p.DT_DATE) : QString()),
        m("<SA_ECHO1>", p.label_sa_cn),
        m("<CN>", p.CN),
        m("<LCC>", p.LCC),
        m("<RT21_ECHO1>", p.rr_CN),
        m("<RT21_AGE>", p.rr_AGE),
        m("<TRIPLOTEST>", serumValue(p, p.rr_MS)),
        m("<RT21_TRIPLOTEST>", serumValue(p, p.rr_RI)),
    };
}

QList<Macro> dateFamilies(const QDate& ddg)
{
    QList<Macro> families;
    // Weeks of amenorrhoea count from 14 days before the start of pregnancy.
    const QDate lastPeriod = ddg.isValid() ? ddg.addDays(-14) : QDate();
    // For example, ddg 2026-03-15 gives lastPeriod 2026-03-01, and <5SA> = 2026-03-01 + 35 days =
    // 2026-04-05. With an invalid ddg, all 38 week names are still appended, with empty values.
    for (int n = 5; n <= 42; ++n)
        families.append({QStringLiteral("<%1SA>").arg(n), date(lastPeriod.isValid() ? lastPeriod.addDays(7 * n) : QDate())});
    for (int n = 1; n <= 9; ++n) {
        // <FIN_nMOIS> is the day before month n+1 begins, and <MI_nMOIS> is start plus 15 days.
        // Each is empty when ddg is invalid.
        const QDate start = ddg.isValid() ? textforms::addMonths(ddg, n) : QDate();
        const QDate next = ddg.isValid() ? textforms::addMonths(ddg, n + 1).addDays(-1) : QDate();
        families.append({QStringLiteral("<%1MOIS>").arg(n), date(start)});
        families.append({QStringLiteral("<FIN_%1MOIS>").arg(n), date(next)});
        families.append({QStringLiteral("<MI_%1MOIS>").arg(n), date(start.isValid() ? start.addDays(15) : QDate())});
    }
    return families;
}

} // namespace letters
