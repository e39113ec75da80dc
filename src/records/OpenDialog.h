#pragma once
// The open dialog Dialog_OPEN: a search box over the work folder's record files.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

class OpenDialog : public QDialog {
    Q_OBJECT
public:
    OpenDialog(const QString& workFolder, QWidget* parent = nullptr);

    // Empties the search text and shows the dialog (not modal), listing the folder afresh.
    void showFresh();
    QString selectedName() const;

signals:
    void openRequested(const QString& path);
    void newRequested();
    void exploreRequested();
    // "Ne plus afficher au démarrage": reopen the last record at start-up instead.
    void noDisplayRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void applySearch();
    void selectionChanged();
    void openSelected();
    void editSelected();
    void deleteSelected();

    QString m_workFolder;
    QStringList m_all;
    QLineEdit* m_mask;
    QListWidget* m_list;
    QLabel* m_name;
    QPushButton* m_ok;
    QPushButton* m_edit;
    QMenu* m_popup;
};
