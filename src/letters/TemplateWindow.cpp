/*
 * Manages letter templates in a window of its own. A list shows the RTF files of the record's
 * templates folder, filtered by a tab's pattern or a typed mask. The chosen file is loaded into a
 * text pane for editing, a normally hidden pane holds the default header template, and a preview
 * pane shows the letter filled by m_courrier. m_current names the chosen file. The flags
 * m_modified, m_textFilled, m_previewShown and m_sourceShown record what the text pane holds, and
 * they decide whether and how save writes it. openWindow is the call that fills the list and loads
 * the header; the constructor only builds widgets and menus.
 */
#include "letters/TemplateWindow.h"

#include "core/MenuCommands.h"
#include "core/OpenRecord.h"
#include "letters/LetterNaming.h"
#include "letters/TemplateInsertions.h"
#include "platform/Desktop.h"
#include "platform/FileChecks.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/Settings.h"
#include "platform/WholeFile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace letters {

using prompts::Icon;

namespace {

// Reads the file with filechecks::readRegularFile. On failure it shows the reason and returns
// false, leaving the pane as it was. Otherwise the bytes are handed to rtf::read for the pane's
// document. Callers reset their state only on true.
bool loadRtf(QTextEdit* pane, const QString& path)
{
    QString error;
    const std::optional<QByteArray> bytes = filechecks::readRegularFile(path, &error);
    if (!bytes) {
        prompts::msgBox(error, QString(), Icon::Error);
        return false;
    }
    rtf::read(*bytes, pane->document());
    return true;
}

// The button is parented to the given widget and carries the given object name, so the control can
// be found by that name.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// The record's main window is the parent, and Qt::Window makes this a separate top-level window.
// m_courrier is built from the same record that later supplies the folders.
TemplateWindow::TemplateWindow(OpenRecord& record)
    : QMainWindow(record.mainWindow(), Qt::Window)
    , m_record(record)
    , m_courrier(record)
{
    setObjectName(QStringLiteral("frm_MODELES"));
    setWindowTitle(QStringLiteral("Gestion des Modèles de courrier"));
    // build must run first: buildMenus connects to m_list, m_text, m_headerPane and m_edit, which
    // build creates.
    build();
    buildMenus();
}

void TemplateWindow::build()
{
    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    auto* listFrame = new QGroupBox(QStringLiteral("Sélectionnez un Modèle"), central);
    listFrame->setObjectName(QStringLiteral("FrameList"));
    auto* listLayout = new QVBoxLayout(listFrame);
    m_tabs = new QTabBar(listFrame);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    for (const QString& tab : categoryTabs())
        m_tabs->addTab(tab);
    m_mask = new QLineEdit(listFrame);
    m_mask->setObjectName(QStringLiteral("MASK"));
    m_list = new QListWidget(listFrame);
    m_list->setObjectName(QStringLiteral("File1"));
    // Drops are accepted on the viewport, where they actually arrive. They are handled in
    // eventFilter, which watches that viewport.
    m_list->setAcceptDrops(true);
    m_list->viewport()->setAcceptDrops(true);
    auto* hint = new QLabel(QStringLiteral("Pour ajouter des modèles, déposez les sur cette liste."), listFrame);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setWordWrap(true);
    for (QWidget* w : std::initializer_list<QWidget*>{m_tabs, m_mask, m_list, hint})
        listLayout->addWidget(w);

    auto* letterFrame = new QGroupBox(QStringLiteral("MODELES DE LETTRES"), central);
    letterFrame->setObjectName(QStringLiteral("FrameLettre"));
    auto* letterLayout = new QVBoxLayout(letterFrame);
    m_headerPane = new QTextEdit(letterFrame);
    m_headerPane->setObjectName(QStringLiteral("ENTETE"));
    m_headerPane->hide();
    m_text = new QTextEdit(letterFrame);
    m_text->setObjectName(QStringLiteral("TEXTE"));
    m_preview = new QTextEdit(letterFrame);
    m_preview->setObjectName(QStringLiteral("APERCU"));
    m_preview->hide();
    // The custom policy lets buildMenus pop up its Insertion menu on the text and header panes.
    // The filter tracks their focus to relabel the buttons.
    for (QTextEdit* pane : {m_headerPane, m_text, m_preview}) {
        letterLayout->addWidget(pane);
        pane->setContextMenuPolicy(Qt::CustomContextMenu);
        pane->installEventFilter(this);
    }

    auto* buttons = new QVBoxLayout;
    auto* newButton = button(central, "btn_NEW", QStringLiteral("&Nouveau"));
    auto* headerButton = button(central, "Command3", QStringLiteral("En&tete"));
    auto* plainButton = button(central, "Command1", QStringLiteral("&Texte Brut"));
    m_edit = button(central, "btn_EDIT", QStringLiteral("Texte &Enrichi"));
    m_visu = button(central, "btn_VISU", QStringLiteral("&Aperçu"));
    auto* letterButton = button(central, "Command2", QStringLiteral("Editer &Courrier"));
    m_save = button(central, "OkButton", QStringLiteral("&Enregistrer"));
    auto* closeButton = button(central, "CancelButton", QStringLiteral("&Fermer"));
    for (QPushButton* b : {newButton, headerButton, plainButton, m_edit, m_visu, letterButton, m_save, closeButton})
        buttons->addWidget(b);
    buttons->addStretch();
    columns->addWidget(listFrame, 1);
    columns->addWidget(letterFrame, 3);
    columns->addLayout(buttons);
    setCentralWidget(central);

    connect(newButton, &QPushButton::clicked, this, &TemplateWindow::newTemplate);
    connect(headerButton, &QPushButton::clicked, this, [this] { m_headerPane->show(); showPreview(false); });
    connect(plainButton, &QPushButton::clicked, this, &TemplateWindow::plainView);
    // Pending edits are saved first, and the action is given up if saving fails. The file is then
    // opened with the desktop's own application. Afterwards the list is rebuilt and the same row
    // is selected again, which reloads the template from disk.
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (m_modified && !save())
            return;
        if (m_current.isEmpty())
            return;
        desktop::shellOpen(m_current);
        const int row = m_list->currentRow();
        refreshList();
        selectRow(row);
    });
    connect(m_visu, &QPushButton::clicked, this, &TemplateWindow::preview);
    // The callback, when one is set, gets the current file name passed through withoutRtf, or an
    // empty string when nothing is selected. The window closes in either case.
    connect(letterButton, &QPushButton::clicked, this, [this] {
        if (editLetter)
            editLetter(m_list->currentItem() ? withoutRtf(m_list->currentItem()->text()) : QString());
        close();
    });
    connect(m_save, &QPushButton::clicked, this, &TemplateWindow::save);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // tabBarClicked gives -1 for a click outside any tab. The tab's pattern replaces the mask's,
    // while the text typed in the mask stays on screen.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0)
            return;
        m_pattern = tabPattern(m_tabs->tabText(index));
        refreshList();
    });
    connect(m_mask, &QLineEdit::textEdited, this, [this](const QString& text) { setMask(text); });
    connect(m_list, &QListWidget::itemClicked, this, [this] { chooseTemplate(); });
    // A double-click takes the same path as the "Texte Enrichi" button, saving first when needed.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { m_edit->click(); });
    // Programmatic loads also fire this signal. That is why chooseTemplate clears m_modified after
    // each load.
    connect(m_text, &QTextEdit::textChanged, this, [this] { m_modified = true; });
    m_mask->installEventFilter(this);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
}

