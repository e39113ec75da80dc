#include "records/RecordCommands.h"

#include "core/CommandBinding.h"
#include "core/IdentityInput.h"
#include "core/InputWatch.h"
#include "core/OpenRecord.h"
#include "model/TextForms.h"
#include "core/WidgetProps.h"
#include "platform/Clock.h"
#include "platform/FileWrites.h"
#include "platform/Desktop.h"
#include "platform/Ini.h"
#include "platform/LockFiles.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "records/OpenDialog.h"
#include "records/PatientFolder.h"
#include "records/RecordFileKind.h"
#include "records/RecordKeys.h"
#include "records/RecordBinding.h"
#include "records/RecordNamePrompt.h"
#include "records/RecordNaming.h"
#include "records/SaveLogs.h"
#include "records/WorkFolderSetup.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QToolBar>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

namespace {

// Why a blank identity gets no patient folder: said by the commands that need the folder, not
// by a load (a record that is missing or has no name loads as a blank identity).
const QString kNamelessFolder = QStringLiteral("Le dossier de la patiente demande un nom ou un prénom");

} // namespace

RecordCommands::RecordCommands(OpenRecord& form, RiskPanel& panel)
    : QObject(form.mainWindow())
    , m_form(form)
    , m_panel(&panel)
{
    connectCommands();
    // The main window's fields are the open record's identity, dating and risk values: any
    // change of a field goes into the record, whether typed, pasted, picked or set.
    m_form.record().addEditor(this, [this] { putFieldsIntoRecord(); }, true);
    connect(&m_form.record(), &model::PregnancyRecord::changed, this, &RecordCommands::takeSharedValues);
    inputwatch::watchInputs(&panel, [this] {
        if (m_loading || m_flushQueued)
            return;
        m_flushQueued = true;
        // After the field's rules have run: the risks shown follow it.
        QTimer::singleShot(0, this, [this] {
            m_flushQueued = false;
            putFieldsIntoRecord();
        });
    });
}

void RecordCommands::takeSharedValues()
{
    if (m_loading || m_taking)
        return;
    m_taking = true;
    const model::IniText record = m_form.record().view();
    const RiskWidgets& w = m_panel->widgets();
    namespace k = records::keys;
    if (const QString rue = record.text(k::IDENTITE, k::RUE, w.RUE->text()); rue != w.RUE->text())
        w.RUE->setText(rue);
    if (const QString ville = record.text(k::IDENTITE, k::VILLE, w.VILLE->text()); ville != w.VILLE->text().toUpper())
        w.VILLE->setText(ville);
    const bool shown = w.atcd_T21_Oui->isChecked();
    if (textforms::parseFlag(record.text(k::DOSSIER, k::ATCD_T21, textforms::flagText(shown)), shown) != shown)
        (shown ? w.atcd_T21_Non : w.atcd_T21_Oui)->click(); // the option's rule runs
    m_taking = false;
}

void RecordCommands::putFieldsIntoRecord()
{
    // A read or a change of the record flushes its editors, this one included: from within
    // this put there is nothing more to put.
    if (m_loading || m_taking || m_putting)
        return;
    m_putting = true;
    QList<api_Profiles::IniValue> values = records::storedValues(records::collectRecord(*m_panel, m_form));
    model::PregnancyRecord& record = m_form.record();
    // Until the ultrasound is entered the sliders' starting values stand for no measure: the
    // record keeps what it holds (nothing in a new record, a measure whose pair is missing or
    // unreadable in a loaded one).
    const bool ultrasoundEntered = m_panel->values().ultrasoundEntered;
    values.removeIf([&](const api_Profiles::IniValue& v) {
        if (!ultrasoundEntered && records::keys::isUltrasoundMeasure(v.section, v.key))
            return true;
        // The date of modification is the save's own.
        if (v.section == records::keys::T21 && v.key == records::keys::DateModification)
            return record.find(v.section, v.key).has_value();
        for (const HeldValue& h : m_held) {
            if (h.section == v.section && h.key == v.key && h.shown == v.value)
                return true;
        }
        return false;
    });
    record.setValues(values);
    m_putting = false;
}

