#pragma once
// The gestational calendar window: a fixed sheet of 11700 × 15750 twips, printed as shown.
// It displays a CalendarSheet and answers its grid's clicks, its menus and Escape; the opening
// sequence and the leave section belong to CalendarCommands.
#include "calendar/CalendarSheet.h"

#include <QMainWindow>

class OpenRecord;
class QLabel;
class QTableWidget;

namespace calendar {

class Frm_CAL : public QMainWindow {
    Q_OBJECT
public:
    explicit Frm_CAL(OpenRecord& record);

    // Puts the sheet's values into the controls.
    void display(const CalendarSheet& sheet);
    const CalendarSheet& sheet() const { return m_sheet; }
    // The printed page: the window's client area below its menu bar.
    QWidget* page() const { return m_page; }
    // Hidden by a print, not closed: opening it again shows the same contents.
    bool hiddenAfterPrint() const { return m_hiddenAfterPrint; }
    void showAgain();

    // The question with the printer's name, the page at its natural size, then the main
    // window instead of this one.
    void printSheet();

signals:
    // The window was closed: it is discarded and is no longer the open calendar.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPage();
    void buildMenus();
    void cellDoubleClicked(int row, int col);

    OpenRecord& m_record;
    CalendarSheet m_sheet;
    QWidget* m_page = nullptr;
    QTableWidget* m_grid1 = nullptr;
    QTableWidget* m_grid2 = nullptr;
    QLabel* m_titleLabel = nullptr;
    bool m_hiddenAfterPrint = false;
};

} // namespace calendar
