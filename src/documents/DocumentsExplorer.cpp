/*
 * Builds the explorer window: filter options, a folder tree and a file list on the left, and a
 * column of viewers on the right. Choosing a tree item sets m_folder and choosing an option sets
 * m_pattern; both then go through refreshList, which rebuilds the list from those two values. A
 * click on a listed file goes through showFile to loadIntoViewer, which picks a viewer with
 * viewerFor and returns an error text instead of throwing. The PDF viewer is made only for the
 * first PDF shown and is added to the same column. Closing runs the caller's callback before the
 * window deletes itself.
 */
#include "documents/DocumentsExplorer.h"

#include "core/OptionGroups.h"
#include "core/Windows1252.h"
#include "documents/ExplorerRules.h"
#include "documents/PdfViewer.h"
#include "platform/Desktop.h"
#include "platform/FileChecks.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/RtfReader.h"
#include "platform/WindowPlacement.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStringDecoder>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace documents {

namespace {

// How deep the folder tree goes below the patient folder.
constexpr int kTreeDepth = 4;

// Adds each subfolder of `folder` as a child item, sorted by name without regard to case, with its
// full path in Qt::UserRole, then recurses with one less depth. Called with kTreeDepth 4, this
// adds four levels below the root and nothing deeper.
void addSubfolders(QTreeWidgetItem* item, const QString& folder, int depth)
{
    // This stop bounds the recursion, even when a folder leads back to one of its parents.
    if (depth <= 0)
        return;
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        auto* child = new QTreeWidgetItem(item, {name});
        const QString path = paths::join(folder, name);
        child->setData(0, Qt::UserRole, path);
        addSubfolders(child, path, depth - 1);
    }
}

// Text files of the patient folder are Windows-1252 (pasted documents) or UTF-8.
QString decodeText(const QByteArray& bytes)
{
    // Any byte sequence that is not valid UTF-8 sets the decoder's error flag, and the whole file
    // is then decoded again as Windows-1252. Plain ASCII gives the same text either way.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? windows1252::decode(bytes) : text;
}

} // namespace

