#pragma once
// The informed consent for the triple test (FrmInfo_TRIPLO): a fixed sheet of 15750 twips laid
// out in twips at the screen's resolution, filled from ConsentTexts when it opens, printed as
// shown. Its parameters are saved into the open record's own file, and its closing writes the
// medical record's flags there.
#include "prescriptions/ConsentTexts.h"

#include "model/PregnancyRecord.h"

#include <QMainWindow>

class OpenRecord;
class QLabel;
class QMenu;

namespace prescriptions {

class SheetNavigation;

class ConsentSheet : public QMainWindow {
    Q_OBJECT
public:
    ConsentSheet(OpenRecord& record, SheetNavigation& nav);

    // The opening sequence, then the window at the top of the screen.
    void openSheet();
    // The printed page: the window's client area below its menu bar.
    QWidget* page() const { return m_page; }
    // The options as they stand.
    ConsentParameters parameters() const;

    // Commands of the menus.
    bool save();
    void printSheet();
    void editPrescriberName();
    void editPrescriberAddress();
    void editStartOfPregnancy();

signals:
    // The window was closed: it is discarded.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    void buildMenus();
    void showParameters(const ConsentParameters& p);
    void setLabel(const char* name, const QString& text);
    // The answers as the record keeps them; those changed here go into the open record.
    QList<api_Profiles::IniValue> recordValues() const;
    void putIntoRecord();
    void raiseSheet();

    OpenRecord& m_record;
    SheetNavigation& m_nav;
    QWidget* m_page = nullptr;
    QMenu* m_fieldsMenu = nullptr;
    // The record's file when the sheet opened (empty for a record not yet saved): the sheet
    // writes only while that file is still the open record's file (or, when it had none, into
    // the file the record was first saved to), never into another patient's file.
    model::EditedValues m_edits;
    // The options show the file's parameters (read at the opening) or were saved: only then
    // does the closing write the medical record's flags.
    bool m_parametersKnown = false;
};

} // namespace prescriptions
