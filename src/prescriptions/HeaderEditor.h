#pragma once
// The header editor `Frm_ENTETE` ("Entête Ordonnances"): the eight boxed lines of ENTETE.INI,
// each edited by a click (its text, then its font), the place-and-date line and the help panel.
// Every validated change is written at once; the sheets read the file again when they open or
// on F5.
#include "prescriptions/HeaderBlock.h"

#include <QMainWindow>

class OpenRecord;

namespace prescriptions {

class HeaderEditor : public QMainWindow {
    Q_OBJECT
public:
    explicit HeaderEditor(OpenRecord& record);

    // Reads the header file and shows the window, modal (to the whole program) or not.
    void open(bool modal);
    // The click on line `line`: its text through an input box, then its font.
    void editLine(int line);
    // The click on the place-and-date line: the place, then the date.
    void changePlace();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildPage();
    void reload();

    OpenRecord& m_record;
    HeaderBlock m_block;
    Header m_header;
};

} // namespace prescriptions
