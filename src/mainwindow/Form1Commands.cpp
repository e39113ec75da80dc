// The main window's own commands: view toggles, doctor name, manual, about, companion
// programs, registry purge, and the mouse and key rules of the window.
#include "mainwindow/Form1.h"
#include "tools/OptionsCommands.h"

#include "platform/Desktop.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "records/RecordCommands.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFileInfo>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

namespace {

// Companion programs of the applications folder, started by file name.
const QString kGestationalAgeCalculator = QStringLiteral("velmarine-lcc");
const QString kNuchalQualityProgram = QStringLiteral("velmarine-qualite-nuque");
const QString kLikelihoodRatioCalculator = QStringLiteral("velmarine-rv");
const QString kUltrasoundReportProgram = QStringLiteral("velmarine-echo12");

QString joinLines(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out.join(QStringLiteral("\r\n"));
}

} // namespace

void Form1::connectCommands()
{
    auto bind = [this](const char* name, auto&& slot) { connectCommand(action(QString::fromLatin1(name)), this, slot); };
    bind("MNUQUIT", [this] { close(); });
    bind("mnuViewStatus", [this](bool checked) { statusBar()->setVisible(checked); });
    bind("mnuViewCOM", [] {});
    bind("mnuViewTOOLS", [] {});
    bind("mnuRESET", [this] {
        Black_White();
        Reset_Couleurs();
    });
    bind("mnuOutils_Purger", [this] { purgeRegistry(); });
    bind("mnuSIGN_STATUS", [this] { changeDoctorName(); });
    bind("mnuMANUEL", [this] { showManual(); });
    bind("mnuABOUT", [this] { showAbout(); });
    bind("mnuLCC", [this] { runCompanion(kGestationalAgeCalculator); });
    bind("mnuQUALITE_CN", [this] { runCompanion(kNuchalQualityProgram); });
    bind("mnuRV", [this] { runCompanion(kLikelihoodRatioCalculator); });
    // The 12-week ultrasound report program gets the record path as its one argument.
    bind("mnu_CR_ECHO12SA", [this] { runCompanion(kUltrasoundReportProgram, {m_state.recordPath}); });
    bind("mnuCALC", [] { desktop::service().startCalculator(); });
    connectCommand(toolAction(m_toolbar1, QStringLiteral("Quitter")), this, [this] { close(); });
}

void Form1::purgeRegistry()
{
    const QString text = joinLines({
        "!!! Attention !!! toutes les entrées du Velmarine dans la base de registre vont être supprimées",
        "",
        "Le programme se fermera ensuite automatiquement",
        "",
        "Vous pourrez alors  relancer le Velmarine avec ses paramètres par défaut comme si c'était la toute première fois !",
        "",
        "Cette manoeuvre est sans danger pour les données",
    });
    const Answer answer = prompts::msgBox(text, QStringLiteral("PURGER LE REGISTRE DU VELMARINE ?"),
                                          Icon::None, Buttons::OkCancel);
    if (answer == Answer::Ok) {
        ApiRegKey::deleteSection();
        endAtOnce();
        return;
    }
    // Ending here would throw away the open record's unsaved changes: the program keeps running.
    prompts::msgBox(QStringLiteral("Purge du registre annulée !"));
}

bool Form1::askAtStartUp() const
{
    return m_options->askAtStartUp();
}

void Form1::setAskAtStartUp(bool ask)
{
    m_options->setAskAtStartUp(ask);
}

void Form1::endAtOnce()
{
    m_endingAtOnce = true;
    close();
    QApplication::exit(0);
}

void Form1::changeDoctorName()
{
    const QString answer = prompts::inputBox(
        QStringLiteral("Entrez le Nom du médecin\r\nQui apparaitra dans la barre de Titre"),
        QStringLiteral("MEDECIN"), statusPanel(QStringLiteral("MED")));
    if (answer.isEmpty())
        return;
    setDoctorName(answer);
    ApiRegKey::write(QStringLiteral("MEDECIN_NOM"), answer);
}

void Form1::showManual()
{
    const QString help = paths::resolveCase(paths::join(paths::programFolder(), QStringLiteral("velmarine.chm")));
    if (paths::fileExists(help) && QFileInfo(help).fileName().toLower() == QStringLiteral("velmarine.chm")) {
        desktop::service().openManual(help);
        return;
    }
    const QString text = joinLines({
        "1- Vous devez confirmer la date du Jour",
        "2- Puis saisir la date de naissance de la mère, ",
        "3- Règler le curseur du haut sur la longueur de l'embryon en mm",
        "4- Et le curseur du bas sur l'épaisseur de la Nuque",
        "5- Entrez le risque sérologique donné par le labo",
        "",
        "Le grand Curseur Vertical vous indique la Zone a Risque et suggère la conduite a tenir (Chiffre en NOIR)",
        "La Barre de progression en bas du curseur vous indique le nombre de foetus sains qu'on aurait perdu si on avait fait une amniocentèse a toutes les femmes encientes de ce groupe a risque pour trouver UN FOETUS Trisomique (chiffre en ROUGE)",
    });
    prompts::msgBox(text, QStringLiteral("MANUEL SIMPLIFIE"), Icon::Question);
}

void Form1::showAbout()
{
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    prompts::msgBox(exe + QStringLiteral(" version ") + bareVersion(), QStringLiteral("Corvane 2009 ***{:-"),
                    Icon::Information);
}

