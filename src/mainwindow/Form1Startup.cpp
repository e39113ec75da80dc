// Start-up sequence, defaults of a blank record and the list files of the main window.
#include "mainwindow/Form1.h"
#include "letters/StarterTemplates.h"
#include "tools/StartUpOption.h"

#include "core/ListFiles.h"
#include "model/TextForms.h"
#include "core/WindowFit.h"
#include "documents/DocumentsCommands.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "records/RecordCommands.h"
#include "records/WorkFolderSetup.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QFileInfo>
#include <QApplication>
#include <QStyle>
#include <QStatusBar>
#include <QToolBar>

using prompts::Icon;

namespace {

// Doctor name shown until the user sets one.
const QString kBuiltInSignature = QStringLiteral("Velmarine");

QString firstUseText()
{
    return QStringList{
        QStringLiteral("Le velmarine va ranger des informations et des documents, sur votre disque dur"),
        QStringLiteral("Avant toute chose vous devez préciser au VELMARINE ou se trouve votre Dossier de Travail"),
        QStringLiteral("Vous pouvez choisir le dossier de travail de votre programme médical habituel"),
        QStringLiteral("Ou un autre endroit sur le disque, par exemple 'Mes Dossiers\\Grossesses'"),
        QString(),
        QStringLiteral("Vous pourrez rectifier ce dossier à tout moment par le menu Options"),
    }.join(QStringLiteral("\r\n"));
}

QString nowText()
{
    return textforms::dateTimeText(clock_service::now());
}

} // namespace

void Form1::takeHandedOver(const QString& path)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (!path.isEmpty())
        openWhenFree(path);
}

void Form1::openWhenFree(const QString& path)
{
    // A box or window being answered finishes first: the record it shows stays current.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QTimer::singleShot(300, this, [this, path] { openWhenFree(path); });
        return;
    }
    m_records->openRecord(path);
}