// Shortcuts are set on the commands as they are created. The list's commands are also added to the
// window, so their keys work while the context menu is closed.
void TemplateWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    connect(addMenuCommand(file, "mnuNEW", QStringLiteral("&Nouveau"), QStringLiteral("Ctrl+N")), &QAction::triggered, this,
            &TemplateWindow::newTemplate);
    connect(addMenuCommand(file, "mnuSAVE", QStringLiteral("&Enregistrer"), QStringLiteral("Ctrl+S")), &QAction::triggered, this,
            &TemplateWindow::save);
    connect(addMenuCommand(file, "mnuPLAIN", QStringLiteral("&Texte Brut"), QStringLiteral("F5")), &QAction::triggered, this,
            &TemplateWindow::plainView);
    connect(addMenuCommand(file, "mnuPREVIEW", QStringLiteral("&Aperçu"), QStringLiteral("F6")), &QAction::triggered, this,
            &TemplateWindow::preview);
    connect(addMenuCommand(file, "mnuCLOSE", QStringLiteral("&Fermer"), QStringLiteral("Ctrl+I")), &QAction::triggered, this,
            &QWidget::close);
    QMenu* view = menuBar()->addMenu(QStringLiteral("&Affichage"));
    connect(addMenuCommand(view, "mnu_EDIT_ENTETE", QStringLiteral("&Entete")), &QAction::triggered, this,
            [this] { m_headerPane->show(); showPreview(false); });
    connect(addMenuCommand(view, "mnuView_TEXTE", QStringLiteral("Texte")), &QAction::triggered, this, [this] {
        m_headerPane->hide();
        showPreview(false);
    });
    connect(addMenuCommand(view, "mnuVIEW_LETTRE", QStringLiteral("Lettre")), &QAction::triggered, this, [this] {
        m_headerPane->hide();
        m_text->hide();
        m_preview->show();
    });
    connect(addMenuCommand(view, "mnuDECODE", QStringLiteral("Décodage Plain text")), &QAction::triggered, this,
            &TemplateWindow::showSource);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edition"));
    // Replaces the rich text with its plain text, dropping all formatting. Through textChanged,
    // this marks the template as modified.
    connect(addMenuCommand(edit, "mnu_TEXTEBRUT", QStringLiteral("Annuler tous les styles"), QStringLiteral("Ctrl+Y")),
            &QAction::triggered, this, [this] { m_text->setPlainText(m_text->toPlainText()); });
    // Undoing reloads the selected file from disk, so every unsaved edit is lost.
    connect(addMenuCommand(edit, "mnu_UNDO", QStringLiteral("Annuler les modifications"), QStringLiteral("Ctrl+Z")),
            &QAction::triggered, this, &TemplateWindow::chooseTemplate);
    QAction* clinora = menuBar()->addAction(QStringLiteral("Conversion &Clinora"));
    clinora->setObjectName(QStringLiteral("mnuCONV_CLINORA"));
    connect(clinora, &QAction::triggered, this, &TemplateWindow::convertClinora);
    QAction* rules = menuBar()->addAction(QStringLiteral("&Règles de Nommage"));
    rules->setObjectName(QStringLiteral("mnu_REGLES"));
    connect(rules, &QAction::triggered, this,
            [] { prompts::msgBox(namingRules(), QStringLiteral("REGLES DE NOMMAGE DES MODELES"), Icon::Information); });

    // The list's context menu.
    auto* listMenu = new QMenu(this);
    listMenu->setObjectName(QStringLiteral("popupFile1"));
    connect(addMenuCommand(listMenu, "mnu_ENTETE_DFT", QStringLiteral("&Désigner ce fichier pointé comme fichier d'entête par défaut")),
            &QAction::triggered, this, &TemplateWindow::designateHeader);
    connect(addMenuCommand(listMenu, "mnuLOAD", QStringLiteral("Remettre la liste des fichiers à jour")), &QAction::triggered, this,
            &TemplateWindow::refreshList);
    connect(addMenuCommand(listMenu, "mnu_MOD_EXPLORE", QStringLiteral("Explorer le dossier des Modèles"), QStringLiteral("Ctrl+E")),
            &QAction::triggered, this, [this] { desktop::service().exploreFolder(m_record.state().templatesFolder); });
    connect(addMenuCommand(listMenu, "mnu_MOD_REN", QStringLiteral("&Renommer"), QStringLiteral("F2")), &QAction::triggered, this,
            &TemplateWindow::renameTemplate);
    connect(addMenuCommand(listMenu, "mnu_MOD_DEL", QStringLiteral("&Supprimer"), QStringLiteral("Shift+Del")), &QAction::triggered,
            this, &TemplateWindow::deleteTemplate);
    // An action's shortcut is only active on a widget it belongs to. Adding the actions here makes
    // F2, Shift+Del and Ctrl+E work without opening the menu.
    addActions(listMenu->actions());
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this, listMenu](const QPoint& at) { listMenu->popup(m_list->mapToGlobal(at)); });

    // The insertion menu of the text and header panes.
    auto* insertion = new QMenu(QStringLiteral("&Insertion"), this);
    insertion->setObjectName(QStringLiteral("popupCHAMPS"));
    connect(addMenuCommand(insertion, "mnu_INS_SELECTALL", QStringLiteral("&Seléctionner tout"), QStringLiteral("Ctrl+A")),
            &QAction::triggered, this, [this] { m_text->selectAll(); });
    connect(addMenuCommand(insertion, "mnu_INS_COPY", QStringLiteral("&Copier"), QStringLiteral("Ctrl+C")), &QAction::triggered,
            this, [this] {
                QApplication::clipboard()->setText(m_text->toPlainText());
                prompts::msgBox(QStringLiteral("Texte dans le presse papier"));
            });
    // Sub-menus are created on first use and keyed by their text. QHash::insert returns an
    // iterator, and its value is the new menu.
    QHash<QString, QMenu*> submenus;
    for (const Insertion& item : templateInsertions()) {
        QMenu* menu = insertion;
        if (!item.submenu.isEmpty()) {
            menu = submenus.value(item.submenu);
            if (!menu)
                menu = submenus.insert(item.submenu, insertion->addMenu(item.submenu)).value();
        }
        QAction* a = menu->addAction(item.caption);
        a->setObjectName(item.name);
        // The item is captured by value because the list returned by templateInsertions() is a
        // temporary gone after the loop.
        connect(a, &QAction::triggered, this, [this, item] { insert(item); });
    }
    connect(addMenuCommand(insertion, "mnuSAUVE", QStringLiteral("&Enregister les Modifications")), &QAction::triggered, this,
            &TemplateWindow::save);
    connect(addMenuCommand(insertion, "mnu_EDIT", QStringLiteral("EDITER"), QStringLiteral("Ctrl+W")), &QAction::triggered, this,
            [this] { m_edit->click(); });
    // The same menu serves both panes, but its entries (select all, copy, insertions) always act
    // on m_text.
    for (QTextEdit* pane : {m_text, m_headerPane})
        connect(pane, &QWidget::customContextMenuRequested, this,
                [pane, insertion](const QPoint& at) { insertion->popup(pane->mapToGlobal(at)); });
}

