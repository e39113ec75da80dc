#pragma once
// The AUDIT alcohol questionnaire (FrmInfo_AUDIT): the band and the grid of the ten questions
// with a column per answer score, printed as shown for the patient to fill in by hand.
#include <QMainWindow>

class OpenRecord;
class QTableWidget;

namespace prescriptions {

class AuditQuestionnaire : public QMainWindow {
    Q_OBJECT
public:
    explicit AuditQuestionnaire(OpenRecord& record);

    // Shows the sheet centred on the screen.
    void openSheet();
    // The printed page: the window's client area below its menu bar.
    QWidget* page() const { return m_page; }
    QTableWidget* grid() const { return m_grid; }
    void printSheet();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPage();
    void buildMenus();

    OpenRecord& m_record;
    QWidget* m_page = nullptr;
    QTableWidget* m_grid = nullptr;
};

} // namespace prescriptions
