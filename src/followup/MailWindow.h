#pragma once
// The mail window (frm_Mail): recipients, copy and reply addresses, subject, message and
// signature, the account settings, and the send through the sending window. Recipients,
// addresses and signature live in the application INI file; the server, port, user name, the
// encryption required (SMTP_CHIFFRE) and the time limit of each reply in seconds (SMTP_DELAI,
// 60 by default) in the settings store; the password in the desktop's secret store.
#include <QDialog>

class QAction;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace followup {

class Sending;

class MailWindow : public QDialog {
    Q_OBJECT
public:
    // Runs the loading steps (the account settings first when no server is known). The subject
    // box starts with the follow-up's subject of today; what it holds when sending is sent.
    MailWindow(const QString& appIniFile, QWidget* parent);

    void setMessage(const QString& message);
    // Shows the window modal over the program; the recipient saved last is selected.
    void open() override;

    QAction* command(const QString& name) const;
    // The sending window of the send in progress, or null.
    Sending* sending() const { return m_sending; }

    void send();
    void accountSettings();
    void addRecipient();
    void removeRecipient();
    void erase();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void load();
    void saveOnClose();
    void writeMessagerie(const QString& key, const QString& value);
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption, const QString& shortcut);

    QString m_appIni;
    QString m_doctor;
    QString m_password; // typed in the account settings, for this window's sends
    QListWidget* m_recipients = nullptr;
    QLineEdit* m_cc = nullptr;
    QLineEdit* m_replyTo = nullptr;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_content = nullptr;
    QPlainTextEdit* m_signature = nullptr;
    QMenu* m_destMenu = nullptr;
    Sending* m_sending = nullptr;
    bool m_closed = false;
};

} // namespace followup