// For an asking item, the answer goes between its two halves. An empty answer still inserts them:
// "<" and "MOIS>" give "<MOIS>". insertText replaces any selection at the text pane's cursor.
void TemplateWindow::insert(const Insertion& item)
{
    QString text = item.text;
    if (!item.prompt.isEmpty())
        text += prompts::inputBox(item.prompt, item.title, item.proposed) + item.after;
    m_text->textCursor().insertText(text);
}

// The header template's path is read from the "ENTETE" key, passed through api_Profiles::stripNul.
// If that file exists it is loaded into the header pane. If not, the header pane's current
// document is written to that path to create it. The first listed template is then chosen, and
// focus goes to the mask.
void TemplateWindow::openWindow()
{
    m_courrier.Lire_CHAMPS();
    refreshList();
    m_header = api_Profiles::stripNul(ApiRegKey::read(QStringLiteral("ENTETE")));
    // Without a designated header template nothing is loaded or created.
    if (!m_header.isEmpty()) {
        if (paths::fileExists(m_header))
            loadRtf(m_headerPane, m_header);
        else
            wholefile::write(m_header, rtf::write(*m_headerPane->document()));
    }
    if (m_list->count() > 0)
        selectRow(0);
    m_mask->setFocus();
}

// Called from textEdited, where the box already shows the text, and with an empty string from a
// double-click or Escape, where it must be cleared. An empty mask shows every "*.rtf" file;
// otherwise filterPattern builds the pattern. The first match is loaded.
void TemplateWindow::setMask(const QString& text)
{
    if (m_mask->text() != text)
        m_mask->setText(text);
    m_pattern = text.isEmpty() ? QStringLiteral("*.rtf") : filterPattern(text);
    refreshList();
    if (m_list->count() > 0)
        selectRow(0);
}