// WA_DeleteOnClose makes the window delete itself once it is closed, so the `closed` callback is
// the caller's last moment to drop its pointer to the window.
DocumentsExplorer::DocumentsExplorer(QWidget* owner, const QString& folder, const QString& caption, std::function<void()> closed)
    : QMainWindow(owner, Qt::Window)
    , m_closed(std::move(closed))
{
    setObjectName(QStringLiteral("frm_DOCUMENTS"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Explorateur") : caption);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->menuAction()->setObjectName(QStringLiteral("mnu_FILE"));
    QAction* close = file->addAction(QStringLiteral("&Fermer"));
    close->setObjectName(QStringLiteral("mnuCLOSE"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    auto* left = new QVBoxLayout;
    auto* filters = new QHBoxLayout;
    // The group is exclusive, so checking one option unchecks the option that was checked before.
    auto* group = new QButtonGroup(this);
    // Left to right: "Tous", "Doc", "Pdf", "Jpg", with the indexes of their control array.
    const QList<std::pair<int, QString>> options{
        {3, QStringLiteral("Tous")}, {0, QStringLiteral("Doc")}, {1, QStringLiteral("Pdf")}, {2, QStringLiteral("Jpg")}};
    // The object names keep the control array's indexes out of order: "Tous" is Option1(3) and
    // "Doc" is Option1(0). Each lambda captures the option's caption, so "Pdf" becomes "*.Pdf"
    // through filterPattern.
    for (const auto& [index, text] : options) {
        auto* option = new QRadioButton(text, central);
        option->setObjectName(QStringLiteral("Option1(%1)").arg(index));
        group->addButton(option);
        filters->addWidget(option);
        connect(option, &QRadioButton::toggled, this, [this, text](bool on) {
            // toggled also fires for the option being unchecked; only the newly checked option
            // sets the pattern, so a change refreshes the list once.
            if (on)
                setPattern(filterPattern(text));
        });
    }
    left->addLayout(filters);
    m_dir = new QTreeWidget(central);
    m_dir->setObjectName(QStringLiteral("Dir1"));
    m_dir->setHeaderHidden(true);
    left->addWidget(m_dir, 1);
    m_files = new QListWidget(central);
    m_files->setObjectName(QStringLiteral("File1"));
    left->addWidget(m_files, 2);
    columns->addLayout(left, 1);

    // The viewers share one area right of the lists.
    auto* viewers = new QVBoxLayout;
    // Kept so that pdfViewer can later add the PDF pages to this same column.
    m_viewers = viewers;
    m_pictureArea = new QScrollArea(central);
    m_picture = new QLabel(m_pictureArea);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_pictureArea->setWidget(m_picture);
    m_text = new QTextEdit(central);
    m_text->setObjectName(QStringLiteral("RichTextBox1"));
    m_text->setReadOnly(true);
    m_video = new QLabel(QStringLiteral("La vidéo est ouverte dans le lecteur du bureau"), central);
    m_video->setObjectName(QStringLiteral("Animation1"));
    m_video->setToolTip(QStringLiteral("Cliquez pour Arrêter/Recommencer"));
    m_video->setAlignment(Qt::AlignCenter);
    // The filter catches clicks on the video frame so the clip can be started again; see
    // eventFilter.
    m_video->installEventFilter(this);
    for (QWidget* v : {static_cast<QWidget*>(m_pictureArea), static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_video)})
        viewers->addWidget(v, 1);
    columns->addLayout(viewers, 3);
    setCentralWidget(central);
    // Nothing is shown on the right until a file is clicked.
    hideViewers();

    // Clearing the tree can report a null current item; the check skips that case.
    connect(m_dir, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            showFolder(item->data(0, Qt::UserRole).toString());
    });
    // A single click shows the file here. A double click hands its full path to the desktop, which
    // opens it with the program it associates with the file.
    connect(m_files, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { showFile(item->text()); });
    connect(m_files, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { desktop::shellOpen(paths::join(m_folder, item->text())); });

    // "Doc" is the option shown chosen, yet the list starts with every file.
    if (auto* doc = findChild<QRadioButton*>(QStringLiteral("Option1(0)"))) {
        // The blocker keeps toggled from firing, so m_pattern keeps its initial "*" while "Doc"
        // shows as checked.
        const QSignalBlocker quiet(doc);
        doc->setChecked(true);
    }
    // Runs after the options are set up, so the first list uses the "*" pattern.
    buildTree(folder);

    optiongroups::install(this);
    // Escape closes the explorer, as "Fermer" does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    // The whole height of the screen's available area, title bar included, three quarters of
    // its width, centred on the owner.
    const QRect area = windowplacement::availableArea(this, owner);
    // When no available area is found, the rect is invalid and the window keeps its default
    // geometry.
    if (area.isValid()) {
        // For example, an area of 1920×1040 gives a frame of 1440×1040.
        QRect frame(0, 0, area.width() * 3 / 4, area.height());
        // The frame is centred on the owner's top-level window while that window is visible, and
        // on the area's centre otherwise.
        const QWidget* over = owner && owner->isVisible() ? owner->window() : nullptr;
        frame.moveCenter(over ? over->frameGeometry().center() : area.center());
        windowplacement::setFrameGeometry(this, frame, area);
    }
}

// The root item shows the full path as its text and holds the same path as data, as the children
// do, so the currentItemChanged handler treats it like any other folder.
void DocumentsExplorer::buildTree(const QString& root)
{
    m_dir->clear();
    auto* top = new QTreeWidgetItem(m_dir, {root});
    top->setData(0, Qt::UserRole, root);
    addSubfolders(top, root, kTreeDepth);
    m_dir->expandItem(top);
    m_dir->setCurrentItem(top);
    showFolder(root);
}

void DocumentsExplorer::showFolder(const QString& folder)
{
    m_folder = folder;
    refreshList();
}

void DocumentsExplorer::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    refreshList();
}

// showFolder and setPattern each change one input and then share this rebuild. Clearing the list
// also drops its current item.
void DocumentsExplorer::refreshList()
{
    m_files->clear();
    m_files->addItems(paths::listFiles(m_folder, m_pattern));
}

// The destructor is defined here because destroying the std::unique_ptr<PdfViewer> needs the
// complete type, which PdfViewer.h provides.
DocumentsExplorer::~DocumentsExplorer() = default;

// Later calls return the same viewer. When the module cannot be had, nothing is cached and the
// error comes from pdfViewerModule, so the next PDF tries again. The pages widget starts hidden
// and goes last in the viewer column.
PdfViewer* DocumentsExplorer::pdfViewer(QString* error)
{
    if (m_pdf)
        return m_pdf.get();
    PdfViewerModule* module = pdfViewerModule(error);
    if (!module)
        return nullptr;
    m_pdf = module->makeViewer(centralWidget());
    QWidget* pages = m_pdf->widget();
    pages->setObjectName(QStringLiteral("AcroPDF1"));
    pages->hide();
    m_viewers->addWidget(pages, 1);
    return m_pdf.get();
}

// m_pdf is checked because the PDF viewer may not exist yet.
void DocumentsExplorer::hideViewers()
{
    if (m_pdf)
        m_pdf->widget()->hide();
    m_pictureArea->hide();
    m_text->hide();
    m_video->hide();
}

void DocumentsExplorer::showFile(const QString& fileName)
{
    // Hides the previous file's viewer before the new file is loaded.
    hideViewers();
    const QString error = loadIntoViewer(paths::join(m_folder, fileName));
    if (!error.isEmpty()) {
        // No viewer stays visible while the error box is up.
        hideViewers();
        prompts::msgBox(error, QStringLiteral("DOCUMENTS FILE1 CLIC"), prompts::Icon::Error);
    }
}

// Returns an empty string on success, and also for a file with no viewer: such a file stays in the
// list, and a double click can still open it. For example, "scan.Jpg" ends in ".JPG" and goes to
// the picture viewer.
QString DocumentsExplorer::loadIntoViewer(const QString& path)
{
    switch (viewerFor(path)) {
    case Viewer::None:
        return {};
    case Viewer::Pdf: {
        QString error;
        PdfViewer* pages = pdfViewer(&error);
        if (!pages)
            return error;
        // When loading fails, the pages widget stays hidden.
        if (!pages->load(path))
            return QStringLiteral("Document PDF illisible : %1").arg(path);
        pages->widget()->show();
        return {};
    }
    case Viewer::Picture: {
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.isNull())
            return QStringLiteral("Image illisible : %1 (%2)").arg(path, reader.errorString());
        m_picture->setPixmap(QPixmap::fromImage(image));
        // The label takes the pixmap's own size, so the scroll area scrolls a large picture at
        // full size instead of shrinking it.
        m_picture->adjustSize();
        m_pictureArea->show();
        return {};
    }
    case Viewer::Video:
        // The desktop's player shows the clip; a click on the frame starts it again.
        m_videoPath = path;
        m_video->show();
        desktop::service().openDocument(path);
        return {};
    case Viewer::Text: {
        QString error;
        // When the file cannot be read, the call returns nothing and fills `error`, which goes
        // back to showFile.
        const auto bytes = filechecks::readRegularFile(path, &error);
        if (!bytes)
            return error;
        // A ".rtf" name, in any case, is read as RTF into the text document; a ".txt" file goes
        // through decodeText.
        if (path.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive)) {
            rtf::read(*bytes, m_text->document());
        } else {
            m_text->setPlainText(decodeText(*bytes));
        }
        m_text->show();
        return {};
    }
    }
    // Reached by no enum value; this return keeps every path of the function returning a value.
    return {};
}

bool DocumentsExplorer::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse button released on the video frame hands the remembered clip to the desktop again.
    // Returning true stops the event there.
    if (watched == m_video && event->type() == QEvent::MouseButtonRelease && !m_videoPath.isEmpty()) {
        desktop::service().openDocument(m_videoPath);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Selects the first row whenever the list has files but no current item. setCurrentRow emits no
// itemClicked, so no viewer opens from this.
void DocumentsExplorer::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_files->count() > 0 && !m_files->currentItem())
        m_files->setCurrentRow(0);
}

void DocumentsExplorer::closeEvent(QCloseEvent* event)
{
    // The callback runs before the base handler accepts the close and the window's deletion
    // follows.
    if (m_closed)
        m_closed();
    QMainWindow::closeEvent(event);
}

} // namespace documents
