#pragma once
#include <optional>
// The informed consent for the triple test as plain values: every text of the sheet built from
// the open pregnancy and the prescriber, and the parameters it reads from and writes to the
// record file. The window only shows them and wires its options to ConsentParameters.
#include "calendar/GestationalDates.h"
#include "model/AdviceRules.h"
#include "model/IniText.h"
#include "platform/Ini.h"

#include <QDate>
#include <QList>
#include <QString>

struct PregnancySnapshot;

namespace prescriptions {

// The sampling window: the calendar's, 12 weeks to 15 weeks 6 days after the start of
// pregnancy (14 to 17 weeks 6 days of amenorrhoea).
using SamplingWindow = calendar::DateWindow;
SamplingWindow samplingWindow(const QDate& startOfPregnancy);
// The title's announce of that window: "A faire entre 14,0 et 17,6 semaines d'aménorhée".
QString samplingTitle();
// A date of the band: "05 oct. 2009" (two-digit day, French abbreviated month, year).
QString bandDate(const QDate& d);
// label_info_1: "Le test doit être pratiqué le matin à jeun entre le " ... " et le " ...
QString samplingBand(const QDate& startOfPregnancy);

// Caption: Demande de Triplo Test pour "record name".
QString consentCaption(const QString& recordName);
// NOM: "NOM : " + the record name trimmed, in capitals.
QString nameLine(const QString& recordName);
// DDN: "Date de naissance : dd/mm/yyyy (age text without its surrounding blanks)".
QString birthLine(const QDate& birthDate, const QString& ageText);

// The four lines of FrameECHO.
struct EchoLabels {
    QString ddg;   // Label_echo_DDG
    QString date;  // Label_echo_date
    QString lcc;   // Label_echo_lcc
    QString cn;    // Label_echo_cn
};
EchoLabels echoLabels(const PregnancySnapshot& pregnancy);
// Label_echo_DDG for a start-of-pregnancy date.
QString echoDdgLine(const QDate& startOfPregnancy);

// Label_info_2, the heading of the consent block.
QString consentHeading();
// Label_cons_1, naming the prescriber. With the 2018 pathway the statement cites today's
// rules instead of the 1995 decree.
QString doctorStatement(const QString& prescriberName,
                        risktexts::AdviceRules rules = risktexts::AdviceRules::Historical);
// label_cons_2. With the 2018 pathway: no outdated word, no detection rate of the triple test,
// the pathway's thresholds (cell-free DNA from 1/1000 to 1/51, fetal karyotype from 1/50)
// instead of the 1/250 threshold, and the karyotype as the diagnosis.
QString patientStatement(risktexts::AdviceRules rules = risktexts::AdviceRules::Historical);
// label_sign_1, dated with the day the sheet is signed.
QString doctorSignature(const QDate& signingDay);
// label_sign_2.
QString patientSignature();

// The laboratory's parameters of the sheet.
enum class Origin { Caucasien = 0, Asiatique = 1, Autre = 2 };
struct ConsentParameters {
    // Empty until answered (here or in the medical record): the sheet then ticks neither option.
    std::optional<bool> diabetes;  // DOSSIER/ATCD_DIABETE
    std::optional<bool> t21;       // DOSSIER/ATCD_T21
    std::optional<bool> tobacco;   // DOSSIER/TABAC (read), TRIPLO-TEST/TABAC and DOSSIER/TABAC (written)
    std::optional<bool> folates;   // DOSSIER/B9
    std::optional<bool> nftn;      // DOSSIER/ATCD_NFTN
    std::optional<Origin> origin;  // TRIPLO-TEST/ORIGINE
};
// Empty (or missing) when not answered; "1" Asiatique, "2" Autre, any other stored text Caucasien.
std::optional<Origin> originFromText(const QString& text);
QString originText(Origin origin);

// The parameters stored in a record file; a question the file does not answer stays unanswered.
ConsentParameters readConsentParameters(const model::IniText& recordFile);
// What the save writes: TRIPLO-TEST/TABAC "0"/"1", the four DOSSIER flags, TRIPLO-TEST/ORIGINE.
QList<api_Profiles::IniValue> savedValues(const ConsentParameters& p);
// What the closing writes: the DOSSIER flags ATCD_T21, ATCD_NFTN, B9, ATCD_DIABETE and TABAC.
QList<api_Profiles::IniValue> closingValues(const ConsentParameters& p);

} // namespace prescriptions
