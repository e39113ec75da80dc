/*
 * Builds and drives the mail dialog. The constructor builds menus, toolbar, form and shortcuts,
 * then load() fills them from the settings store and the application INI file; when no SMTP server
 * is stored, it runs the account settings first. Menu, toolbar and Ctrl+Enter commands reach
 * send(), which gathers the form and the stored account into a MailInput and a MailAccount and
 * hands them to a Sending dialog. While m_sending is set, further sends and closing are refused,
 * and the window closes itself when that send finishes. Recipients, copy and reply addresses and
 * signature go back to the INI file in a single write at the first accepted close; copy and reply
 * addresses are also written as soon as they are edited.
 */
#include "followup/MailWindow.h"

#include "followup/BarLines.h"
#include "followup/MailMessage.h"
#include "followup/Sending.h"
#include "model/TextForms.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Ini.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QSysInfo>
#include <QToolBar>
#include <QVBoxLayout>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

namespace followup {

namespace {

// Window title, and the caption of several of this window's message boxes.
const QString kTitle = QStringLiteral("Velmarine 4 / Corvane 2009");
// Shown as an example in the server prompt, and proposed as its answer.
const QString kExampleHost = QStringLiteral("smtp.cabinet-medical.fr");
const QString kExampleAddress = QStringLiteral("docteur@cabinet-medical.fr");
// Title shared by the reply-address and copy-address prompts.
const QString kAddressTitle = QStringLiteral("ENTREZ VOTRE ADRESSES DE MESSAGERIE");
// INI section holding a recipient count, the addresses under keys numbered from 1, and INDEX, the
// position of the selected one among them.
const QString kDestinataires = QStringLiteral("DESTINATAIRES");
// INI section holding CC, REPLY-TO and the two forms of the signature.
const QString kMessagerie = QStringLiteral("MESSAGERIE");
// Key of the signature's exact text, kept beside the joined SIGNATURE line; load() hands both to
// barlines::text.
const QString kExactSignature = QStringLiteral("SIGNATURE TEXTE");
// Settings-store flag, read at each send and when the account settings propose their answer, and
// written by accountSettings().
const QString kRequireTls = QStringLiteral("SMTP_CHIFFRE");
// Reply time limit in seconds, read at each send; zero, negative or unparsable text gives 60.
const QString kReplySeconds = QStringLiteral("SMTP_DELAI");

// "Exiger une connexion chiffrée": as set, or, before it ever was, whenever a user name is.
bool requireTlsSetting(const QString& user)
{
    // The fallback is true exactly when a user name is set, so an account with authentication
    // leans towards encryption, e.g. user "dr" with no stored flag gives true.
    return textforms::parseFlag(ApiRegKey::read(kRequireTls), !user.isEmpty());
}

} // namespace

MailWindow::MailWindow(const QString& appIniFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_appIni(appIniFile)
{
    // Object names let command() and findChild lookups reach the widgets and actions.
    setObjectName(QStringLiteral("frm_Mail"));
    // Application modal: the rest of the program takes no input while this window is shown.
    setWindowModality(Qt::ApplicationModal);
    // The window deletes itself once closed; the Sending dialog is its child and goes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    // build() must come first, since load() fills the widgets it creates.
    build();
    load();
}

// Actions get a name for command(); a window-wide shortcut context makes the key work from
// whichever child has focus, and an empty shortcut sets none.
QAction* MailWindow::addCommand(QMenu* menu, const char* name, const QString& caption, const QString& shortcut)
{
    auto* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(shortcut));
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

QAction* MailWindow::command(const QString& name) const
{
    // findChild searches all descendants, so actions living in menus and the toolbar are found,
    // e.g. "mnuFILE_SEND"; null when no object has the name.
    return findChild<QAction*>(name);
}

void MailWindow::build()
{
    // One column: menu bar through setMenuBar so it sits above everything, then toolbar, form and
    // status bar.
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&Fichier"));
    // Sending is reachable from this menu entry, the toolbar and the Ctrl+Enter shortcuts; send()
    // ignores calls while a send is running.
    connect(addCommand(file, "mnuFILE_SEND", QStringLiteral("Envoyer"), QStringLiteral("Ctrl+M")), &QAction::triggered,
            this, &MailWindow::send);
    connect(addCommand(file, "mnuQUIT", QStringLiteral("&Fermer"), QStringLiteral("Ctrl+F")), &QAction::triggered, this,
            &MailWindow::close);
    QMenu* edit = bar->addMenu(QStringLiteral("&Editer"));
    connect(addCommand(edit, "mnuERASE", QStringLiteral("&Effacer"), QStringLiteral("Ctrl+Y")), &QAction::triggered, this,
            &MailWindow::erase);
    QMenu* messages = bar->addMenu(QStringLiteral("Messages"));
    m_destMenu = messages->addMenu(QStringLiteral("Destinataires"));
    m_destMenu->setObjectName(QStringLiteral("mnuDEST"));
    connect(addCommand(m_destMenu, "mnuDEST_ADD", QStringLiteral("&Ajouter"), QStringLiteral("Ctrl+A")),
            &QAction::triggered, this, &MailWindow::addRecipient);
    connect(addCommand(m_destMenu, "mnuDEST_DEL", QStringLiteral("&Supprimer"), QStringLiteral("Ctrl+D")),
            &QAction::triggered, this, &MailWindow::removeRecipient);
    // Both Editer entries open the application INI file itself in a text editor, where recipients
    // and signature are kept.
    auto openIni = [this] { desktop::service().openInTextEditor(m_appIni); };
    connect(addCommand(m_destMenu, "mnuDEST_EDIT", QStringLiteral("&Editer"), {}), &QAction::triggered, this, openIni);
    QMenu* sign = messages->addMenu(QStringLiteral("&Signature"));
    sign->setObjectName(QStringLiteral("mnuSIGN"));
    connect(addCommand(sign, "mnuSIGN_DEL", QStringLiteral("Effacer"), {}), &QAction::triggered, this,
            [this] { m_signature->clear(); });
    connect(addCommand(sign, "mnuSIGN_EDIT", QStringLiteral("&Editer"), {}), &QAction::triggered, this, openIni);
    // The account settings sit directly on the menu bar, not inside a menu.
    QAction* compte = bar->addAction(QStringLiteral("&Paramétrer la Messagerie"));
    compte->setObjectName(QStringLiteral("mnu_COMPTE"));
    connect(compte, &QAction::triggered, this, &MailWindow::accountSettings);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("Toolbar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* close = tools->addAction(QStringLiteral("&Fermer"));
    close->setObjectName(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Fermer la page"));
    connect(close, &QAction::triggered, this, &MailWindow::close);
    QAction* mail = tools->addAction(QStringLiteral("&Envoyer"));
    mail->setObjectName(QStringLiteral("Mail"));
    mail->setToolTip(QStringLiteral("Envoyer le message"));
    connect(mail, &QAction::triggered, this, &MailWindow::send);
    layout->addWidget(tools);

    auto* form = new QFormLayout;
    m_recipients = new QListWidget(this);
    m_recipients->setObjectName(QStringLiteral("txtDestinataires"));
    // Sorted list: a new address lands in alphabetical place, so addRecipient selects the item
    // itself, and the saved INDEX refers to the sorted order.
    m_recipients->setSortingEnabled(true);
    m_recipients->setToolTip(QStringLiteral("Ckiquez droit pour ajouter une adresse"));
    m_recipients->setMaximumHeight(90);
    m_recipients->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_recipients, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_destMenu->popup(m_recipients->viewport()->mapToGlobal(pos)); });
    form->addRow(QStringLiteral("Destinaire :"), m_recipients);
    // Makes a named, tool-tipped line edit and adds it as a form row.
    auto line = [this, form](const char* name, const QString& label, const QString& tip) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(tip);
        form->addRow(label, e);
        return e;
    };
    m_cc = line("txtCC", QStringLiteral("Copie à :"), QStringLiteral("Entrez l'adresse complète pour une copie conforme"));
    m_replyTo = line("txtReplyTo", QStringLiteral("Mon Adresse :"),
                     QStringLiteral("Entrez ici votre adresse e-mail si vous voulez qu'on vous réponde."));
    m_subject = line("txtObjet", QStringLiteral("Objet :"), QStringLiteral("Renseignement à placer dans l'Objet du message"));
    // Copy and reply addresses reach the INI file as soon as editing ends, not only at close.
    connect(m_cc, &QLineEdit::editingFinished, this, [this] { writeMessagerie(QStringLiteral("CC"), m_cc->text()); });
    connect(m_replyTo, &QLineEdit::editingFinished, this,
            [this] { writeMessagerie(QStringLiteral("REPLY-TO"), m_replyTo->text()); });
    // Same for the two text boxes; Tab moves focus instead of typing a tab, and the vertical
    // scroll bar always shows.
    auto text = [this, form](const char* name, const QString& label, const QString& tip) {
        auto* e = new QPlainTextEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(tip);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->setTabChangesFocus(true);
        form->addRow(label, e);
        return e;
    };
    m_content = text("txtContenu", QStringLiteral("Message :"), QStringLiteral("Corrigez le message au besoin"));
    m_signature = text("txtSignature", QStringLiteral("Signature :"), QStringLiteral("Signature a apposer à la fin du message"));
    m_signature->setMaximumHeight(80);
    layout->addLayout(form);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->showMessage(QStringLiteral("Pour Envoyer => CTRL+ ENTREE"));
    layout->addWidget(status);

    // Ctrl+Enter anywhere in the window sends, even from the message box.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &MailWindow::send);
    }
    // Only the two plain-text boxes need the filter; for them eventFilter sends on Ctrl+Enter.
    m_content->installEventFilter(this);
    m_signature->installEventFilter(this);
}

