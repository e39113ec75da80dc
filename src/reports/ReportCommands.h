#pragma once
// The report commands of the main window: the text report on the clipboard, the two HTML
// sheets, the HPRIM export, screen printing and the page set-up.
#include <QByteArray>
#include <QObject>
#include <QString>

class OpenRecord;
class RecordCommands;
struct PregnancySnapshot;
using ReportSnapshot = PregnancySnapshot;

class ReportCommands : public QObject {
    Q_OBJECT
public:
    // `records` gives the patient folder to the HTML sheets when the record has none yet.
    ReportCommands(OpenRecord& form, RecordCommands* records);

    // mnuClipCOPY (Ctrl+C), toolbar "Copier".
    void copyToClipboard();
    // mnuHTML and mnuHTML_TRIPLO (F6): the sheet written into the patient folder and opened.
    void htmlBeforeTripleTest();
    void htmlAfterTripleTest();
    // mnuExpHPRIM (F8): the .HPM file chosen in the save dialog, opened in the text editor.
    void exportHprim();
    // mnuPrintFORM (F5), toolbar "Imprimer": the window's image, black on white, on one page.
    void printForm();
    // mnu_Print_Config: the page set-up of the printer used by the next prints.
    void printSetup();

private:
    using SheetBuilder = QByteArray (*)(const ReportSnapshot&);
    using NameBuilder = QString (*)(const QString&);

    void connectCommands();
    void writeHtmlSheet(SheetBuilder sheet, NameBuilder fileName);
    // The record name, asked for when the record has none (`proposed` in the input box);
    // empty when the user gave none.
    QString requireRecordName(const QString& proposed);
    // True when the file may be written: it does not exist, or the user agreed to replace it.
    bool mayReplace(const QString& path, const QString& recordName);
    // Writes the file; a failure is reported with the path and the reason. True on success.
    bool writeReport(const QString& path, const QByteArray& bytes);

    OpenRecord& m_form;
    RecordCommands* m_records;
};
