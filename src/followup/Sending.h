#pragma once
// The sending window: builds the e-mail, shows it, then runs the SMTP dialogue over a socket
// driven by its signals on this thread (no blocking wait). Each reply of the server is awaited
// for a time limit at most; the user may cancel before. The certificate of a TLS connection is
// checked against the system's authorities.
#include "followup/MailMessage.h"
#include "followup/MailModule.h"
#include "followup/SmtpDialogue.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTimer;

namespace followup {

struct MailAccount {
    QString host;
    quint16 port = 25;
    QString user;          // empty: no AUTH
    QString password;      // typed in the mail window and not yet accepted; empty: the stored one
    bool requireTls = false;
    int replySeconds = 60; // the time limit of each reply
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
    // The message as shown to the user (its body 8-bit).
    QByteArray message() const { return m_message; }

    void reject() override; // Escape and the window's close button: the cancel question

private:
    void connectToServer();
    void onReadyRead();
    void onError();
    void onNoReply();
    void apply(const SmtpDialogue::Step& step);
    void succeeded();
    void failed();
    void passwordRefused();
    bool askPassword();
    QString passwordKey() const;
    void end(bool sent);

    MailInput m_mail;
    MailAccount m_account;
    QString m_localHost;
    QByteArray m_message;
    QString m_password;
    bool m_passwordStored = false; // m_password came from the secret store
    std::unique_ptr<SmtpDialogue> m_dialogue;
    std::unique_ptr<MailConnection> m_socket;
    QTimer* m_replyTimer = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_ended = false;
};

} // namespace followup