bool MailWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The text boxes take Ctrl+Enter for a line break before any shortcut sees it.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return or keypad Enter with Ctrl among any other modifiers, e.g. Ctrl+Shift+Return also
        // sends; returning true keeps the line break out of the box.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
            send();
            return true;
        }
    }
    // Every other event goes on to the normal handling.
    return QDialog::eventFilter(watched, event);
}

void MailWindow::load()
{
    // Doctor name carried into each message, with a default when none is stored.
    m_doctor = ApiRegKey::read(QStringLiteral("MEDECIN_NOM"), QStringLiteral("DR X."));
    // With no server stored, the account settings run before the window is even shown; an empty
    // server answer leaves it unset, so the next window asks again.
    if (ApiRegKey::read(QStringLiteral("SMTP")).isEmpty())
        accountSettings();
    setWindowTitle(kTitle);
    // Subject built for today's date; the box stays editable, and its text at send time is used.
    m_subject->setText(subject(clock_service::today()));
    m_content->setPlainText(kUntouchedMessage);

    // Stored count, 0 when missing or not a number; keys 1..n are read and empty ones skipped,
    // e.g. n=3 with key 2 empty gives two rows.
    const int n = api_Profiles::readIniText(kDestinataires, {}, QStringLiteral("0"), m_appIni).toInt();
    m_recipients->clear();
    for (int i = 1; i <= n; ++i) {
        const QString address = api_Profiles::readIniText(kDestinataires, QString::number(i), {}, m_appIni);
        if (!address.isEmpty())
            m_recipients->addItem(address);
    }
    m_cc->setText(api_Profiles::readIniText(kMessagerie, QStringLiteral("CC"), {}, m_appIni));
    m_replyTo->setText(api_Profiles::readIniText(kMessagerie, QStringLiteral("Reply-To"), {}, m_appIni));
    // The signature is rebuilt from its joined line and its exact text; saveOnClose writes both
    // forms back.
    m_signature->setPlainText(barlines::text(api_Profiles::readIniText(kMessagerie, QStringLiteral("SIGNATURE"), {}, m_appIni),
                                             api_Profiles::readIniText(kMessagerie, kExactSignature, {}, m_appIni)));
}

