#pragma once
// The documents explorer (frm_DOCUMENTS): a folder tree starting at the patient folder, the
// files of the chosen folder filtered by type, and beside them the viewer of the chosen file
// (PDF pages, a picture, text and RTF); a video is handed to the desktop's player and a double
// click opens any file with the desktop's program.
#include <QMainWindow>
#include <memory>

class QBoxLayout;
class QLabel;
class QListWidget;
class QRadioButton;
class QScrollArea;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace documents {

class PdfViewer;

class DocumentsExplorer : public QMainWindow {
    Q_OBJECT
public:
    // `caption` empty gives "Explorateur". `closed` runs when the window closes.
    DocumentsExplorer(QWidget* owner, const QString& folder, const QString& caption, std::function<void()> closed);
    ~DocumentsExplorer() override;

    // The folder whose files are listed.
    QString currentFolder() const { return m_folder; }
    void showFolder(const QString& folder);
    // The list's pattern, then the list refreshed.
    void setPattern(const QString& pattern);
    // A click on a file of the list: its viewer, or none.
    void showFile(const QString& fileName);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTree(const QString& root);
    void refreshList();
    void hideViewers();
    QString loadIntoViewer(const QString& path);
    // The PDF pages, made on the first PDF file shown; nullptr with `error` set without the module.
    PdfViewer* pdfViewer(QString* error);

    QString m_folder;
    QString m_pattern = QStringLiteral("*");
    std::function<void()> m_closed;
    QTreeWidget* m_dir = nullptr;
    QListWidget* m_files = nullptr;
    QBoxLayout* m_viewers = nullptr;
    std::unique_ptr<PdfViewer> m_pdf;
    QScrollArea* m_pictureArea = nullptr;
    QLabel* m_picture = nullptr;
    QTextEdit* m_text = nullptr;
    QLabel* m_video = nullptr;
    QString m_videoPath;
};

} // namespace documents