void Form1::runCompanion(const QString& fileName, const QStringList& arguments)
{
    const QString path = paths::join(m_state.appsFolder, fileName);
    if (paths::fileExists(path)) {
        desktop::service().startProgram(paths::resolveCase(path), arguments);
        return;
    }
    prompts::msgBox(QStringLiteral("Application non trouvée dans le Dossier APPS"), path, Icon::Information);
}

void Form1::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on the window background shows the nuchal and serum frames.
    if (m_panel && isBackground(event->position().toPoint()))
        m_panel->MontreSERO();
    QMainWindow::mouseDoubleClickEvent(event);
}

void Form1::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click on the background opens the view menu as a pop-up menu.
    if (m_viewMenu && isBackground(event->pos()))
        m_viewMenu->popup(event->globalPos());
}

bool Form1::isBackground(const QPoint& pos) const
{
    // Clicks a control does not take pass up to the window: only those that land on the
    // frames' surroundings are the background's.
    const QWidget* under = childAt(pos);
    return !under || under == m_panel || under == centralWidget() || (m_panel && under == m_panel->parentWidget());
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toolbar1 && (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop)) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drop->mimeData()->urls();
        if (urls.isEmpty() || !urls.first().isLocalFile())
            return false;
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop && m_records)
            m_records->openDropped(urls.first().toLocalFile());
        return true;
    }
    if (watched == statusBar() && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            changeDoctorName();
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride && isMenuShortcut(watched, static_cast<QKeyEvent*>(event))) {
        // The window's commands come before a field's own keys (Ctrl+C is the report, not the
        // field's copy): the field does not claim the key, and the shortcut runs.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // A key travels up from the focused field to the window: handle it once, where it starts.
        auto* w = qobject_cast<QWidget*>(watched);
        const bool origin = w == this || (w && w == QApplication::focusWidget() && w->window() == this);
        if (origin && event->type() == QEvent::KeyPress)
            onKeyPress(static_cast<QKeyEvent*>(event));
        else if (origin)
            onKeyRelease(static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

namespace {

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

// The key code the user's keyboard layout gives a key, as the messages show it: letters and
// digits are their capital ASCII code; the key that carries "?" on a French keyboard is 188.
int keyCode(const QKeyEvent* event)
{
    const int key = event->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    if (key == Qt::Key_Comma || key == Qt::Key_Question)
        return 188;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    if (key == Qt::Key_Space)
        return 32;
    return int(event->nativeVirtualKey() ? event->nativeVirtualKey() : (key & 0xff));
}

} // namespace

void Form1::onKeyPress(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (!isModifierKey(event->key()) && !event->isAutoRepeat()) {
        m_chord = mods == (Qt::ControlModifier | Qt::ShiftModifier)
            ? Chord{event->key(), event->nativeScanCode(), keyCode(event)}
            : Chord{};
    }
    // Key preview: the window sees every key of its fields first.
    if (event->key() != Qt::Key_Escape)
        return;
    for (const char* name : {"Nom", "Prenom", "Code"}) {
        QWidget* field = findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->clear();
        else if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->setEditText(QString());
    }
    if (QWidget* nom = findChild<QWidget*>(QStringLiteral("Nom")))
        nom->setFocus();
}


void Form1::onKeyRelease(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int released = event->key();
    if (mods == Qt::ControlModifier && (released == Qt::Key_Return || released == Qt::Key_Enter)) {
        if (m_records->saveRecord() == RecordCommands::SaveResult::Saved)
            prompts::msgBox(api_Profiles::stripNul(m_state.recordName), QStringLiteral("Données Sauvegardées ! "),
                            Icon::Information);
        return;
    }
    if (isModifierKey(released) || event->isAutoRepeat())
        return;
    // The chord's own key, even when Ctrl or Shift was let go before it.
    const Chord chord = m_chord;
    m_chord = {};
    const bool sameKey = chord.key
        && (chord.scanCode && event->nativeScanCode() ? chord.scanCode == event->nativeScanCode() : chord.key == released);
    if (!sameKey)
        return;
    const int key = chord.key;
    if (key == Qt::Key_Comma || key == Qt::Key_Question) {
        prompts::msgBox(QStringList{QStringLiteral("B = Biologie"), QStringLiteral("C = Certificat"),
                                    QStringLiteral("E = Echo"), QStringLiteral("G = Médecin traitant"),
                                    QStringLiteral("I = Info"), QStringLiteral("L = Lettre"), QStringLiteral("M = Morpho"),
                                    QStringLiteral("O = Ordonnances"), QStringLiteral("R = Résultat"),
                                    QStringLiteral("S = Secrétatriat")}
                            .join(QStringLiteral("\r\n")),
                        QStringLiteral("TOUCHES RAPIDES MAJ + ?"));
        return;
    }
    // The digit 1 is typed with Shift on a French keyboard; elsewhere Shift gives "!" on that key.
    const int letterKey = key == Qt::Key_Exclam ? int(Qt::Key_1) : key;
    if (QAction* letter = action(QStringLiteral("CtrlShift+") + QChar(letterKey)); letter && letter->isEnabled()) {
        letter->trigger();
        return;
    }
    prompts::msgBox(QString::number(chord.code) + QStringLiteral(" n'est pas affectée"));
}

bool Form1::isMenuShortcut(QObject* watched, const QKeyEvent* event) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w == this || w->window() != this)
        return false;
    const QKeySequence pressed(event->keyCombination());
    for (const QAction* a : m_actions)
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed)
            return true;
    return false;
}
