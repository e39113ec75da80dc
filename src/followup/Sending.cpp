/*
 * Runs one send in a small modal dialog holding only a cancel button. start() checks the
 * addresses, builds and shows the message, then obtains a password when the account has a user:
 * the one passed in, else the secret store, else a prompt. connectToServer() builds the SMTP
 * envelope and a new SmtpDialogue, and asks the mail module for a connection. Each socket event
 * feeds the dialogue, and apply() writes its answer and acts on its outcome, restarting the reply
 * timer around every exchange. Every finish goes through end(); m_ended makes late socket events,
 * timer ticks and an open cancel question change nothing.
 */
#include "followup/Sending.h"

#include "core/Windows1252.h"
#include "followup/PasswordStore.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

namespace followup {

namespace {

const QString kTitle = QStringLiteral("Velmarine 4 / Corvane 2009");
const QString kSendTitle = QStringLiteral("Envoi de la fiche");
// Appended where the message did not leave.
const QString kNothingSent = QStringLiteral("Rien n'a été envoyé.");

} // namespace

Sending::Sending(const MailInput& mail, const MailAccount& account, const QString& localHost, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_mail(mail)
    , m_account(account)
    , m_localHost(localHost)
    , m_password(account.password)
{
    setObjectName(QStringLiteral("Sending"));
    setWindowTitle(QStringLiteral("Envoi de la fiche en cours ..."));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    m_cancel = new QPushButton(QStringLiteral("Annuler l'envoi."), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_cancel);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The button goes to reject(), which asks before cancelling.
    connect(m_cancel, &QPushButton::clicked, this, &Sending::reject);
    m_replyTimer = new QTimer(this);
    m_replyTimer->setSingleShot(true);
    // At least one second, e.g. a limit of 0 gives 1000 ms.
    m_replyTimer->setInterval(std::max(1, m_account.replySeconds) * 1000);
    connect(m_replyTimer, &QTimer::timeout, this, &Sending::onNoReply);
}

Sending::~Sending() = default;

QString Sending::passwordKey() const
{
    // The key depends on host and user, so a change of either looks up a different stored
    // password.
    return passwords::accountKey(m_account.host, m_account.user);
}

bool Sending::askPassword()
{
    m_password = prompts::service().secret(
        QStringLiteral("Mot de passe du compte \"%1\" sur %2 :").arg(m_account.user, m_account.host),
        QStringLiteral("MOT DE PASSE DE LA MESSAGERIE"));
    m_passwordStored = false;
    // A newly typed password is marked as not stored, so succeeded() keeps it once the server
    // accepts it; an empty answer returns false.
    return !m_password.isEmpty();
}

void Sending::start()
{
    show();
    // To, from and copy addresses are each checked; the first problem ends the send before
    // anything is built or connected.
    for (const QString& address : {m_mail.to, m_mail.from, m_mail.cc}) {
        const QString problem = addressProblem(address);
        if (!problem.isEmpty()) {
            prompts::msgBox(problem + QStringLiteral("\r\nLe message n'est pas envoyé."), QStringLiteral("ADRESSE REFUSEE"),
                            Icon::Error);
            end(false);
            return;
        }
    }
    m_message = buildMessage(m_mail);
    // m_message holds encoded bytes; they are decoded from Windows-1252 only to show the whole
    // message before it goes.
    prompts::msgBox(windows1252::decode(m_message), windowTitle(), Icon::None, Buttons::Ok);
    // No user means no authentication; a password passed in skips the store.
    if (m_account.user.isEmpty() || !m_password.isEmpty()) {
        connectToServer();
        return;
    }
    // The callback runs later and not at all once this dialog is gone; a stored password is marked
    // so succeeded() won't write it again, and passwordRefused() takes it out if the server
    // refuses it.
    passwords::read(this, passwordKey(), [this](const QString& stored) {
        m_password = stored;
        m_passwordStored = !stored.isEmpty();
        if (m_password.isEmpty() && !askPassword()) {
            end(false);
            return;
        }
        connectToServer();
    });
}

void Sending::connectToServer()
{
    SmtpEnvelope env;
    env.localHost = m_localHost;
    env.from = m_mail.from;
    env.recipients.append(m_mail.to);
    // The account settings tell the user that the copy address receives every message.
    if (!m_mail.cc.trimmed().isEmpty() && m_mail.cc.trimmed() != m_mail.to)
        env.recipients.append(m_mail.cc.trimmed());
    // The 8-bit form is offered only when its lines fit SMTP's limits; the quoted-printable 7-bit
    // form is always given.
    if (linesFitSmtp(m_message))
        env.message8Bit = m_message;
    env.message7Bit = buildMessage(m_mail, BodyEncoding::QuotedPrintable);
    env.user = m_account.user;
    env.password = m_password;
    env.requireTls = m_account.requireTls;
    QString error;
    MailModule* module = mailModule(&error);
    // Without the module nothing can connect; the loader's error is shown and the send ends.
    if (!module) {
        prompts::msgBox(error + QStringLiteral("\r\nLe message n'est pas envoyé."), kSendTitle, Icon::Error);
        end(false);
        return;
    }
    env.tlsAvailable = module->supportsTls();
    // A new dialogue per connection, so a retry after a refused password starts from the
    // beginning.
    m_dialogue = std::make_unique<SmtpDialogue>(env);
    // Cleared so the new connection's events are handled after failed() set it.
    m_ended = false;

    MailConnection::Events events;
    // The callbacks capture this; m_socket, which holds them, belongs to this dialog.
    events.connected = [this] { m_dialogue->connected(); };
    events.readyRead = [this] { onReadyRead(); };
    events.encrypted = [this] { apply(m_dialogue->tlsStarted()); };
    events.error = [this] { onError(); };
    // On a retry this replaces the refused connection.
    m_socket = module->makeConnection(std::move(events));
    m_dialogue->connectionRequested();
    // The timer covers the connection itself and the server's first reply.
    m_replyTimer->start();
    m_socket->connectToHost(m_account.host, m_account.port);
}

void Sending::onReadyRead()
{
    // During the TLS handshake the socket holds no plain data for us.
    if (m_ended || !m_dialogue)
        return;
    // Any incoming data restarts the limit before the dialogue reads it.
    m_replyTimer->start();
    apply(m_dialogue->received(m_socket->readAll()));
}

void Sending::apply(const SmtpDialogue::Step& step)
{
    // After the end nothing more is written to the socket.
    if (m_ended)
        return;
    if (!step.send.isEmpty())
        m_socket->write(step.send);
    if (step.startTls)
        m_socket->startClientEncryption();
    switch (m_dialogue->outcome()) {
    case SmtpDialogue::Outcome::Sent:
        succeeded();
        break;
    case SmtpDialogue::Outcome::Failed:
        failed();
        break;
    case SmtpDialogue::Outcome::Running:
        // The next reply is awaited from now.
        m_replyTimer->start();
        break;
    }
}

void Sending::onError()
{
    if (m_ended)
        return;
    m_replyTimer->stop();
    // The message data went out: whether it arrived, only the server knows (or it was accepted
    // already, and is sent).
    if (m_dialogue && m_dialogue->state() >= 7) {
        m_dialogue->interrupted(m_socket->errorString());
        apply({});
        return;
    }
    // The socket's own description; the window then waits for the user to cancel.
    prompts::msgBox(m_socket->errorString() + QStringLiteral("\r\n\r\n") + kNothingSent, kSendTitle, Icon::Error);
}

void Sending::onNoReply()
{
    // A late tick after the end, or before any dialogue exists, is ignored.
    if (m_ended || !m_dialogue)
        return;
    m_dialogue->interrupted(QStringLiteral("Le serveur %1 n'a pas répondu dans le délai fixé (%2 s).")
                                .arg(m_account.host)
                                .arg(std::max(1, m_account.replySeconds)));
    apply({});
}

void Sending::succeeded()
{
    m_ended = true;
    m_replyTimer->stop();
    // A graceful close here; failed() aborts instead.
    m_socket->disconnectFromHost();
    // A password typed for this send is kept once the server accepted it.
    if (m_dialogue->authenticated() && !m_passwordStored)
        passwords::write(QCoreApplication::instance(), passwordKey(), m_password, [](bool) {});
    prompts::msgBox(QStringLiteral("Le message a été transmis."), kTitle, Icon::Information);
    end(true);
}

void Sending::failed()
{
    m_ended = true;
    m_replyTimer->stop();
    // The connection is dropped at once, whatever is pending.
    m_socket->abort();
    switch (m_dialogue->failureKind()) {
    case SmtpDialogue::Failure::CredentialsRefused:
        // No end() here: passwordRefused() either ends the send or starts a new connection.
        passwordRefused();
        return;
    case SmtpDialogue::Failure::Uncertain:
        prompts::msgBox(m_dialogue->failure() + QStringLiteral("\r\n\r\n"
                                                               "Impossible de savoir si le message a été envoyé.\r\n"
                                                               "Il est cependant conseillé de réessayer.\r\n"
                                                               "Si le problème persiste, réessayez ultérieurement ou "
                                                               "contactez directement un responsable pour lui indiquer "
                                                               "ce problème."),
                        kTitle, Icon::Warning);
        break;
    case SmtpDialogue::Failure::Refused: {
        QString text = QStringLiteral("Merci de noter la ligne suivante et de la montrer à l'administrateur réseau:\r\n\r\n") +
                       m_dialogue->failure();
        // The dialogue's state number is added only when the server closed early.
        if (m_dialogue->earlyClosing())
            text += QStringLiteral("\r\n\r\nEtat du transfert = ") + QString::number(m_dialogue->state());
        prompts::msgBox(text + QStringLiteral("\r\n\r\n") + kNothingSent, QStringLiteral("Erreur de transmission"),
                        Icon::Error);
        break;
    }
    // These kinds share one message: the dialogue's failure text, then that nothing was sent.
    case SmtpDialogue::Failure::Interrupted:
    case SmtpDialogue::Failure::NotEncrypted:
    case SmtpDialogue::Failure::NoAuthentication:
    case SmtpDialogue::Failure::None:
        prompts::msgBox(m_dialogue->failure() + QStringLiteral("\r\n") + kNothingSent, kSendTitle, Icon::Error);
        break;
    }
    end(false);
}

// The server refused the user name or password: a stored password is taken out of the store,
// and the user is asked again; the send starts over with the new one.
void Sending::passwordRefused()
{
    // Only a password that came from the store is removed; a typed one was never kept.
    if (m_passwordStored)
        passwords::remove(QCoreApplication::instance(), passwordKey());
    prompts::msgBox(QStringLiteral("Le serveur a refusé l'identifiant ou le mot de passe : rien n'a été envoyé."),
                    kSendTitle, Icon::Warning);
    // An empty answer ends the send; otherwise the new password counts as not stored, so a success
    // keeps it.
    if (!askPassword()) {
        end(false);
        return;
    }
    // A new connection, once the refused one's event is over.
    QTimer::singleShot(0, this, &Sending::connectToServer);
}

// Reached by the cancel button and by the dialog's own Escape; once the send has ended there is
// nothing to cancel.
void Sending::reject()
{
    if (m_ended)
        return;
    // The question warns when the dialogue reports that the message already went out.
    const QString question = m_dialogue && m_dialogue->messageOut()
                                 ? QStringLiteral("Cependant, il se peut que le message soit déjà envoyé...")
                                 : QStringLiteral("Rien n'a encore été envoyé.");
    // The send may have ended while the question was open (a reply, the time limit).
    if (prompts::msgBox(QStringLiteral("Annuler l'envoi du message ?\r\n") + question, kTitle, Icon::Question,
                        Buttons::YesNo) != Answer::Yes ||
        m_ended)
        return;
    // Null while the password is still being read, before any connection exists.
    if (m_socket)
        m_socket->abort();
    end(false);
}

void Sending::end(bool sent)
{
    // Set here too, so ends that skip succeeded() and failed() still silence late events.
    m_ended = true;
    m_replyTimer->stop();
    // accept() or a rejection both emit finished, which makes the mail window close; with
    // WA_DeleteOnClose, done() also deletes this dialog.
    if (sent)
        QDialog::accept();
    else
        QDialog::done(QDialog::Rejected);
}

} // namespace followup