void MailWindow::open()
{
    const int index = api_Profiles::readIniText(kDestinataires, QStringLiteral("INDEX"), QStringLiteral("0"), m_appIni).toInt();
    if (m_recipients->count() > 0)
        m_recipients->setCurrentRow(index >= 0 && index < m_recipients->count() ? index : 0);
    // show() does not block; modality comes from the constructor's setting, and raise and activate
    // bring the window to the front.
    show();
    raise();
    activateWindow();
}

void MailWindow::setMessage(const QString& message)
{
    m_content->setPlainText(message);
}

void MailWindow::writeMessagerie(const QString& key, const QString& value)
{
    // Writes one key of the MESSAGERIE section at once.
    api_Profiles::writeIni(kMessagerie, key, value, m_appIni);
}

// A chain of prompts: server, port, user, password, encryption, reply address, copy address. An
// empty server answer stops it before anything is written; after that, each prompt's answer is
// stored, even an empty one.
void MailWindow::accountSettings()
{
    const QString current = ApiRegKey::read(QStringLiteral("SMTP"));
    const QString host = prompts::inputBox(QStringLiteral("SMTP ACTUEL = ") + current + QStringLiteral("\r\n\r\nExemple : ") +
                                               kExampleHost,
                                           QStringLiteral("Entrez le nom complet du serveur SMTP du cabinet"), kExampleHost)
                             .trimmed();
    if (host.isEmpty())
        return;
    ApiRegKey::write(QStringLiteral("SMTP"), host);
    prompts::msgBox(QStringLiteral("Le Nom du Serveur de Mail est enregistré dans la Base de Registre"), host,
                    Icon::Information);

    const QString port = prompts::inputBox(
        QStringLiteral("Port du serveur SMTP : 25 par défaut, 587 le plus souvent pour un envoi authentifié."),
        QStringLiteral("PORT DU SERVEUR SMTP"), ApiRegKey::read(QStringLiteral("SMTP_PORT"), QStringLiteral("25")));
    // Anything outside 1..65535 is stored as 25, e.g. "abc" parses as 0 and "70000" is too large,
    // both giving 25.
    const int portNumber = port.trimmed().toInt();
    ApiRegKey::write(QStringLiteral("SMTP_PORT"),
                     QString::number(portNumber > 0 && portNumber < 65536 ? portNumber : 25));

    const QString user = prompts::inputBox(
        QStringLiteral("Nom d'utilisateur du compte de messagerie, si le serveur en demande un.\r\n\r\n"
                       "Laissez vide pour un envoi sans authentification."),
        QStringLiteral("COMPTE DE MESSAGERIE"), ApiRegKey::read(QStringLiteral("SMTP_USER"))).trimmed();
    // An empty user name is stored too; later sends then go without authentication or password.
    ApiRegKey::write(QStringLiteral("SMTP_USER"), user);
    // The password goes with this window's sends; the send keeps it once the server took it.
    m_password.clear();
    if (!user.isEmpty())
        m_password = prompts::service().secret(QStringLiteral("Mot de passe du compte \"%1\" sur %2 :").arg(user, host),
                                               QStringLiteral("MOT DE PASSE DE LA MESSAGERIE"));
    // The question proposes Yes when encryption is already required or, if the flag was never set,
    // whenever a user name was given.
    const bool requireTls =
        prompts::msgBox(QStringLiteral("Exiger une connexion chiffrée (STARTTLS) pour chaque envoi ?\r\n\r\n"
                                       "Sans connexion chiffrée, le message et l'adresse passent en clair jusqu'au serveur."),
                        QStringLiteral("Exiger une connexion chiffrée"), Icon::Question, Buttons::YesNo,
                        requireTlsSetting(user) ? Answer::Yes : Answer::No) == Answer::Yes;
    ApiRegKey::write(kRequireTls, textforms::flagText(requireTls));

    const QString address = prompts::inputBox(
        QStringLiteral("ADRESSE ACTUELLE = ") + m_replyTo->text() + QStringLiteral("\r\n\r\nExemple : ") + kExampleAddress +
            QStringLiteral("\r\n\r\nCette adresse sera utilisée pour une éventuelle réponse à votre envoi"),
        kAddressTitle, m_replyTo->text());
    // The reply address goes to the box and the INI file at once, and feeds the copy proposal
    // below.
    m_replyTo->setText(address);
    writeMessagerie(QStringLiteral("REPLY-TO"), address);

    // Proposes the current copy address, or the reply address just entered when there is none.
    const QString proposedCc = m_cc->text().isEmpty() ? m_replyTo->text() : m_cc->text();
    const QString cc = prompts::inputBox(
        QStringLiteral("ADRESSE ACTUELLE = ") + proposedCc + QStringLiteral("\r\n\r\nExemple : ") + kExampleAddress +
            QStringLiteral("\r\n\r\nUne copie du message sera envoyée systématiquement à cette adresse\r\n\r\n"
                           "Mettez votre propre adresse E-MAIL si vous voulez conserver un double exact de ce qui est "
                           "envoyé au labo"),
        kAddressTitle, proposedCc);
    m_cc->setText(cc);
    writeMessagerie(QStringLiteral("CC"), cc);
}

