#include "followup/Sending.h"

#include "core/Windows1252.h"
#include "followup/PasswordStore.h"
#include "platform/Prompts.h"

#include <QPushButton>
#include <QVBoxLayout>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

namespace followup {

namespace {

const QString kTitle = QStringLiteral("Velmarine 4 / Corvane 2009");

} // namespace

Sending::Sending(const MailInput& mail, const MailAccount& account, const QString& localHost, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_mail(mail)
    , m_account(account)
    , m_localHost(localHost)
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
    connect(m_cancel, &QPushButton::clicked, this, &Sending::reject);
}

Sending::~Sending() = default;

void Sending::start()
{
    show();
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
    prompts::msgBox(windows1252::decode(m_message), windowTitle(), Icon::None, Buttons::Ok);
    if (m_account.user.isEmpty()) {
        connectToServer({});
        return;
    }
    passwords::read(this, passwords::accountKey(m_account.host, m_account.user), [this](const QString& stored) {
        QString password = stored;
        if (password.isEmpty())
            password = prompts::service().secret(
                QStringLiteral("Mot de passe du compte \"%1\" sur %2 :").arg(m_account.user, m_account.host),
                QStringLiteral("MOT DE PASSE DE LA MESSAGERIE"));
        if (password.isEmpty()) {
            end(false);
            return;
        }
        connectToServer(password);
    });
}

void Sending::connectToServer(const QString& password)
{
    SmtpEnvelope env;
    env.localHost = m_localHost;
    env.from = m_mail.from;
    env.recipients.append(m_mail.to);
    // The account settings tell the user that the copy address receives every message.
    if (!m_mail.cc.trimmed().isEmpty() && m_mail.cc.trimmed() != m_mail.to)
        env.recipients.append(m_mail.cc.trimmed());
    env.message = m_message;
    env.user = m_account.user;
    env.password = password;
    QString error;
    MailModule* module = mailModule(&error);
    if (!module) {
        prompts::msgBox(error + QStringLiteral("\r\nLe message n'est pas envoyé."), QStringLiteral("Envoi de la fiche"),
                        Icon::Error);
        end(false);
        return;
    }
    env.tlsAvailable = module->supportsTls();
    m_dialogue = std::make_unique<SmtpDialogue>(env);

    MailConnection::Events events;
    events.connected = [this] { m_dialogue->connected(); };
    events.readyRead = [this] { onReadyRead(); };
    events.encrypted = [this] { apply(m_dialogue->tlsStarted()); };
    events.error = [this] { onError(); };
    m_socket = module->makeConnection(std::move(events));
    m_dialogue->connectionRequested();
    m_socket->connectToHost(m_account.host, m_account.port);
}

void Sending::onReadyRead()
{
    // During the TLS handshake the socket holds no plain data for us.
    if (m_ended || !m_dialogue)
        return;
    apply(m_dialogue->received(m_socket->readAll()));
}

void Sending::apply(const SmtpDialogue::Step& step)
{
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
        break;
    }
}

void Sending::onError()
{
    if (m_ended)
        return;
    // The socket's own description; the window then waits for the user to cancel.
    prompts::msgBox(m_socket->errorString(), QStringLiteral("Envoi de la fiche"), Icon::Error);
}

void Sending::succeeded()
{
    m_ended = true;
    m_socket->disconnectFromHost();
    prompts::msgBox(QStringLiteral("Le message a été transmis."), kTitle, Icon::Information);
    end(true);
}

void Sending::failed()
{
    m_ended = true;
    m_socket->abort();
    QString text = QStringLiteral("Merci de noter la ligne suivante et de la montrer à l'administrateur réseau:\r\n\r\n") +
                   m_dialogue->failure();
    if (m_dialogue->earlyClosing())
        text += QStringLiteral("\r\n\r\nEtat du transfert = ") + QString::number(m_dialogue->state());
    prompts::msgBox(text, QStringLiteral("Erreur de transmission"), Icon::Error);
    prompts::msgBox(QStringLiteral("L'application va devoir se fermer.\r\n"
                                   "Impossible de savoir si le message a été envoyé.\r\n"
                                   "Il est cependant conseillé de réessayer.\r\n"
                                   "Si le problème persiste, réessayez ultérieurement ou contactez directement un "
                                   "responsable pour lui indiquer ce problème."),
                    kTitle, Icon::Warning);
    end(false);
}

void Sending::reject()
{
    if (m_ended)
        return;
    if (prompts::msgBox(QStringLiteral("Annuler l'envoi du message ?\r\nCependant, il se peut que le message soit déjà "
                                       "envoyé..."),
                        kTitle, Icon::Question, Buttons::YesNo) != Answer::Yes)
        return;
    if (m_socket)
        m_socket->abort();
    end(false);
}

void Sending::end(bool sent)
{
    m_ended = true;
    if (sent)
        QDialog::accept();
    else
        QDialog::done(QDialog::Rejected);
}

} // namespace followup
