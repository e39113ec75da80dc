/*
 * Runs the letter window: a column to choose a template, the letter pane, and the patient's saved
 * letters. Choosing a template reads its RTF into the pane, and m_courrier fills it with
 * Remplir_MODELE. Choosing a saved letter loads it as it is. print writes the pane back as RTF,
 * adds the template's page settings and its filled headers, saves the result under a new name in
 * letterFolder(), and opens it on the desktop. The lists are refilled with their signals blocked,
 * so filling a list never loads a file; each caller then selects a row itself. openForPatient
 * calls Lire_CHAMPS before the first template is filled.
 */
#include "letters/LetterWindow.h"

#include "core/PastedDocument.h"

#include "core/MenuCommands.h"
#include "core/OpenRecord.h"
#include "letters/LetterNaming.h"
#include "letters/LetterPage.h"
#include "letters/MacroFill.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/FileChecks.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/WholeFile.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace letters {

namespace {

// The list is cleared first, so an empty folder leaves an empty list rather than the previous
// folder's names.
void fillList(QListWidget* list, const QString& folder, const QString& pattern)
{
    list->clear();
    if (!folder.isEmpty())
        list->addItems(paths::listFiles(folder, pattern));
}

// Loads an RTF file into the pane; false, with the reason shown, when it cannot be read.
bool loadInto(QTextEdit* pane, const QString& path)
{
    QString error;
    const std::optional<QByteArray> bytes = filechecks::readRegularFile(path, &error);
    if (!bytes) {
        prompts::msgBox(error, QString(), prompts::Icon::Error);
        return false;
    }
    // The pane is replaced only after a successful read, so a failed read leaves the text it
    // already showed.
    rtf::read(*bytes, pane->document());
    return true;
}

} // namespace

// The record's main window is the parent, but Qt::Window makes this a separate top-level window.
// The lists stay empty until openForPatient or applyFilter fills them.
LetterWindow::LetterWindow(OpenRecord& record)
    : QMainWindow(record.mainWindow(), Qt::Window)
    , m_record(record)
    , m_courrier(record)
{
    setObjectName(QStringLiteral("Frm_COURRIER"));
    setWindowTitle(QStringLiteral("Rédiger un Courrier pour"));
    build();
}

