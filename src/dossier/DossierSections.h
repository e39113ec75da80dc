#pragma once
// The medical record's sections of the record file (DOSSIER, GROSSESSE_n, ATCD_MED, ATCD_TTT,
// RHESUS) as plain values: what a load reads with its defaults, and the values the window puts
// into the open record, in their order.
#include "model/IniText.h"
#include "platform/Ini.h"

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace dossier {

// Columns 1 to 7 of an obstetric-history row, in the order of their keys.
inline constexpr int kPregnancyColumns = 7;
QStringList pregnancyKeys(); // DATE, MODE, TERME, SEXE, PRENOM, POIDS, NOTE

struct DossierValues {
    // [DOSSIER]
    bool sterilite = false;           // STERILITE: check box
    QString sterilityType;            // STERILITE TTT: written empty when the box is clear
    QString poidsInitial;             // POIDS_INITIAL
    QString taInitiale;               // TA_INITIALE
    QString groupe;                   // GROUPE
    // The yes/no answers: empty until answered (the key absent, empty or unreadable).
    std::optional<bool> rhesusPositive;       // RHESUS: flag
    std::optional<bool> toxoplasmosisPositive;
    std::optional<bool> rubellaPositive;
    std::optional<bool> syphilisPositive;
    std::optional<bool> hivPositive;
    std::optional<bool> atcdT21;
    std::optional<bool> atcdNftn;
    std::optional<bool> folicAcid;           // B9
    std::optional<bool> alcohol;
    std::optional<bool> drugUse;             // TOXICO
    std::optional<bool> atcdDiabetes;
    std::optional<bool> tobacco;             // TABAC
    bool glycaemiaDone = false;       // GLYCEMIE_FAIT: check box
    QString glycaemiaFasting;         // GLYCEMIE_JEUN: empty until measured ("0" reads as empty)
    QString glycaemiaPostLoad;        // GLYCEMIE_CHARGE
    // [GROSSESSE_n], n = 1 ... rows: each row holds kPregnancyColumns texts.
    QList<QStringList> pregnancies;
    // [ATCD_MED], [ATCD_TTT]: lines separated by CR LF.
    QString maladies;
    QString treatments;
    // [RHESUS]
    QString rhophyllac = QStringLiteral("RHOPHYLLAC 300");
    bool rhoDone = false;             // FAIT: check box
    QDate rhoDate;                    // DATE: today when absent
};

// The yes/no answers of the DOSSIER section: key and value.
struct DossierFlag {
    const char* key;
    std::optional<bool> DossierValues::*value;
};
const QList<DossierFlag>& dossierFlags();
// One yes/no answer of the DOSSIER section, or nothing when it is absent, empty or unreadable.
std::optional<bool> readDossierAnswer(const QString& key, const model::IniText& record);

// Reads the sections from `path` with their defaults; `pregnancyCount` rows of GROSSESSE_n are
// read. An empty path gives the defaults. Never writes.
DossierValues readDossier(const model::IniText& record, int pregnancyCount, const QDate& today);
DossierValues readDossier(const QString& path, int pregnancyCount, const QDate& today);

// The stored values the window cannot show as they are (a yes/no answer that is neither, a
// date that is no date, a box that is neither 0 nor 1): "Incompatibilité de type : [S] K =
// "text"" each. They stay in the record as stored until the user sets them.
QStringList unreadableDossierValues(const model::IniText& record);

// Every value a save writes, in the order of the save.
QList<api_Profiles::IniValue> dossierIniValues(const DossierValues& values);

// A multi-line text as the lines it is stored as (CR LF or LF between lines), and back.
QStringList historyLines(const QString& text);
// Reads section/N and the keys 0..N, joined by CR LF, blanks around removed.
QString readHistory(const QString& section, const model::IniText& record);

// The number of pregnancies typed in the main window's `Geste` field: 0 when not a number.
int gestationCount(const QString& geste);
// "2 Geste 1 Pare".
QString gestePareText(int gestations, const QString& pare);

} // namespace dossier
