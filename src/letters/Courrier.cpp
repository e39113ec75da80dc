/*
 * Builds the macro values of a letter and applies them to RTF source. collectSources gathers
 * everything that needs no question: the doctor's name and address from the settings, the
 * telephone, fax and mail from the CABINET section of the application INI file, the record's
 * medical-record values and the maternity leave dates. Courrier adds the street and town questions
 * on top and keeps the last macro list. It fills or converts a QTextDocument by writing it to RTF,
 * changing those bytes and reading them back into the same document.
 */
#include "letters/Courrier.h"

#include "calendar/MaternityLeave.h"
#include "core/OpenRecord.h"
#include "letters/ClinoraConversion.h"
#include "letters/MacroFill.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/Prompts.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/Settings.h"

#include <QLineEdit>
#include <QTextDocument>
#include <QWidget>

namespace letters {

namespace {

QString cabinet(const QString& key, const QString& appIniFile)
{
    // Without an INI file these values are empty and nothing is read.
    if (appIniFile.isEmpty())
        return {};
    return api_Profiles::stripNul(api_Profiles::readIni(QStringLiteral("CABINET"), key, QString(), appIniFile));
}

} // namespace

LetterSources collectSources(const PregnancySnapshot& patient, const QString& statusSA, const model::IniText& record,
                             const QString& appIniFile, const QDateTime& now)
{
    LetterSources s;
    s.patient = patient;
    s.statusSA = statusSA;
    s.now = now;
    s.doctor = api_Profiles::stripNul(ApiRegKey::read(QStringLiteral("MEDECIN_NOM")));
    s.place = api_Profiles::stripNul(ApiRegKey::read(QStringLiteral("MEDECIN_ADR")));
    s.tel = cabinet(QStringLiteral("TEL"), appIniFile);
    s.fax = cabinet(QStringLiteral("FAX"), appIniFile);
    s.mel = cabinet(QStringLiteral("MEL"), appIniFile);
    // The medical-record values depend on the gestation count and on the day of `now`.
    s.dossier = dossier::readDossier(record, dossier::gestationCount(patient.Geste), now.date());
    s.leave = calendar::leaveDatesFromDdg(patient.DT_DDG, patient.Pare, patient.NombreFoetus);
    return s;
}

QString Courrier::askAddress(const QString& current, const char* field, const QString& prompt,
                             std::optional<QString>& answered)
{
    // A stored value wins. Otherwise the answer kept from an earlier call is reused, even the
    // empty one of a cancelled question, so the user is asked only once.
    if (!current.isEmpty())
        return current;
    if (answered)
        return *answered;
    const QString answer = prompts::inputBox(prompt + QStringLiteral("\n\n") + m_record.state().patientFolderName,
                                             QStringLiteral("ADRESSE INCOMPLETE !"), QStringLiteral("..."));
    // The question is marked as asked before the empty check, so a cancelled question is not put
    // again.
    answered = QString();
    if (answer.isEmpty())
        return {};
    // The answer is the record's: both places the record keeps it.
    const QString key = QString::fromLatin1(field);
    // Only the town is capitalised: "75001 paris" is stored and returned as "75001 PARIS".
    const QString stored = key == QStringLiteral("VILLE") ? answer.toUpper() : answer;
    m_record.record().setValues({{QStringLiteral("IDENTITE"), key, stored}, {QStringLiteral("T21"), key, stored}});
    answered = stored;
    return stored;
}

void Courrier::Lire_CHAMPS()
{
    PregnancySnapshot patient = m_record.snapshot();
    patient.RUE = askAddress(patient.RUE, "RUE", QStringLiteral("Entrez le Numéro et la Rue pour"), m_streetAnswer);
    patient.VILLE = askAddress(patient.VILLE, "VILLE", QStringLiteral("Entrez le CODE POSTAL et la Ville pour:"), m_townAnswer);
    const ProgramState& state = m_record.state();
    m_macros = allMacros(collectSources(patient, m_record.statusPanel(QStringLiteral("SA")), m_record.record().view(),
                                        state.appIniFile, clock_service::now()));
}

QByteArray Courrier::fill(QByteArray source)
{
    Lire_CHAMPS();
    fillSource(source, m_macros);
    return source;
}

void Courrier::Remplir_MODELE(QTextDocument& document)
{
    const QByteArray filled = fill(rtf::write(document));
    rtf::read(filled, &document);
}

void Courrier::Convertir_CLINORA(QTextDocument& document)
{
    QByteArray source = rtf::write(document);
    convertClinora(source);
    rtf::read(source, &document);
}

} // namespace letters