// The blocker keeps clear and addItems from emitting the list's signals. The current row is lost,
// so callers choose one again through selectRow.
void TemplateWindow::refreshList()
{
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_list->addItems(paths::listFiles(m_record.state().templatesFolder, m_pattern));
}

// A row outside the list, including any row of an empty list, does nothing. Otherwise the row
// becomes current and its file is loaded.
void TemplateWindow::selectRow(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    m_list->setCurrentRow(row);
    chooseTemplate();
}

// m_current and the title change before the load, but the flags are reset only when loadRtf
// succeeds. Showing the text pane again ends any preview.
void TemplateWindow::chooseTemplate()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item) {
        prompts::msgBox(QStringLiteral("Sélectionnez une fichier dans la liste"));
        return;
    }
    m_current = paths::join(m_record.state().templatesFolder, item->text());
    setWindowTitle(QStringLiteral("Traitement du Modèle => ") + item->text());
    if (loadRtf(m_text, m_current)) {
        m_modified = false;
        m_textFilled = false;
        showPreview(false);
    }
}

// The save, edit and preview buttons are hidden while the filled letter is shown. m_sourceShown is
// always cleared here, which is why showSource calls this before setting it.
void TemplateWindow::showPreview(bool shown)
{
    m_previewShown = shown;
    m_sourceShown = false;
    m_text->setVisible(!shown);
    m_preview->setVisible(shown);
    for (QPushButton* b : {m_save, m_edit, m_visu})
        b->setVisible(!shown);
}