RecordCommands::~RecordCommands() = default;

void RecordCommands::connectCommands()
{
    auto bind = [this](const char* name, void (RecordCommands::*slot)()) {
        connectCommand(m_form.command(QString::fromLatin1(name)), this, slot);
    };
    bind("mnuNEW", &RecordCommands::newRecord);
    bind("mnuF_COPIE", &RecordCommands::copyRecord);
    bind("mnuOuvre_Fichier", &RecordCommands::openDialog);
    bind("mnuSAVE", &RecordCommands::save);
    bind("mnuDIALOG_SAVEAS", &RecordCommands::saveAs);
    bind("mnu_EDIT_Annule", &RecordCommands::undo);
    bind("mnuREADONLY", &RecordCommands::protect);
    bind("mnuDERNIER", &RecordCommands::lastRecord);
    bind("mnu_EXPLORE_DOS", &RecordCommands::explorePatientFolder);
    bind("MNUTOOLSEXPLORE", &RecordCommands::exploreWorkFolder);
    bind("mnuLocateFICHES", &RecordCommands::redefineWorkFolder);
    auto bindTool = [this](const char* key, void (RecordCommands::*slot)()) {
        connectCommand(m_form.command(QStringLiteral("Toolbar1/") + QString::fromLatin1(key)), this, slot);
    };
    bindTool("Nouveau", &RecordCommands::newRecord);
    bindTool("Ouvrir", &RecordCommands::openDialog);
    bindTool("Sauver", &RecordCommands::save);
    bindTool("Lock", &RecordCommands::protect);
    connect(m_panel, &RiskPanel::nomDoubleClicked, this, &RecordCommands::renameOnDoubleClick);
    connect(m_panel, &RiskPanel::patientFrameDoubleClicked, this, &RecordCommands::openDialog);
}

void RecordCommands::CONSTRUIRE_NomFichierPatient()
{
    // While a record is being loaded, its fields pass through half-filled states (the date of
    // the measurement before the name): a record keeps the name and path its caller gave it.
    if (m_loading)
        return;
    ProgramState& state = m_form.state();
    const RiskWidgets& w = m_panel->widgets();
    if (api_Profiles::isNul(state.recordName) && !state.recordName.isEmpty())
        state.automaticNaming = true;
    const QString code = records::recordCode(w.DT_DATE->date(), w.Geste->currentText(), w.Pare->currentText());
    w.Code->setText(code);
    if (!state.automaticNaming)
        return;
    state.recordName = records::recordName(w.Nom->text(), w.Prenom->currentText(), code);
    w.Frame1->setTitle(widgetprops::captionText(state.recordName));
    state.recordPath = state.recordName.isEmpty() ? QString() : records::recordPath(state.workFolder, state.recordName);
}

void RecordCommands::renameOnDoubleClick()
{
    const Answer answer = prompts::msgBox(m_form.state().recordPath, QStringLiteral("Reconstruire le nom du fichier patient ?"),
                                          Icon::Question, Buttons::OkCancel);
    if (answer != Answer::Ok)
        return;
    m_form.state().automaticNaming = true;
    CONSTRUIRE_NomFichierPatient();
}

QString RecordCommands::patientFolderStep()
{
    ProgramState& state = m_form.state();
    const RiskWidgets& w = m_panel->widgets();
    // A folder named by the birth date alone would belong to no patient (a blank record).
    if (w.Nom->text().trimmed().isEmpty() && w.Prenom->currentText().trimmed().isEmpty())
        return kNamelessFolder;
    const records::PatientFolderResult result = records::runPatientFolderStep(
        state.dataFolder, w.Nom->text(), w.Prenom->currentText(), w.dt_DDN->date(), clock_service::now());
    if (!result.ok())
        return result.error;
    state.patientFolderName = result.folderName;
    state.patientFolder = result.folder;
    m_form.mainWindow()->setWindowTitle(result.folder);
    return {};
}

