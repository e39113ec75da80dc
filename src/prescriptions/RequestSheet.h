#pragma once
// The frame every request sheet shares: the letterhead, the place-and-date line, the patient
// line, the request lines with their pick list and print labels, the opening sequence, the
// closing save, and printing with the editing aids hidden. A sheet names its section, list
// file and texts in a SheetSpec and adds its own body and menus.
#include "model/PregnancyRecord.h"
#include "prescriptions/HeaderBlock.h"
#include "prescriptions/SheetNavigation.h"
#include "prescriptions/SheetTexts.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QMap>

class OpenRecord;
struct PregnancySnapshot;
class QComboBox;
class QMenu;

namespace prescriptions {

struct SheetSpec {
    QString objectName;        // "FrmBio_Triplo"
    QString title;             // the caption
    QString section;           // "ORDO_TRIPLO": the request section of the record file
    QString pickList;          // "liste_ordo_triplo.txt"; empty for a sheet without request lines
    QString unloadError;       // "Erreur frmBio_TRIPLO Unload"
    CommaStyle comma = CommaStyle::Plain;
    bool askForEmptyHeader = true;
    bool rhesusLine = false;   // the third request line is pre-filled for a rhesus-negative patient
    bool fixedSize = true;
};

// Page size in twips: one printed page.
inline constexpr int kPageWidth = 11000;
inline constexpr int kPageHeight = 15750;
// The right margin of the page's contents.
inline constexpr int kContentLeft = 480;
inline constexpr int kContentWidth = 10050;

class RequestSheet : public QMainWindow {
    Q_OBJECT
public:
    RequestSheet(OpenRecord& record, SheetNavigation& nav, SheetSpec spec);

    // The opening sequence; shows the window when it is not shown yet (F5 runs it again).
    void openSheet();
    // The printing question, with the request lists and the boxes hidden while printing.
    void print();
    void printSetUp();
    // The place, then the date; the confirmed date becomes the request's DATE.
    void changePlace();

    // The printed client area below the menu bar.
    QWidget* page() const { return m_page; }
    const SheetSpec& spec() const { return m_spec; }

signals:
    void closed();

protected:
    // The sheet's own texts at each opening, after the patient line.
    virtual void fillBody(const PregnancySnapshot&) {}

    void closeEvent(QCloseEvent* event) override;

    // Builders for the sheets.
    QLabel* addPatientLine(int top);
    void addRule(int top, int thickness);
    // `Sero(index)` with its print label `lbl_sero(index)` behind it; indexes 0 to 2 are the
    // request lines saved in the section and filled from the pick list.
    QComboBox* addRequestLine(int index, int left, int top, int width);
    // A boxed label whose box is removed while printing.
    void addPrintedBox(QLabel* label);
    // The header lines' double click, the place line's click and the keys every sheet shares.
    void enablePlaceClick();
    // Documents dropped onto the window are filed with `prefix`.
    void acceptDocuments(const QString& prefix);

    // Writes key=value into the request section of the record's own file (nothing when the
    // record has no file); false when the file could not be written.
    bool writeRequest(const QList<QPair<QString, QString>>& values);
    QString requestValue(const QString& key) const;
    // The request lines as the record keeps them; those changed go into the open record.
    QList<api_Profiles::IniValue> requestLineValues() const;
    void putLinesIntoRecord();

    // The date of the place line: the one confirmed with the place, else the day of printing.
    QString signingDate() const;

    OpenRecord& record() { return m_record; }
    SheetNavigation& nav() { return m_nav; }
    const HeaderBlock& headerBlock() const { return m_block; }
    QComboBox* requestList(int index) const { return m_lists.value(index); }

private:
    void fillRequestLines();
    // The place line: the stored place, then the signing date.
    void showPlaceLine();
    bool saveRequestLines();
    void setAidsHidden(bool hidden);

    OpenRecord& m_record;
    SheetNavigation& m_nav;
    SheetSpec m_spec;
    QWidget* m_page = nullptr;
    HeaderBlock m_block;
    QLabel* m_patient = nullptr;
    QMap<int, QComboBox*> m_lists;
    QMap<int, QLabel*> m_printLabels;
    QList<QLabel*> m_boxes;
    bool m_opened = false; // the lines hold the record's values only once the sheet opened
    quint64 m_generation = 0; // the record the sheet was opened for
    QString m_chosenDate;     // the date chosen with the place; empty: the day of printing
    model::EditedValues m_lineEdits;
};

} // namespace prescriptions
