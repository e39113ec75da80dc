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
    if (appIniFile.isEmpty())
        return {};
    return api_Profiles::stripNul(api_Profiles::readIni(QStringLiteral("CABINET"), key, QString(), appIniFile));
}

// The main window's own field of that name (not one of a window it owns).
QLineEdit* mainWindowField(QWidget* mainWindow, const QString& name)
{
    if (!mainWindow)
        return nullptr;
    for (QLineEdit* e : mainWindow->findChildren<QLineEdit*>(name))
        if (e->window() == mainWindow)
            return e;
    return nullptr;
}

} // namespace

LetterSources collectSources(const PregnancySnapshot& patient, const QString& statusSA, const QString& recordFile,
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
    s.dossier = dossier::readDossier(recordFile, dossier::gestationCount(patient.Geste), now.date());
    s.leave = calendar::leaveDatesFromDdg(patient.DT_DDG, patient.Geste, patient.NombreFoetus);
    return s;
}

QString Courrier::askAddress(const QString& current, const char* field, const QString& prompt)
{
    if (!current.isEmpty())
        return current;
    const QString answer = prompts::inputBox(prompt + QStringLiteral("\n\n") + m_record.state().patientFolderName,
                                             QStringLiteral("ADRESSE INCOMPLETE !"), QStringLiteral("..."));
    if (answer.isEmpty())
        return {};
    if (QLineEdit* own = mainWindowField(m_record.mainWindow(), QString::fromLatin1(field))) {
        own->setText(answer);
        emit own->editingFinished();
    }
    return answer;
}

void Courrier::Lire_CHAMPS()
{
    PregnancySnapshot patient = m_record.snapshot();
    patient.RUE = askAddress(patient.RUE, "RUE", QStringLiteral("Entrez le Numéro et la Rue pour"));
    patient.VILLE = askAddress(patient.VILLE, "VILLE", QStringLiteral("Entrez le CODE POSTAL et la Ville pour:"));
    const ProgramState& state = m_record.state();
    m_macros = allMacros(collectSources(patient, m_record.statusPanel(QStringLiteral("SA")), state.recordFile,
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