// Returns false without a message when no template is chosen. The check on holdsTemplate() keeps
// the letter filled for the patient from being written over its template.
bool TemplateWindow::save()
{
    if (m_current.isEmpty())
        return false;
    if (!holdsTemplate()) {
        prompts::msgBox(QStringLiteral("Le texte affiché est l'aperçu rempli pour la patiente : le modèle n'est pas "
                                       "enregistré.\n\nRevenez au modèle par \"Texte Brut\" (F5) pour l'enregistrer."),
                        QStringLiteral("ENREGISTREMENT DU MODELE"), Icon::Warning);
        return false;
    }
    // The source view is saved as the file's bytes: written as rich text, the template would
    // become a document that shows its own RTF code.
    const QByteArray bytes = m_sourceShown ? m_text->toPlainText().toLatin1() : rtf::write(*m_text->document());
    // The folder of the target is checked against the work folder first. A non-empty reason, from
    // that check or from the write, aborts with a message and leaves m_modified set.
    QString reason = filechecks::linkEscape(QFileInfo(m_current).path(), m_record.state().workFolder);
    if (reason.isEmpty())
        reason = wholefile::write(m_current, bytes);
    if (!reason.isEmpty()) {
        prompts::msgBox(reason, QStringLiteral("ENREGISTREMENT DU MODELE"), Icon::Error);
        return false;
    }
    m_modified = false;
    return true;
}

// Shows the file's bytes as they are on disk, not the pane's edits, as Latin-1 text. If the file
// cannot be read, the view stays unchanged and no message appears.
void TemplateWindow::showSource()
{
    if (const std::optional<QByteArray> bytes = filechecks::readRegularFile(m_current)) {
        showPreview(false);
        m_text->setPlainText(QString::fromLatin1(*bytes));
        m_textFilled = false;
        m_sourceShown = true;
    }
}

// When the pane holds the template, it is saved first, and nothing is shown if that fails. The
// template is copied into the preview and filled there by Remplir_MODELE. The filled copy then
// replaces the text pane's document as well, and m_textFilled marks that.
void TemplateWindow::preview()
{
    if (m_current.isEmpty() || (holdsTemplate() && !save()))
        return;
    // The edited source is read back as the template it now is.
    if (m_sourceShown && !loadRtf(m_text, m_current))
        return;
    m_sourceShown = false;
    // Each clone is parented to the pane it is set on, so that pane owns it.
    m_preview->setDocument(m_text->document()->clone(m_preview));
    m_courrier.Remplir_MODELE(*m_preview->document());
    m_text->setDocument(m_preview->document()->clone(m_text));
    m_textFilled = true;
    m_headerPane->hide();
    showPreview(true);
}

// Reloading from disk replaces a filled letter or the source view with the template again.
void TemplateWindow::plainView()
{
    showPreview(false);
    if (m_list->currentItem())
        chooseTemplate();
}

// The conversion changes the text pane's document in place; nothing is written until a save.
void TemplateWindow::convertClinora()
{
    Courrier::Convertir_CLINORA(*m_text->document());
}

