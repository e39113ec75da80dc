#pragma once
// frm_MODELES "Gestion des Modèles de courrier": the templates of the templates folder by
// category, one of them in the text pane for editing, macro insertions, file commands (new,
// save, rename, delete, import by dropping), the preview filled for the open patient, the
// header template new templates start from, and the Clinora conversion.
//
// The save commands write the template only while the text pane holds it: after a preview the
// pane holds one patient's letter, and saving it would replace the template's macros by that
// patient's values, so the save is refused with a message until the template is reloaded.
#include "letters/Courrier.h"

#include <QMainWindow>

class OpenRecord;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QTextEdit;

namespace letters {

class TemplateWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TemplateWindow(OpenRecord& record);

    // The opening sequence: the macro values, the list, the header template, the first entry.
    void openWindow();
    void setMask(const QString& text);

    QListWidget* templateList() const { return m_list; }
    QTextEdit* textPane() const { return m_text; }
    QTextEdit* previewPane() const { return m_preview; }
    QString currentTemplate() const { return m_current; }
    // True while the text pane holds the template (not a filled preview).
    // The text pane holds the template (not a patient's filled letter), whatever is shown.
    bool holdsTemplate() const { return !m_previewShown && !m_textFilled; }
    // Shows the template file's RTF source as text, to be edited and saved as it stands.
    void showSource();

    // The commands, also reached through the menus and buttons.
    bool save();
    void newTemplate();
    void renameTemplate();
    void deleteTemplate();
    void preview();
    void plainView();
    void convertClinora();
    void designateHeader();
    void importFiles(const QStringList& paths);

    std::function<void(const QString& filter)> editLetter; // "Editer &Courrier"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildMenus();
    void refreshList();
    void selectRow(int row);
    void chooseTemplate();
    void insert(const struct Insertion& insertion);
    void showPreview(bool shown);

    OpenRecord& m_record;
    Courrier m_courrier;
    QString m_pattern = QStringLiteral("*.rtf");
    QString m_current;
    QString m_header;
    bool m_modified = false;
    bool m_previewShown = false;
    bool m_textFilled = false; // the text pane holds the filled letter since the last preview
    // The text pane holds the template's RTF source as text ("Décodage Plain text").
    bool m_sourceShown = false;
    QTabBar* m_tabs = nullptr;
    QLineEdit* m_mask = nullptr;
    QListWidget* m_list = nullptr;
    QTextEdit* m_headerPane = nullptr;
    QTextEdit* m_text = nullptr;
    QTextEdit* m_preview = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_visu = nullptr;
};

} // namespace letters