bool RecordCommands::SauverValeurs(QString* error)
{
    ProgramState& state = m_form.state();
    if (state.recordFile.isEmpty()) {
        *error = QStringLiteral("Aucun fichier pour cette fiche");
        return false;
    }
    model::PregnancyRecord& record = m_form.record();
    record.set(records::keys::T21, records::keys::DateModification, textforms::dateTimeText(clock_service::now()));
    lockfiles::forgetProblem();
    QString why;
    if (!record.writeTo(state.recordFile, &why)) {
        *error = filewrites::notWrittenText(state.recordFile, why);
        if (!lockfiles::problem().isEmpty())
            *error += QStringLiteral("\r\n") + lockfiles::problem();
        return false;
    }
    m_held.clear();
    // The history and statistics only count a record that is on disk.
    const QString name = api_Profiles::stripNul(state.recordName);
    records::recordHistory(state.configFolder, name, clock_service::today(), error);
    const RiskValues& v = m_panel->values();
    records::recordStatistics(state.configFolder, name, v.measuredNuchal, v.crownRumpLength, error);
    return true;
}

RecordCommands::Settled RecordCommands::askToSave()
{
    if (!m_form.isModified())
        return Settled::Unchanged;
    const ProgramState& state = m_form.state();
    const bool hasFile = !state.recordFile.isEmpty() && paths::fileExists(state.recordFile);
    QString shown = hasFile ? paths::resolveCase(state.recordFile) : state.recordPath;
    if (shown.isEmpty())
        shown = QStringLiteral("Nouvelle fiche");
    const Answer answer = prompts::msgBox(shown, QStringLiteral("SAUVEGARDER CETTE FICHE T21 ?"), Icon::Question,
                                          Buttons::YesNoCancel);
    if (answer == Answer::No)
        return Settled::Discarded;
    if (answer != Answer::Yes)
        return Settled::Stopped;
    // A save cancelled or failed keeps the record as it is; a protected record was refused
    // with its message.
    return saveRecord() == SaveResult::Saved ? Settled::Saved : Settled::Stopped;
}

QString RecordCommands::loadBlank()
{
    m_loading = true;
    m_held.clear();
    m_form.record().load({});
    // The defaults pass through half-set dates (today's measurement with the last record's
    // birth date): the typing rules' boxes wait, as for a load.
    m_panel->setLoading(true);
    const QString error = m_panel->applyDefaults();
    m_panel->setLoading(false);
    m_loading = false;
    // The name a blank record takes from its defaults (automatic naming).
    CONSTRUIRE_NomFichierPatient();
    m_form.record().markClean();
    return error;
}

RecordCommands::SaveResult RecordCommands::Save_DATA_form1()
{
    ProgramState& state = m_form.state();
    if (state.recordFile.isEmpty() || !paths::fileExists(state.recordFile))
        return saveAsRecord();
    state.recordFile = paths::resolveCase(state.recordFile);
    state.recordPath = state.recordFile;
    QString error;
    const bool written = SauverValeurs(&error);
    if (written) {
        rememberLast(state.recordFile);
        const QString folderError = patientFolderStep();
        if (!folderError.isEmpty())
            error = folderError;
    }
    if (!error.isEmpty())
        prompts::msgBox(error, QStringLiteral("Save_Data_form"), Icon::Information);
    return written ? SaveResult::Saved : SaveResult::NotSaved;
}

void RecordCommands::rememberLast(const QString& path)
{
    ApiRegKey::write(QStringLiteral("DERNIER"), path);
    if (QAction* dernier = m_form.command(QStringLiteral("mnuDERNIER"))) {
        dernier->setText(path);
        dernier->setVisible(true);
    }
}