void LetterWindow::build()
{
    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);

    auto* chooser = new QGroupBox(QStringLiteral("&Choisir un Modèle de courrier"), central);
    chooser->setObjectName(QStringLiteral("Frame2"));
    auto* chooserLayout = new QVBoxLayout(chooser);
    m_tabs = new QTabBar(chooser);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    for (const QString& tab : categoryTabs())
        m_tabs->addTab(tab);
    m_mask = new QLineEdit(chooser);
    m_mask->setObjectName(QStringLiteral("mask"));
    m_templates = new QListWidget(chooser);
    m_templates->setObjectName(QStringLiteral("File1"));
    auto* printButton = new QPushButton(QStringLiteral("&Imprimer"), chooser);
    printButton->setObjectName(QStringLiteral("btn_PRINT"));
    printButton->setDefault(true);
    auto* manage = new QPushButton(QStringLiteral("Gérer les Modèles"), chooser);
    manage->setObjectName(QStringLiteral("Command1"));
    // The order of this list is the top-to-bottom order of the chooser column.
    for (QWidget* w : std::initializer_list<QWidget*>{m_tabs, m_mask, m_templates, printButton, manage})
        chooserLayout->addWidget(w);

    m_letterFrame = new QGroupBox(QStringLiteral("Courrier"), central);
    m_letterFrame->setObjectName(QStringLiteral("Frame1"));
    auto* letterLayout = new QVBoxLayout(m_letterFrame);
    m_text = new QTextEdit(m_letterFrame);
    m_text->setObjectName(QStringLiteral("RichTextBox1"));
    letterLayout->addWidget(m_text);

    auto* savedFrame = new QGroupBox(QStringLiteral("Courrier du Patient"), central);
    savedFrame->setObjectName(QStringLiteral("Frame3"));
    auto* savedLayout = new QVBoxLayout(savedFrame);
    m_mask2 = new QLineEdit(savedFrame);
    m_mask2->setObjectName(QStringLiteral("Mask2"));
    m_saved = new QListWidget(savedFrame);
    m_saved->setObjectName(QStringLiteral("File2"));
    savedLayout->addWidget(m_mask2);
    savedLayout->addWidget(m_saved);

    // With stretch factors of 1, 3 and 1, the letter pane takes three fifths of the width.
    columns->addWidget(chooser, 1);
    columns->addWidget(m_letterFrame, 3);
    columns->addWidget(savedFrame, 1);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("mnu_FILKE"));
    // Each callback may be unset, and each action checks it first, so an unset callback makes its
    // menu entry do nothing.
    connect(addMenuCommand(file, "mnuDOSSIER", QStringLiteral("Ouvrir Dossier")), &QAction::triggered, this,
            [this] { if (openDossier) openDossier(); });
    connect(addMenuCommand(file, "mnuCAL", QStringLiteral("Ouvrir Calendrier")), &QAction::triggered, this,
            [this] { if (openCalendar) openCalendar(); });
    connect(addMenuCommand(file, "mnu_PRINT", QStringLiteral("&Imprimer"), QStringLiteral("Ctrl+P")), &QAction::triggered,
            this, &LetterWindow::print);
    connect(addMenuCommand(file, "mnu_F_CLOSE", QStringLiteral("Fermer")), &QAction::triggered, this, &QWidget::close);
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Outils"));
    tools->setObjectName(QStringLiteral("mnu_OUTILS"));
    // The menu passes true for modal and leaves the window open. The chooser's button passes false
    // and then closes the window.
    connect(addMenuCommand(tools, "mnu_O_MODELES", QStringLiteral("Gérer les Modèles")), &QAction::triggered, this, [this] {
        if (manageTemplates)
            manageTemplates(m_templates->currentItem() ? withoutRtf(m_templates->currentItem()->text()) : QString(), true);
    });

    // The index is -1 for a click outside any tab. A tab refills the list but selects nothing, so
    // the pane keeps its text.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0)
            return;
        m_pattern = tabPattern(m_tabs->tabText(index));
        refreshTemplates();
    });
    // textEdited fires only on the user's typing, not on setText, which is why applyFilter sets
    // m_pattern itself.
    connect(m_mask, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_pattern = filterPattern(text);
        refreshTemplates();
        selectFirstTemplate();
    });
    // Selecting the first match makes the list's row change, which loads that letter into the
    // pane.
    connect(m_mask2, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_savedPattern = filterPattern(text);
        refreshSaved();
        if (m_saved->count() > 0)
            m_saved->setCurrentRow(0);
    });
    // A row of -1 means there is no current item, and it loads nothing.
    connect(m_templates, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            chooseTemplate();
    });
    // A double-click saves and opens the letter, just as the print button does.
    connect(m_templates, &QListWidget::itemDoubleClicked, this, [this] { print(); });
    connect(m_saved, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            chooseSaved();
    });
    connect(printButton, &QPushButton::clicked, this, &LetterWindow::print);
    // The callback runs before close(), so it can still read this window's state.
    connect(manage, &QPushButton::clicked, this, [this] {
        if (manageTemplates)
            manageTemplates(m_templates->currentItem() ? withoutRtf(m_templates->currentItem()->text()) : QString(), false);
        close();
    });
    // Both filters feed eventFilter, which moves focus with the arrow keys between the box and the
    // list.
    m_mask->installEventFilter(this);
    m_templates->installEventFilter(this);
}

// For example, if patientFolder is set but missing on disk, saved letters go to dataFolder.
QString LetterWindow::letterFolder() const
{
    const ProgramState& s = m_record.state();
    return s.patientFolder.isEmpty() || !paths::pathExists(s.patientFolder) ? s.dataFolder : s.patientFolder;
}

// Lire_CHAMPS runs before selectFirstTemplate because selecting the template fills it with
// m_courrier's values.
void LetterWindow::openForPatient()
{
    m_courrier.Lire_CHAMPS();
    refreshTemplates();
    selectFirstTemplate();
    m_letterFrame->setTitle(m_record.state().patientFolderName);
    refreshSaved();
    // When this row change fires, chooseSaved loads the saved letter into the same pane the
    // template was just filled in.
    if (m_saved->count() > 0)
        m_saved->setCurrentRow(0);
    m_mask->setFocus();
}

// When both arguments are given, the mask wins. For example, pattern "BIO*" with mask "x" leaves
// m_pattern as filterPattern("x").
void LetterWindow::applyFilter(const QString& pattern, const QString& mask)
{
    if (!pattern.isEmpty())
        m_pattern = pattern;
    if (!mask.isEmpty()) {
        m_mask->setText(mask);
        m_pattern = filterPattern(mask);
    }
    refreshTemplates();
    // A template is selected, and so loaded and filled, only when the window is shown. Before
    // that, openForPatient does it.
    if (isVisible())
        selectFirstTemplate();
}