// The pane is cleared before the name is asked for, so cancelling leaves it empty. The ".RTF"
// extension is added to the name. m_pattern is set to that exact file name, so after the refresh
// the list holds only the new file and row 0 selects it. The designated header, when its file
// exists, becomes the new template's starting text; otherwise its path is shown in a warning. The
// save then creates the file.
void TemplateWindow::newTemplate()
{
    setWindowTitle(QStringLiteral("NOUVEAU"));
    showPreview(false);
    m_headerPane->show();
    m_text->clear();
    m_textFilled = false;
    const QString name = prompts::inputBox(QStringLiteral("Entrez un nom pour ce modèle"), QStringLiteral("NOUVEAU MODELE"),
                                           QStringLiteral("NOUVEAU"));
    if (name.isEmpty())
        return;
    // A name stays one file of the templates folder; an existing template is replaced only
    // when the user says so.
    if (const QString refusal = templateNameRefusal(name); !refusal.isEmpty()) {
        prompts::msgBox(refusal, QStringLiteral("NOUVEAU MODELE"), Icon::Warning);
        return;
    }
    const QString wanted = paths::join(m_record.state().templatesFolder, name + QStringLiteral(".RTF"));
    if (paths::pathExists(wanted) && !prompts::confirmReplace(paths::resolveCase(wanted), QStringLiteral("NOUVEAU MODELE")))
        return;
    setWindowTitle(QStringLiteral("Editon du Modèle de courrier => ") + name);
    m_pattern = name + QStringLiteral(".RTF");
    m_current = paths::join(m_record.state().templatesFolder, name + QStringLiteral(".RTF"));
    if (!m_header.isEmpty() && paths::fileExists(m_header))
        loadRtf(m_text, m_header);
    else
        prompts::msgBox(m_header, QStringLiteral("Fichier gabarit d'entête non trouvé !"), Icon::Warning);
    save();
    refreshList();
    m_headerPane->hide();
    selectRow(0);
}

// The name entered is the whole file name, and no extension is added, unlike newTemplate. A
// symbolic link at the target is refused as well as an existing path. Afterwards the first row is
// selected, not necessarily the renamed file.
void TemplateWindow::renameTemplate()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const QString name = prompts::inputBox(QStringLiteral("Entrez un nouveau nom pour ce fichier !"),
                                           QStringLiteral("RENOMMER"), item->text());
    if (name.isEmpty())
        return;
    if (const QString refusal = templateNameRefusal(name); !refusal.isEmpty()) {
        prompts::msgBox(refusal, QStringLiteral("RENOMMER"), Icon::Warning);
        return;
    }
    const QString folder = m_record.state().templatesFolder;
    const QString target = paths::join(folder, name);
    if (paths::pathExists(target) || QFileInfo(target).isSymLink()) {
        prompts::msgBox(target, QStringLiteral("Ce fichier existe déjà"), Icon::Warning);
        return;
    }
    if (!QFile::rename(paths::join(folder, item->text()), target)) {
        prompts::msgBox(QStringLiteral("Impossible de renommer ") + item->text(), QStringLiteral("mnuMOD_REN"), Icon::Error);
        return;
    }
    refreshList();
    selectRow(0);
}

// Writability is checked before asking for confirmation. The row is remembered before the removal
// so that the row above can be chosen afterwards. When the first row is deleted, no row is
// selected and the pane keeps the deleted text.
void TemplateWindow::deleteTemplate()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const QString path = paths::join(m_record.state().templatesFolder, item->text());
    if (!QFileInfo(path).isWritable()) {
        prompts::msgBox(QStringLiteral("Ce Fichier est protégé (lecture seule)"), QStringLiteral("Suppression Imposssible"),
                        Icon::Error);
        return;
    }
    if (prompts::msgBox(QStringLiteral("Supprimer le fichier ?"), item->text(), Icon::None, prompts::Buttons::OkCancel)
        != prompts::Answer::Ok)
        return;
    const int row = m_list->currentRow();
    if (!QFile::remove(path)) {
        prompts::msgBox(QStringLiteral("Impossible de supprimer ") + path, QStringLiteral("Fichier en Lecture sseule"),
                        Icon::Error);
        return;
    }
    refreshList();
    if (row > 0)
        selectRow(row - 1);
}