void MailWindow::addRecipient()
{
    const QString address = prompts::inputBox(QStringLiteral("Entrez l'adresse e-mail de votre destinataire"),
                                              QStringLiteral("AJOUTER UNE ADRESSE A LA LISTE"))
                                .trimmed();
    if (address.isEmpty())
        return;
    auto* item = new QListWidgetItem(address);
    m_recipients->addItem(item);
    m_recipients->setCurrentItem(item);
}

void MailWindow::removeRecipient()
{
    QListWidgetItem* item = m_recipients->currentItem();
    if (!item)
        return;
    // Needs a selected row and an OK; anything else leaves the list as it is.
    if (prompts::msgBox(item->text(), QStringLiteral("SUPPRIMER CETTE ADRESSE ???"), Icon::Question, Buttons::OkCancel) !=
        Answer::Ok)
        return;
    // Deleting the item also takes it out of the list.
    delete item;
    // After a removal the first row is selected, whichever one was removed.
    if (m_recipients->count() > 0)
        m_recipients->setCurrentRow(0);
}

void MailWindow::erase()
{
    // A box that doesn't hold a valid message has nothing to erase; otherwise Cancel is the
    // default answer, and OK puts back the untouched text.
    if (!isValidMessage(m_content->toPlainText()))
        return;
    if (prompts::msgBox(QStringLiteral("Si vous continuez, le message sera effacé."), kTitle, Icon::Warning,
                        Buttons::OkCancel, Answer::Cancel) == Answer::Ok)
        m_content->setPlainText(kUntouchedMessage);
}