void LetterWindow::refreshTemplates()
{
    // The blocker keeps clear() and addItems() from emitting currentRowChanged, so refilling the
    // list loads no template.
    const QSignalBlocker quiet(m_templates);
    fillList(m_templates, m_record.state().templatesFolder, m_pattern);
}

void LetterWindow::refreshSaved()
{
    const QSignalBlocker quiet(m_saved);
    fillList(m_saved, letterFolder(), m_savedPattern);
}

void LetterWindow::selectFirstTemplate()
{
    if (m_templates->count() == 0)
        return;
    // setCurrentRow(0) on a row that is already current emits no change, so the template is filled
    // directly instead.
    if (m_templates->currentRow() == 0)
        chooseTemplate();
    else
        m_templates->setCurrentRow(0);
}

void LetterWindow::chooseTemplate()
{
    const QListWidgetItem* item = m_templates->currentItem();
    if (!item)
        return;
    // The fill runs only when the read succeeded. A failed read shows its reason and leaves the
    // pane as it was.
    if (loadInto(m_text, paths::join(m_record.state().templatesFolder, item->text())))
        m_courrier.Remplir_MODELE(*m_text->document());
}

void LetterWindow::chooseSaved()
{
    // A saved letter is shown as written and is not filled again.
    if (const QListWidgetItem* item = m_saved->currentItem())
        loadInto(m_text, paths::join(letterFolder(), item->text()));
}

QString LetterWindow::print()
{
    // Never a name alone, which would land in whatever folder the program was started from.
    if (letterFolder().isEmpty()) {
        prompts::msgBox(QStringLiteral("Pas de dossier patient"), QStringLiteral("Imprimer"), prompts::Icon::Error);
        return {};
    }
    // A non-empty message from linkEscape for letterFolder() against workFolder stops the save and
    // is shown.
    if (const QString escape = filechecks::linkEscape(letterFolder(), m_record.state().workFolder); !escape.isEmpty()) {
        prompts::msgBox(escape, QStringLiteral("Imprimer"), prompts::Icon::Error);
        return {};
    }
    const QListWidgetItem* item = m_templates->currentItem();
    // A letter already saved under the day's name is never replaced: the next numbered name.
    // The template's paper, margins, header and footer (filled as the letter is) go with it.
    QByteArray letter = rtf::write(*m_text->document());
    // With no template selected, the letter is written with the pane's RTF only. The same happens
    // when the template can't be read, which is skipped without a message.
    if (item) {
        const QString templatePath = paths::join(m_record.state().templatesFolder, item->text());
        if (const std::optional<QByteArray> source = filechecks::readRegularFile(templatePath)) {
            TemplatePage page = templatePage(*source);
            // The headers get the same macro values as the body, because the pane never held them
            // and so they were never filled.
            fillSource(page.headers, m_courrier.macros());
            letter = withTemplatePage(letter, page);
        }
    }
    // With no template selected, savedLetterName gets an empty template name together with today's
    // date.
    const pasteddoc::Written written = pasteddoc::writeNew(
        letterFolder(), savedLetterName(item ? item->text() : QString(), clock_service::today()), letter);
    // An empty path means nothing was written, and written.error says why.
    if (written.path.isEmpty()) {
        prompts::msgBox(written.error, QStringLiteral("Imprimer"), prompts::Icon::Error);
        return {};
    }
    const QString path = written.path;
    // The saved list is refilled with its signals blocked, so the new letter shows in the list
    // without reloading the pane.
    refreshSaved();
    desktop::shellOpen(path);
    return path;
}

bool LetterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The Down key is consumed even when the list is empty, so it never reaches the box.
        if (watched == m_mask && key == Qt::Key_Down) {
            if (m_templates->count() > 0) {
                selectFirstTemplate();
                m_templates->setFocus();
            }
            return true;
        }
        // The Up key returns to the box from the first row, or from a list with no current row,
        // which is -1.
        if (watched == m_templates && key == Qt::Key_Up && m_templates->currentRow() <= 0) {
            m_mask->setFocus();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void LetterWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape first clears a non-empty filter and keeps focus in the box. Only an Escape with the
    // box empty closes the window.
    if (event->key() != Qt::Key_Escape)
        return QMainWindow::keyPressEvent(event);
    if (!m_mask->text().isEmpty()) {
        m_mask->clear();
        m_mask->setFocus();
        return;
    }
    close();
}

} // namespace letters
