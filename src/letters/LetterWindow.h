#pragma once
// Frm_COURRIER: a letter for the open patient. A template chosen in the list is loaded and
// filled by the letter engine; "&Imprimer" saves the letter into the patient folder under the
// template's name and the day, and hands it to the desktop's rich-text editor; the patient's
// saved letters are listed and reopened as they are.
#include "letters/Courrier.h"

#include <QMainWindow>

class OpenRecord;
class QLineEdit;
class QListWidget;
class QTabBar;
class QTextEdit;
class QGroupBox;

namespace letters {

class LetterWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit LetterWindow(OpenRecord& record);

    // The opening sequence: the macro values, the first template filled, the saved letters.
    void openForPatient();
    // Sets the template list's pattern ("BIO*") and/or the filter box, then selects the first
    // template (which fills it) when there is one.
    void applyFilter(const QString& pattern, const QString& mask);

    QTextEdit* letterPane() const { return m_text; }
    QListWidget* templateList() const { return m_templates; }
    QListWidget* savedLetterList() const { return m_saved; }
    QLineEdit* maskBox() const { return m_mask; }
    // The folder saved letters go to: the patient folder, or the data folder before the first save.
    QString letterFolder() const;

    // Saves the pane under the saved-letter name and opens it; the path written, empty on failure.
    QString print();

    // Called by "Gérer les Modèles" with the template's name for the template window's filter.
    std::function<void(const QString& filter, bool modal)> manageTemplates;
    std::function<void()> openDossier;
    std::function<void()> openCalendar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void refreshTemplates();
    void refreshSaved();
    void selectFirstTemplate();
    void chooseTemplate();
    void chooseSaved();

    OpenRecord& m_record;
    Courrier m_courrier;
    QString m_pattern = QStringLiteral("*.rtf");
    QString m_savedPattern = QStringLiteral("*.rtf");
    QTabBar* m_tabs = nullptr;
    QLineEdit* m_mask = nullptr;
    QListWidget* m_templates = nullptr;
    QGroupBox* m_letterFrame = nullptr;
    QTextEdit* m_text = nullptr;
    QLineEdit* m_mask2 = nullptr;
    QListWidget* m_saved = nullptr;
};

} // namespace letters