bool Form1::startUp(const QString& commandLine)
{
    QString lastError;
    auto failed = [&lastError](const QString& what) { lastError = what; };
    const QString ini = [&] {
        m_state.appIniFile = paths::join(paths::programFolder(), QStringLiteral("velmarine.ini"));
        return m_state.appIniFile;
    }();

    m_instance = std::make_unique<SingleInstance>();
    if (!m_instance->tryAcquire()) {
        // The running copy opens the record (or comes to the front) instead.
        const QString path = commandLine.isEmpty() ? QString() : QFileInfo(commandLine).absoluteFilePath();
        if (SingleInstance::handOver(path)) {
            m_handedOver = true;
            return false;
        }
        prompts::msgBox(QStringLiteral("Le Velmarine est déjà en cours ! Vérifiez la Barre des Tâches"), {},
                        Icon::Error);
        return false;
    }
    m_instance->listen([this](const QString& path) { takeHandedOver(path); });

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft() + QPoint(8, 8));

    setDoctorName(ApiRegKey::read(QStringLiteral("MEDECIN_NOM"), kBuiltInSignature));
    setStatusPanel(QStringLiteral("VERSION"), getVER());

    if (ApiRegKey::read(QStringLiteral("Dossier de travail")).isEmpty()) {
        if (!api_Profiles::writeIni(QStringLiteral("VELMARINE"), QStringLiteral("DATE_PREMIERE_UTILISATION"),
                                    nowText(), ini))
            failed(QStringLiteral("Impossible d'écrire le fichier %1").arg(ini));
        prompts::msgBox(firstUseText(), QStringLiteral("CHOIX DU DOSSIER DE TRAVAIL (workdir)"), Icon::Information);
    }

    const QString storedVersion = api_Profiles::stripNul(
        api_Profiles::readIni(QStringLiteral("VELMARINE"), QStringLiteral("VERSION"), QStringLiteral("0"), ini));
    if (storedVersion != bareVersion())
        prompts::msgBox(bareVersion(), QStringLiteral("Nouvelle version activée"), Icon::Information);

    QString setUpError;
    workfolder::setUp(m_state, paths::programFolder(), &setUpError);
    if (!setUpError.isEmpty())
        failed(setUpError);
    // A work folder without templates starts with the program's own.
    letters::installStarterTemplates(m_state.templatesFolder);

    loadLists();
    show();
    ValDefaut();

    if (ApiRegKey::read(QStringLiteral("FIRST")).isEmpty()
        && !ApiRegKey::write(QStringLiteral("FIRST"), nowText()))
        failed(QStringLiteral("Impossible d'enregistrer les paramètres de l'utilisateur"));

    // 13. The last record.
    const QString last = ApiRegKey::read(QStringLiteral("DERNIER"));
    if (QAction* dernier = action(QStringLiteral("mnuDERNIER"))) {
        dernier->setVisible(!last.isEmpty());
        if (!last.isEmpty())
            dernier->setText(last);
    }
    if (!last.isEmpty())
        m_records->openRecord(last);
    // 14. A record named on the command line, else the start-up mode.
    setAskAtStartUp(tools::readAskAtStartUp());
    if (!commandLine.isEmpty()) {
        prompts::msgBox(commandLine);
        m_records->openRecord(commandLine);
    } else if (askAtStartUp()) {
        m_records->openDialog();
    }
    // Reopening the last record automatically is what step 13 has just done: loading it a second
    // time would only show its load messages twice.
    // 15. The patient folder.
    m_records->patientFolderStep();
    // Sized once the record has filled the frames (the serum frame may be shown), with room
    // below for the "Drag and Doc" bar when it is to be shown.
    const bool dragWindow = api_Profiles::readIniText(QStringLiteral("AFFICHER"), QStringLiteral("FENETRE_DRAG-DOC"),
                                                         QStringLiteral("0"), ini)
        == QStringLiteral("1");
    if (QAction* drag = action(QStringLiteral("mnu_VIEW_DRAG")))
        drag->setChecked(dragWindow);
    fitToScreen();

    m_record.markClean();
    if (!lastError.isEmpty())
        prompts::msgBox(lastError, QStringLiteral("LOAD"), Icon::Error);

    if (m_documents)
        m_documents->showBar(dragWindow);
    return true;
}

void Form1::loadLists()
{
    auto* prenom = findChild<QComboBox*>(QStringLiteral("Prenom"));
    auto* labos = findChild<QComboBox*>(QStringLiteral("listLABOS"));
    listfiles::load(prenom, paths::resolveCase(paths::join(m_state.configFolder, QStringLiteral("PRENOMS.TXT"))));
    listfiles::load(labos, paths::resolveCase(paths::join(m_state.configFolder, QStringLiteral("LABOS.TXT"))));
}

void Form1::saveLists()
{
    listfiles::save(findChild<QComboBox*>(QStringLiteral("Prenom")),
                    paths::join(m_state.configFolder, QStringLiteral("PRENOMS.TXT")));
    listfiles::save(findChild<QComboBox*>(QStringLiteral("listLABOS")),
                    paths::join(m_state.configFolder, QStringLiteral("LABOS.TXT")));
}

void Form1::ValDefaut()
{
    // A new record from the first step on: the fields' rules that run while the defaults are
    // put in find no file to write into, and no patient folder of the record before.
    m_state.automaticNaming = true;
    m_state.recordPath.clear();
    m_state.recordFile.clear();
    m_state.recordName.clear();
    m_state.patientFolder.clear();
    m_state.patientFolderName.clear();
    // A blank record holds nothing to save.
    const QString error = m_records ? m_records->loadBlank() : m_panel ? m_panel->applyDefaults() : QString();
    show();
    if (!error.isEmpty())
        prompts::msgBox(error, QStringLiteral("SUB VALEUR DEFAUT"), Icon::Warning);
}