// The path is kept in m_header and written under the "ENTETE" key that openWindow reads.
// newTemplate starts new templates from this file.
void TemplateWindow::designateHeader()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    if (prompts::msgBox(QStringLiteral("Voulez vous désigner ce fichier comme fichier d'entête par défaut ?\n\n"
                                       "ce modèle servira de base à la création de Nouveaux Modèles"),
                        QStringLiteral("FICHIER D'ENTETE"), Icon::Question, prompts::Buttons::OkCancel)
        != prompts::Answer::Ok)
        return;
    m_header = paths::join(m_record.state().templatesFolder, item->text());
    loadRtf(m_headerPane, m_header);
    ApiRegKey::write(QStringLiteral("ENTETE"), m_header);
}

// The templates folder is checked against the work folder before anything is copied, and it is
// created if missing. Each source is read whole and written under its own file name. A target that
// already exists is replaced only on Ok; Cancel skips just that file. Each failure gets its own
// message, and the loop goes on. Finally the list is refreshed and the folder is opened in the
// file explorer.
void TemplateWindow::importFiles(const QStringList& sources)
{
    const QString folder = m_record.state().templatesFolder;
    if (const QString escape = filechecks::linkEscape(folder, m_record.state().workFolder); !escape.isEmpty()) {
        prompts::msgBox(escape, QStringLiteral("MODEES FILES OLEDRAG => COPIER MODELES"), Icon::Error);
        return;
    }
    QDir().mkpath(folder);
    for (const QString& source : sources) {
        const QString target = paths::join(folder, QFileInfo(source).fileName());
        if (QFileInfo::exists(target)) {
            if (prompts::msgBox(target, QStringLiteral("Ce fichier existe déjà, voulez vous le remplacer ?"), Icon::Warning,
                                prompts::Buttons::OkCancel)
                != prompts::Answer::Ok)
                continue;
        }
        const std::optional<QByteArray> bytes = filechecks::readRegularFile(source);
        const QString reason = bytes ? wholefile::write(target, *bytes) : QStringLiteral("fichier illisible");
        if (!reason.isEmpty())
            prompts::msgBox(reason + QStringLiteral("\nSOURCE=") + source + QStringLiteral("\nCIBLE=") + target,
                            QStringLiteral("MODEES FILES OLEDRAG => COPIER MODELES"), Icon::Error);
    }
    refreshList();
    desktop::service().exploreFolder(folder);
}

bool TemplateWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Drags are accepted only when they carry URLs. Returning true consumes the event, so the
    // list's own drag handling never runs.
    if (watched == m_list->viewport() && (type == QEvent::DragEnter || type == QEvent::DragMove)) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
    }
    // Only local files are kept, so other URLs are silently dropped. importFiles runs even when
    // the resulting list is empty.
    if (watched == m_list->viewport() && type == QEvent::Drop) {
        QStringList files;
        for (const QUrl& url : static_cast<QDropEvent*>(event)->mimeData()->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
        importFiles(files);
        return true;
    }
    // While the template is being edited, putting focus in the text pane hides the header pane
    // again.
    if (watched == m_text && type == QEvent::FocusIn && !m_previewShown)
        m_headerPane->hide();
    // The header pane's focus relabels the two buttons; they still act on the template.
    if ((watched == m_headerPane || watched == m_text) && type == QEvent::FocusIn) {
        const bool header = watched == m_headerPane;
        m_edit->setText(header ? QStringLiteral("Editer Entête") : QStringLiteral("Texte &Enrichi"));
        m_save->setText(header ? QStringLiteral("Enregistrer Entête") : QStringLiteral("&Enregistrer"));
    }
    // Double-clicking the mask clears the filter.
    if (watched == m_mask && type == QEvent::MouseButtonDblClick)
        setMask(QString());
    if (watched == m_mask && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The Down key moves from the mask to the list and loads the first template.
        if (key == Qt::Key_Down) {
            selectRow(0);
            m_list->setFocus();
            return true;
        }
        // Escape on an empty mask closes the window; otherwise it clears the filter and keeps
        // focus in the mask.
        if (key == Qt::Key_Escape) {
            if (m_mask->text().isEmpty())
                close();
            else
                setMask(QString());
            m_mask->setFocus();
            return true;
        }
    }
    // Everything else, including the focus events above, is passed on unconsumed.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace letters
