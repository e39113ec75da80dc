#pragma once
// The sending window: builds the e-mail, shows it, then runs the SMTP dialogue over a socket
// driven by its signals on this thread (no blocking wait, no time-out: the user cancels).
// The certificate of a TLS connection is checked against the system's authorities.
#include "followup/MailMessage.h"
#include "followup/MailModule.h"
#include "followup/SmtpDialogue.h"

#include <QDialog>
#include <memory>

class QPushButton;

namespace followup {

struct MailAccount {
    QString host;
    quint16 port = 25;
    QString user;     // empty: no AUTH
};

class Sending : public QDialog {
    Q_OBJECT
public:
    Sending(const MailInput& mail, const MailAccount& account, const QString& localHost, QWidget* parent);
    ~Sending() override;

    // Checks the addresses, shows the message, gets the password when the account has a user
    // name, then connects. The window ends with accept() once the message was transmitted,
    // reject() otherwise (refused address, error, cancel).
    void start();
    int state() const { return m_dialogue ? m_dialogue->state() : 0; }
    QByteArray message() const { return m_message; }

    void reject() override; // Escape and the window's close button: the cancel question

private:
    void connectToServer(const QString& password);
    void onReadyRead();
    void onError();
    void apply(const SmtpDialogue::Step& step);
    void succeeded();
    void failed();
    void end(bool sent);

    MailInput m_mail;
    MailAccount m_account;
    QString m_localHost;
    QByteArray m_message;
    std::unique_ptr<SmtpDialogue> m_dialogue;
    std::unique_ptr<MailConnection> m_socket;
    QPushButton* m_cancel = nullptr;
    bool m_ended = false;
};

} // namespace followup
