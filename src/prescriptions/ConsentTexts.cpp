/*
 * Builds every text of the triple-test consent sheet and converts its laboratory parameters
 * between ConsentParameters and record-file entries. Each text builder works on its own from the
 * values passed in; only samplingBand calls another one, samplingWindow, to get its two dates.
 * Reading goes through readConsentParameters, which leaves unanswered any question the file does
 * not answer. Writing goes through savedValues at a save and closingValues at the closing, and
 * both emit no entry at all for an unanswered question.
 */
#include "prescriptions/ConsentTexts.h"

#include "core/PregnancySnapshot.h"
#include "model/TextForms.h"
#include "dossier/DossierSections.h"

namespace prescriptions {

namespace {

// Section names in the record file: DOSSIER holds the medical record's flags, and TRIPLO-TEST
// holds the sheet's own entries.
const QString kDossier = QStringLiteral("DOSSIER");
const QString kTriplo = QStringLiteral("TRIPLO-TEST");

// Only the tobacco entry under TRIPLO-TEST is stored as "1" or "0". The DOSSIER flags go through
// flagAnswer instead.
QString box(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

SamplingWindow samplingWindow(const QDate& startOfPregnancy)
{
    return calendar::tripleTestWindow(startOfPregnancy);
}

QString samplingTitle()
{
    return QStringLiteral("A faire entre 14,0 et 17,6 semaines d'aménorhée");
}

QString bandDate(const QDate& d)
{
    return textforms::formatDate(d, QStringLiteral("dd mmm yyyy"));
}

QString samplingBand(const QDate& startOfPregnancy)
{
    // The window is computed once, and bandDate formats both of its ends, so the band always names
    // the first day and then the last.
    const SamplingWindow w = samplingWindow(startOfPregnancy);
    return QStringLiteral("Le test doit être pratiqué le matin à jeun entre le ") + bandDate(w.first) + QStringLiteral(" et le ")
         + bandDate(w.last);
}

QString consentCaption(const QString& recordName)
{
    return QStringLiteral("Demande de Triplo Test pour \"") + recordName + QLatin1Char('"');
}

QString nameLine(const QString& recordName)
{
    // The name is trimmed before it is capitalised, so "  abc " gives "NOM : ABC".
    return QStringLiteral("NOM : ") + recordName.trimmed().toUpper();
}

QString birthLine(const QDate& birthDate, const QString& ageText)
{
    // The age text is also trimmed inside the parentheses, so " 32 ans " is printed as "(32 ans)".
    return QStringLiteral("Date de naissance : ") + textforms::dateText(birthDate) + QStringLiteral(" (") + ageText.trimmed() + QLatin1Char(')');
}

QString echoDdgLine(const QDate& startOfPregnancy)
{
    return QStringLiteral("D.D.G : ") + textforms::dateText(startOfPregnancy);
}

EchoLabels echoLabels(const PregnancySnapshot& p)
{
    // The four prefixes are set before the ultrasound check, so a sheet without an ultrasound
    // still prints the labels to complete by hand.
    EchoLabels e;
    e.ddg = echoDdgLine(p.DT_DDG);
    e.date = QStringLiteral("Date de l'échographie de 12 SA : ");
    e.lcc = QStringLiteral("LCC = ");
    e.cn = QStringLiteral("Nuque = ");
    // Without an ultrasound entered the lines stay blank, to be filled in by hand.
    if (!p.ultrasoundEntered)
        return e;
    e.date += textforms::dateText(p.DT_DATE);
    // Each measure is followed by its companion text in parentheses: LCC with label_sa_cn, and CN
    // with rr_CN.
    e.lcc += p.LCC + QStringLiteral(" ( soit ") + p.label_sa_cn + QLatin1Char(')');
    e.cn += p.CN + QStringLiteral(" ( soit ") + p.rr_CN + QLatin1Char(')');
    return e;
}

QString consentHeading()
{
    return QStringLiteral("Consentement au dépistage du risque de Trisomie 21 par analyse biochimique des marqueurs sériques ")
         + QStringLiteral("dans le sang maternel");
}

QString doctorStatement(const QString& prescriberName, risktexts::AdviceRules rules)
{
    // Only Pathway2018 cites the 2018 order. Every other AdviceRules value, including the default
    // Historical, cites the 1995 decree.
    const QString reference = rules == risktexts::AdviceRules::Pathway2018
                                  ? QStringLiteral("conformément au code de la santé publique et à l'arrêté du 14 décembre 2018,")
                                  : QStringLiteral("conformément au décret N°95-559 art.R.162-16-7,");
    return QStringLiteral("Je soussigné, ") + prescriberName + QStringLiteral(" certifie avoir apporté, ")
         + QStringLiteral("à ma patiente au cours d'une consultation médicale, ") + reference
         + QLatin1Char('\n')
         + QStringLiteral("Dans la limite des connaissances scientifiques et des éléments médicaux disponibles au jour de la consultation")
         + QLatin1Char('\n')
         + QStringLiteral("Les informations relatives au dépistage, (je dis bien dépistage et non diagnostic) de la Trisomie 21,")
         + QLatin1Char(' ')
         + QStringLiteral("par l'âge, la mesure de la nuque et les marqueurs sériques maternels, sans préjuger de ce qu'elle a "
                          "effectivement compris et retenu.");
}

QString patientStatement(risktexts::AdviceRules rules)
{
    // Four of the numbered lines switch on the pathway: the aim of item 3, the ATTENTION line, the
    // detection-rate line and the thresholds of item 4. The other lines are shared.
    const bool pathway = rules == risktexts::AdviceRules::Pathway2018;
    const QStringList lines = {
        QStringLiteral("Je soussigné, déclare avoir reçu et compris les informations suivantes :"),
        QStringLiteral("1°) La prise de sang qui m'est proposée vise à compléter l'évaluation du risque de Trisomie"),
        QStringLiteral("2°) Le prélèvement sera transmis à un laboratoire agréé par le ministère de la santé"),
        pathway ? QStringLiteral("3°) Cet examen a pour but d'évaluer le risque pour mon enfant d'être atteint de trisomie 21")
                : QStringLiteral("3°) Cet examen a pour but d'évaluer le risque pour mon enfant d'être atteint de trisomie 21 (mongolisme)"),
        pathway ? QStringLiteral("ATTENTION un risque n'est pas un diagnostic, qui ne peut être porté que par l'étude du caryotype foetal.")
                : QStringLiteral("ATTENTION un risque n'est absolument pas un diagnostic qui ne peut être porté que par l'amniocentèse."),
        pathway ? QStringLiteral("Ce dépistage ne repère pas toutes les trisomies 21.")
                : QStringLiteral("En l'état actuel le TriploTest ne dépiste que 2 trisomiques sur 3(60%)"),
        pathway ? QStringLiteral("4°) De 1/1000 à 1/51, un test ADNlc (ADN libre circulant) me sera proposé ; à partir de 1/50, "
                                 "un caryotype foetal")
                : QStringLiteral("4°) On considèrera que le risque est élevé et justifiera l'amniocentèse s'il est supérieur à 1/250 "
                                 "(1/100 par exemple)"),
        QStringLiteral("5°) Le résultat ne pourra m'être délivré que par le médecin qui me l'a prescrit"),
        QString(),
        QStringLiteral("[_] Je consens à la prise de sang ainsi qu'au dosage de ces marqueurs"),
    };
    // The empty QString in the list becomes a blank line before the consent box once the lines are
    // joined.
    return lines.join(QLatin1Char('\n'));
}

QString doctorSignature(const QDate& signingDay)
{
    return QStringLiteral("Fait le ") + textforms::dateText(signingDay) + QStringLiteral("       Signature : . . . . . . . ");
}

QString patientSignature()
{
    return QStringLiteral("Date : . . / . . / . . . .          Signature : . . . . . . . ");
}

std::optional<Origin> originFromText(const QString& text)
{
    // The text is stripped and trimmed first, so a stored value made only of blanks reads as
    // unanswered rather than as Caucasien.
    const QString t = api_Profiles::stripNul(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t == QStringLiteral("1"))
        return Origin::Asiatique;
    if (t == QStringLiteral("2"))
        return Origin::Autre;
    // Any other text falls back to Caucasien, including the "0" that originText writes for it.
    // Writing and then reading therefore round-trips all three values.
    return Origin::Caucasien;
}

QString originText(Origin origin)
{
    // Writes the enum's integer value: "0" for Caucasien, "1" for Asiatique and "2" for Autre,
    // matching originFromText.
    return QString::number(static_cast<int>(origin));
}

ConsentParameters readConsentParameters(const model::IniText& recordFile)
{
    ConsentParameters p;
    // An empty file, such as that of a record not yet saved, leaves every question unanswered.
    if (recordFile.isEmpty())
        return p;
    // Tobacco is read through readDossierAnswer like the four flags, even though a save writes it
    // under TRIPLO-TEST. The origin is the only value read from the TRIPLO-TEST section.
    p.tobacco = dossier::readDossierAnswer(QStringLiteral("TABAC"), recordFile);
    p.diabetes = dossier::readDossierAnswer(QStringLiteral("ATCD_DIABETE"), recordFile);
    p.folates = dossier::readDossierAnswer(QStringLiteral("B9"), recordFile);
    p.nftn = dossier::readDossierAnswer(QStringLiteral("ATCD_NFTN"), recordFile);
    p.t21 = dossier::readDossierAnswer(QStringLiteral("ATCD_T21"), recordFile);
    p.origin = originFromText(recordFile.text(kTriplo, QStringLiteral("ORIGINE"), QString()));
    return p;
}

namespace {

// An unanswered question writes nothing.
void appendAnswer(QList<api_Profiles::IniValue>& out, const QString& section, const char* key, std::optional<bool> answer,
                  QString (*text)(bool))
{
    // The text parameter decides the stored form: box for TRIPLO-TEST/TABAC and flagAnswer for the
    // DOSSIER flags.
    if (answer)
        out.append({section, QString::fromLatin1(key), text(*answer)});
}

QString flagAnswer(bool answer)
{
    // Gives appendAnswer a plain QString(bool) function for the DOSSIER flags.
    return textforms::flagText(answer);
}

} // namespace

QList<api_Profiles::IniValue> savedValues(const ConsentParameters& p)
{
    QList<api_Profiles::IniValue> out;
    appendAnswer(out, kTriplo, "TABAC", p.tobacco, box);
    appendAnswer(out, kDossier, "ATCD_DIABETE", p.diabetes, flagAnswer);
    appendAnswer(out, kDossier, "B9", p.folates, flagAnswer);
    appendAnswer(out, kDossier, "ATCD_NFTN", p.nftn, flagAnswer);
    appendAnswer(out, kDossier, "ATCD_T21", p.t21, flagAnswer);
    // Origin has no boolean form, so it does not go through appendAnswer. It is still written only
    // once it has been chosen.
    if (p.origin)
        out.append({kTriplo, QStringLiteral("ORIGINE"), originText(*p.origin)});
    return out;
}

QList<api_Profiles::IniValue> closingValues(const ConsentParameters& p)
{
    QList<api_Profiles::IniValue> out;
    // The closing writes only DOSSIER flags, with tobacco written as a flag too. It never writes
    // the origin.
    appendAnswer(out, kDossier, "ATCD_T21", p.t21, flagAnswer);
    appendAnswer(out, kDossier, "ATCD_NFTN", p.nftn, flagAnswer);
    appendAnswer(out, kDossier, "B9", p.folates, flagAnswer);
    appendAnswer(out, kDossier, "ATCD_DIABETE", p.diabetes, flagAnswer);
    appendAnswer(out, kDossier, "TABAC", p.tobacco, flagAnswer);
    return out;
}

} // namespace prescriptions