records::LoadedRecord RecordCommands::loadValues(const QString& path)
{
    model::PregnancyRecord& record = m_form.record();
    // A load applies values without the typing rules' writes and boxes, and puts nothing of
    // the half-loaded fields into the record.
    m_loading = true;
    m_held.clear();
    QString readError;
    if (!record.loadFile(path, &readError))
        record.load({});
    const records::LoadedRecord loaded = records::readRecord(record.bytes(), records::loadContext(*m_panel));
    m_panel->setLoading(true);
    records::applyRecord(*m_panel, m_form, loaded);
    m_panel->setLoading(false);
    // The code follows the dating and the counts, as any later change of them rebuilds it: a
    // code stored in an older form is shown in the current one from the start.
    const RiskWidgets& w = m_panel->widgets();
    if (!loaded.identityFromName)
        w.Code->setText(records::recordCode(w.DT_DATE->date(), w.Geste->currentText(), w.Pare->currentText()));
    m_loading = false;
    // What each unreadable value's field shows now stands for the stored text.
    const QList<api_Profiles::IniValue> shown = records::storedValues(records::collectRecord(*m_panel, m_form));
    for (const auto& [section, key] : loaded.unreadable) {
        for (const auto& v : shown) {
            if (v.section == section && v.key == key)
                m_held.append({section, key, v.value});
        }
    }
    // The record as the fields show it is what was loaded: its derived values (code, risks
    // in the current form) do not make it modified.
    record.markClean();
    records::LoadedRecord result = loaded;
    if (!readError.isEmpty()) {
        result.errors << readError;
        result.lastError = readError;
    }
    return result;
}