void MailWindow::send()
{
    // A second call while a send runs does nothing, so pressing Ctrl+Enter twice sends once.
    if (m_sending)
        return;
    if (!isValidMessage(m_content->toPlainText())) {
        prompts::msgBox(QStringLiteral("Veuillez d'abord entrer votre message..."), kTitle, Icon::Information);
        return;
    }
    MailInput mail;
    mail.subject = m_subject->text();
    QListWidgetItem* item = m_recipients->currentItem();
    // Only the selected recipient gets the message, not the whole list; with no selection the
    // address is empty and goes through Sending::start's address check like the others.
    mail.to = item ? item->text() : QString();
    // The reply address serves as both sender and reply address.
    mail.from = m_replyTo->text();
    mail.replyTo = m_replyTo->text();
    mail.cc = m_cc->text();
    mail.doctor = m_doctor;
    mail.body = mailBody(m_content->toPlainText(), m_signature->toPlainText());
    MailAccount account;
    account.host = ApiRegKey::read(QStringLiteral("SMTP"));
    const int port = ApiRegKey::read(QStringLiteral("SMTP_PORT"), QStringLiteral("25")).toInt();
    // Same range rule as the account settings: outside 1..65535 means port 25.
    account.port = quint16(port > 0 && port < 65536 ? port : 25);
    account.user = ApiRegKey::read(QStringLiteral("SMTP_USER"));
    // A password goes only with a user name; when m_password is empty, Sending reads the secret
    // store or asks.
    account.password = account.user.isEmpty() ? QString() : m_password;
    account.requireTls = requireTlsSetting(account.user);
    const int seconds = ApiRegKey::read(kReplySeconds, QStringLiteral("60")).toInt();
    account.replySeconds = seconds > 0 ? seconds : 60;

    // The Sending dialog is this window's child; it reports its end through finished.
    m_sending = new Sending(mail, account, QSysInfo::machineHostName(), this);
    // Whatever the end of the send, the mail window closes after it.
    connect(m_sending, &QDialog::finished, this, [this] {
        // Cleared before close(), since closeEvent refuses to close while m_sending is set.
        m_sending = nullptr;
        close();
    });
    m_sending->start();
}

void MailWindow::closeEvent(QCloseEvent* event)
{
    // Closing during a send is refused, whichever way the close was asked for.
    if (m_sending) {
        event->ignore();
        return;
    }
    // The first accepted close saves; any later close event does not write again.
    if (!m_closed) {
        m_closed = true;
        saveOnClose();
    }
    QDialog::closeEvent(event);
}

// Collects everything into one list for a single INI write. Addresses are renumbered from 1
// without gaps, and INDEX is the selected row's position among the written ones; e.g. rows A,
// empty, C with C selected give keys 1=A, 2=C, INDEX 1 and count 2, which open() maps back to C.
void MailWindow::saveOnClose()
{
    QList<api_Profiles::IniValue> values;
    int written = 0;
    for (int row = 0; row < m_recipients->count(); ++row) {
        const QString address = m_recipients->item(row)->text();
        if (address.isEmpty())
            continue;
        if (row == m_recipients->currentRow())
            values.append({kDestinataires, QStringLiteral("INDEX"), QString::number(written)});
        ++written;
        values.append({kDestinataires, QString::number(written), address});
    }
    // Prepended so the count comes first in the written list, although it is known only after the
    // loop.
    values.prepend({kDestinataires, {}, QString::number(written)});
    values.append({kMessagerie, QStringLiteral("CC"), m_cc->text()});
    values.append({kMessagerie, QStringLiteral("REPLY-TO"), m_replyTo->text()});
    const QString signature = m_signature->toPlainText();
    // The signature is kept twice: as a joined single line and as its exact text.
    values.append({kMessagerie, QStringLiteral("SIGNATURE"), barlines::joined(signature)});
    values.append({kMessagerie, kExactSignature, barlines::exact(signature)});
    // A failed write is reported with the INI layer's last error; the window still closes.
    if (!api_Profiles::writeIniValues(values, m_appIni))
        prompts::msgBox(api_Profiles::lastError(), QStringLiteral("ECRITURE IMPOSSIBLE"), Icon::Error);
}

} // namespace followup