namespace {

// One box for every value a load could not read: field and stored text, one per line.
QString unreadableText(const QStringList& errors)
{
    static const QString prefix = QStringLiteral("Incompatibilité de type : ");
    QStringList lines{QStringLiteral("Valeurs illisibles, laissées telles quelles :")};
    for (QString e : errors)
        lines << (e.startsWith(prefix) ? e.mid(prefix.size()) : e);
    lines << QString()
          << QStringLiteral("Elles sont gardées telles quelles dans la fiche tant que leur champ n'est pas modifié.");
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

void RecordCommands::ChargerVALEURS(const QString& path)
{
    ProgramState& state = m_form.state();
    state.patientFolder.clear();
    state.patientFolderName.clear();
    const records::LoadedRecord record = loadValues(path);
    QStringList errors = record.errors;
    const model::IniText loaded = m_form.record().view();
    for (const auto& check : m_loadChecks)
        errors << check(loaded);
    QStringList problems;
    if (!errors.isEmpty())
        problems << unreadableText(errors);
    const QString folderError = patientFolderStep();
    if (!folderError.isEmpty() && folderError != kNamelessFolder)
        problems << folderError;
    if (!problems.isEmpty())
        prompts::msgBox(problems.join(QStringLiteral("\r\n\r\n")), QStringLiteral("CHARGER VALEURS"), Icon::Information);
}

bool RecordCommands::openRecord(const QString& path)
{
    // Anything there that is not a record (a FIFO, a folder, another kind of file) is refused;
    // a missing file loads as a blank record, nothing written.
    if (paths::pathExists(path) && !records::isRecordFile(path)) {
        prompts::msgBox(records::notARecordText(path), QStringLiteral("CHARGER VALEURS"), Icon::Warning);
        return false;
    }
    if (!settleUnsaved())
        return false;
    ProgramState& state = m_form.state();
    state.recordPath = path;
    state.recordFile = path;
    ChargerVALEURS(path);
    return true;
}

void RecordCommands::newRecord()
{
    if (!settleUnsaved())
        return;
    const Answer answer = prompts::msgBox(
        QStringLiteral("ATTENTION!\r\n\r\nVous allez réinitialiser toutes les valeurs et créer une nouvelle fiche ?"),
        QStringLiteral("CREATION D'UNE NOUVELLE FICHE ?"), Icon::Warning, Buttons::OkCancel);
    if (answer != Answer::Ok)
        return;
    m_form.state().automaticNaming = true;
    m_form.mainWindow()->setWindowTitle(QStringLiteral("Nouveau"));
    m_panel->widgets().Frame1->setTitle(QStringLiteral("Nouveau"));
    m_panel->CacheSERO();
    m_form.ValDefaut();
    m_form.showMainWindow();
    m_panel->widgets().Nom->setFocus();
}

void RecordCommands::copyRecord()
{
    if (!settleUnsaved())
        return;
    const RiskWidgets& w = m_panel->widgets();
    const Answer answer = prompts::msgBox(QStringLiteral("Créer une nouvelle fiche pour cette patiente ?"),
                                          w.Nom->text() + QLatin1Char(' ') + w.Prenom->currentText(),
                                          Icon::Question, Buttons::OkCancel);
    if (answer != Answer::Ok)
        return;
    m_form.state().automaticNaming = true;
    const QString nom = w.Nom->text();
    const QString prenom = w.Prenom->currentText();
    const QDate birth = w.dt_DDN->date();
    const int geste = textforms::parseWhole(w.Geste->currentText()).value_or(0);
    const int pare = textforms::parseWhole(w.Pare->currentText()).value_or(0);
    m_form.mainWindow()->setWindowTitle(QStringLiteral("Copie"));
    w.Frame1->setTitle(QStringLiteral("Copie"));
    m_panel->CacheSERO();
    m_form.ValDefaut();
    w.Nom->setText(nom);
    w.Prenom->setEditText(prenom);
    w.dt_DDN->setDate(birth);
    m_panel->runBirthDateRule();
    w.Geste->setEditText(QString::number(geste + 1));
    w.Pare->setEditText(QString::number(pare + 1));
    for (QComboBox* c : {w.Geste, w.Pare}) {
        const int index = c->findText(c->currentText());
        if (index >= 0)
            c->setCurrentIndex(index);
    }
    CONSTRUIRE_NomFichierPatient();
    m_form.showMainWindow();
    w.Geste->setFocus();
}

RecordCommands::SaveResult RecordCommands::saveRecord()
{
    ProgramState& state = m_form.state();
    if (!state.recordFile.isEmpty() && paths::fileExists(state.recordFile)
        && paths::isReadOnly(paths::resolveCase(state.recordFile))) {
        prompts::msgBox(QStringLiteral("Ce fichier a été protégé en écriture pour éviter les mauvaises manipulations!\r\n"
                                       "Il faut d'abord enlever la protection avant d'enregistrer les nouvelles données"),
                        QStringLiteral("Sauvegarde Impossible: Fichier Protégé"), Icon::Information);
        return SaveResult::Protected;
    }
    const SaveResult result = Save_DATA_form1();
    if (result == SaveResult::Saved)
        m_form.setStatusPanel(QStringLiteral("MSG"), state.recordFile + QStringLiteral(" => Enregistrée"));
    return result;
}

RecordCommands::SaveResult RecordCommands::saveAsRecord()
{
    ProgramState& state = m_form.state();
    if (api_Profiles::isNul(state.recordName)) {
        CONSTRUIRE_NomFichierPatient();
        // The name becomes file and folder names and is stored in the file: one text for all.
        const QString answer = identityinput::storable(records::askRecordName(api_Profiles::stripNul(state.recordName)));
        if (answer.trimmed().isEmpty())
            return SaveResult::NotSaved;
        state.recordName = answer;
    }
    const QString proposed = paths::join(state.workFolder, records::safeName(api_Profiles::stripNul(state.recordName)));
    QString chosen = prompts::service().saveFile(QStringLiteral("Veuillez entrez le NOM du fichier de Sauvegarde"),
                                                 proposed, QStringLiteral("Fichier T21 (*.t21)"));
    if (chosen.isEmpty())
        return SaveResult::NotSaved;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".T21");
    // Writing into another record's file would merge two patients' data: ask first.
    if (paths::fileExists(chosen) && !prompts::confirmReplace(paths::resolveCase(chosen), QStringLiteral("Enregistrer sous")))
        return SaveResult::NotSaved;
    const QString previousFile = state.recordFile;
    state.recordFile = paths::resolveCase(chosen);
    QString error;
    if (!SauverValeurs(&error)) {
        state.recordFile = previousFile;
        prompts::msgBox(error, QStringLiteral("Save_Data_form"), Icon::Information);
        return SaveResult::NotSaved;
    }
    state.recordPath = state.recordFile;
    rememberLast(state.recordFile);
    // The record has a file now: its reports go into the folder of the patient it shows.
    state.patientFolder.clear();
    state.patientFolderName.clear();
    const QString folderError = patientFolderStep();
    if (!folderError.isEmpty())
        error = folderError;
    if (!error.isEmpty())
        prompts::msgBox(error, QStringLiteral("Save_Data_form"), Icon::Information);
    return SaveResult::Saved;
}

void RecordCommands::lastRecord()
{
    // Without a last record the entry is hidden and its caption is not a path: nothing to load
    // (loading "Dernier" would fill the defaults and greet the user with an age error).
    QAction* dernier = m_form.command(QStringLiteral("mnuDERNIER"));
    if (!dernier || !dernier->isVisible())
        return;
    openRecord(dernier->text());
}

void RecordCommands::undo()
{
    // A record never saved has nothing to go back to.
    if (!m_form.state().recordFile.isEmpty())
        openRecord(m_form.state().recordFile);
}

void RecordCommands::protect()
{
    const QString file = m_form.state().recordFile;
    if (file.isEmpty() || !paths::fileExists(file))
        return;
    const QString path = paths::resolveCase(file);
    if (paths::isReadOnly(path)) {
        const Answer answer = prompts::msgBox(path + QStringLiteral("\r\n\r\nVoulez vous le déverouiller ?"),
                                              QStringLiteral("Fichier Verrouillé en Ecriture"), Icon::Warning, Buttons::OkCancel);
        if (answer == Answer::Ok)
            paths::setReadOnly(path, false);
        return;
    }
    const Answer answer = prompts::msgBox(
        QStringLiteral("L'attribut de lecture seule est attribué aux données du patient qui ne doivent plus être modifées par une mauvaise manipulation\r\n"
                       "Recommandé après l'accouchement, afin de conserver des données intactes\r\n"
                       "\r\n"
                       "Voulez vous verrouiller ce fichier en écriture ?"),
        QStringLiteral("PROTEGER LA FICHE => '") + path + QStringLiteral("'"), Icon::Question, Buttons::OkCancel);
    if (answer == Answer::Ok)
        paths::setReadOnly(path, true);
}

void RecordCommands::openDialog()
{
    if (!m_openDialog) {
        m_openDialog = new OpenDialog(m_form.state().workFolder, m_form.mainWindow());
        connect(m_openDialog, &OpenDialog::openRequested, this, &RecordCommands::openChosen);
        connect(m_openDialog, &OpenDialog::newRequested, this, &RecordCommands::newRecord);
        connect(m_openDialog, &OpenDialog::exploreRequested, this, &RecordCommands::explorePatientFolder);
        connect(m_openDialog, &OpenDialog::noDisplayRequested, this, [this] { m_form.setAskAtStartUp(false); });
        connect(m_openDialog, &QObject::destroyed, this, [this] { m_openDialog = nullptr; });
    }
    m_openDialog->showFresh();
}

void RecordCommands::openChosen(const QString& path)
{
    if (openRecord(path))
        m_form.state().automaticNaming = false;
}

void RecordCommands::openDropped(const QString& path)
{
    const Answer answer = prompts::msgBox(path, QStringLiteral("OUVRIR"), Icon::Question, Buttons::OkCancel);
    if (answer != Answer::Ok)
        return;
    if (openRecord(path))
        m_form.state().automaticNaming = false;
}

void RecordCommands::explorePatientFolder()
{
    desktop::service().exploreFolder(m_form.state().patientFolder);
}

void RecordCommands::exploreWorkFolder()
{
    desktop::service().exploreFolder(m_form.state().workFolder);
}

void RecordCommands::redefineWorkFolder()
{
    const Answer answer = prompts::msgBox(
        QStringLiteral("Attention vous allez recréer un nouveau dossier de travail\r\n"
                       "L'entrée DOSSIER TRAVAIL va être initialisée dans la base de registre\r\n"
                       "\r\n"
                       "AUCUNE DONNEE NE SERA MODIFIEE SUR LE DISQUE"),
        QStringLiteral("VOULEZ VOUS CONTINUER ?"), Icon::Warning, Buttons::OkCancel);
    if (answer != Answer::Ok)
        return;
    ApiRegKey::remove(QStringLiteral("DOSSIER_TRAVAIL"));
    m_form.state().workFolder.clear();
    QString error;
    workfolder::setUp(m_form.state(), paths::programFolder(), &error);
    if (m_openDialog)
        m_openDialog->close();
}
