/*
 * Shows a non-modal dialog that lists the work folder's record files, narrowed by the text typed
 * in the search box. The buttons, the popup menu and the keys all act on the list's current item.
 * `refresh` reads the folder into `m_all`, and `applySearch` filters that into the list.
 * `selectionChanged` then updates the name label and shows Open and Edit only while a name is
 * selected. Opening, creating a new record, exploring and turning off the start-up display are not
 * handled here: each is sent out as a signal for the owner to act on. Any close deletes the
 * dialog.
 */
#include "records/OpenDialog.h"

#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/WindowPlacement.h"
#include "records/RecordList.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

OpenDialog::OpenDialog(const QString& workFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_workFolder(workFolder)
{
    setObjectName(QStringLiteral("Dialog_OPEN"));
    setWindowTitle(QStringLiteral("Ouvrir une fiche VELMARINE (T21)"));
    // Every close() deletes the dialog: Fermer, Escape on an empty search, Nouveau and the
    // no-display option. Anything holding a pointer to the dialog must learn of its destruction.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    QMenu* options = menuBar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnu_OPT"));
    QAction* noDisplay = options->addAction(QStringLiteral("Ne plus afficher au démarrage"));
    noDisplay->setObjectName(QStringLiteral("mnu_OPEN_NODISPLAY"));
    // The signal goes out before close() so that receivers hear it while the dialog still exists.
    connect(noDisplay, &QAction::triggered, this, [this] {
        emit noDisplayRequested();
        close();
    });
    layout->setMenuBar(menuBar);

    auto* frame = new QGroupBox(QStringLiteral("&Chercher un Nom de Fichier"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(frame);
    m_mask = new QLineEdit(frame);
    m_mask->setObjectName(QStringLiteral("Mask"));
    frameLayout->addWidget(m_mask);
    layout->addWidget(frame);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("File1"));
    layout->addWidget(m_list);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("NomFichier"));
    layout->addWidget(m_name);

    auto* buttons = new QHBoxLayout;
    auto makeButton = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    QPushButton* newButton = makeButton("NewButton", "&Nouveau");
    m_ok = makeButton("OKButton", "&Ouvrir");
    m_edit = makeButton("EditButton", "&Editer");
    QPushButton* cancel = makeButton("CancelButton", "&Fermer");
    // Open is the default button, so Enter opens the selected name. Open and Edit stay hidden
    // until selectionChanged finds a non-empty name.
    m_ok->setDefault(true);
    m_ok->hide();
    m_edit->hide();
    layout->addLayout(buttons);

    m_popup = new QMenu(QStringLiteral("Ouvrir"), this);
    m_popup->setObjectName(QStringLiteral("PopupOuvrir"));
    QAction* kill = m_popup->addAction(QStringLiteral("Supprimer"));
    kill->setObjectName(QStringLiteral("mnu_KILL"));
    kill->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    QAction* update = m_popup->addAction(QStringLiteral("&Raffraichir"));
    update->setObjectName(QStringLiteral("mnuUPDATE"));
    m_popup->addSeparator();
    QAction* explore = m_popup->addAction(QStringLiteral("Explorer"));
    explore->setObjectName(QStringLiteral("mnu_Explore"));
    // The popup's actions are also added to the dialog, so Shift+Delete deletes the current file
    // without the popup being open.
    addActions({kill, update, explore});

    connect(m_mask, &QLineEdit::textChanged, this, &OpenDialog::applySearch);
    connect(m_list, &QListWidget::currentRowChanged, this, &OpenDialog::selectionChanged);
    // A double-click goes through the Open button, so it does exactly what the button does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { m_ok->click(); });
    connect(m_ok, &QPushButton::clicked, this, &OpenDialog::openSelected);
    connect(m_edit, &QPushButton::clicked, this, &OpenDialog::editSelected);
    // The signal is emitted after close(): deletion on close is deferred, so the emit still runs
    // on a live object.
    connect(newButton, &QPushButton::clicked, this, [this] {
        close();
        emit newRequested();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(kill, &QAction::triggered, this, &OpenDialog::deleteSelected);
    connect(update, &QAction::triggered, this, &OpenDialog::refresh);
    connect(explore, &QAction::triggered, this, &OpenDialog::exploreRequested);
    m_mask->installEventFilter(this);
    m_list->installEventFilter(this);
    // Mouse presses on a list arrive at its viewport, not at the list widget, so the right-click
    // filter needs the viewport.
    m_list->viewport()->installEventFilter(this);
}

void OpenDialog::showFresh()
{
    // Clearing the search may filter the old list once; the refresh that follows rereads the
    // folder and filters again.
    m_mask->clear();
    refresh();
    windowplacement::centreOn(this, nullptr);
    show();
    raise();
    // Focus goes to the search box after show(), so typing filters at once.
    m_mask->setFocus();
}

void OpenDialog::refresh()
{
    // The folder is reread each time, so files added or removed outside the dialog show up.
    m_all = records::listRecords(m_workFolder);
    applySearch();
}

void OpenDialog::applySearch()
{
    const QStringList shown = records::filterRecords(m_all, m_mask->text());
    m_list->clear();
    m_list->addItems(shown);
    // The first match is selected, so Enter opens the top entry.
    if (!shown.isEmpty())
        m_list->setCurrentRow(0);
    // This runs even when nothing matched, so the label is cleared and Open and Edit are hidden.
    selectionChanged();
}

QString OpenDialog::selectedName() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // An empty string stands for "nothing selected" in every caller.
    return item ? item->text() : QString();
}

void OpenDialog::selectionChanged()
{
    const QString name = selectedName();
    m_name->setText(name);
    m_ok->setVisible(!name.isEmpty());
    m_edit->setVisible(!name.isEmpty());
}

void OpenDialog::openSelected()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // The dialog is hidden, not closed, so it survives and can be shown again through showFresh.
    hide();
    emit openRequested(paths::join(m_workFolder, name));
}

void OpenDialog::editSelected()
{
    const QString name = selectedName();
    // The file opens in a text editor, and the dialog stays as it is.
    if (!name.isEmpty())
        desktop::openText(paths::join(m_workFolder, name));
}

void OpenDialog::deleteSelected()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const QString path = paths::join(m_workFolder, name);
    // A read-only file is refused with an error box before any confirmation is asked.
    if (paths::isReadOnly(path)) {
        prompts::msgBox(QStringLiteral("Ce Fichier est protégé (lecture seule)"), QStringLiteral("Suppression Imposssible"),
                        Icon::Error);
        return;
    }
    // Any answer other than Ok, closing the box included, leaves the file in place.
    if (prompts::msgBox(QStringLiteral("Supprimer le fichier ?"), name, Icon::Question, Buttons::OkCancel) != Answer::Ok)
        return;
    QFile file(path);
    // On failure the box shows QFile's error text, and the list is left unrefreshed.
    if (!file.remove()) {
        prompts::msgBox(file.errorString(), QStringLiteral("Fichier en Lecture sseule"), Icon::Information);
        return;
    }
    // The refresh reapplies the current search and selects the first remaining match.
    refresh();
}

bool OpenDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Down in the search box moves to the first row, but only when the list has rows.
        // Returning true keeps the line edit from seeing the key.
        if (watched == m_mask && key->key() == Qt::Key_Down && m_list->count() > 0) {
            m_list->setCurrentRow(0);
            m_list->setFocus();
            return true;
        }
        // Up on the first row goes back to the search box. On other rows the list moves as usual.
        if (watched == m_list && key->key() == Qt::Key_Up && m_list->currentRow() == 0) {
            m_mask->setFocus();
            return true;
        }
    }
    // A double-click in the search box clears it, and the textChanged signal then shows the full
    // list again.
    if (watched == m_mask && event->type() == QEvent::MouseButtonDblClick) {
        m_mask->clear();
        return true;
    }
    // The right press is consumed before the list sees it, so the current item does not move. The
    // popup's actions apply to the row already selected, not to the one under the cursor.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        m_popup->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void OpenDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape works in two steps. With "abc" typed, the first press clears the search; the next
    // press closes the dialog.
    if (event->key() == Qt::Key_Escape) {
        if (!m_mask->text().isEmpty()) {
            m_mask->clear();
            m_mask->setFocus();
        } else {
            close();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void OpenDialog::changeEvent(QEvent* event)
{
    // When the dialog becomes active again, for example after one of its message boxes, focus
    // returns to the search box.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        m_mask->setFocus();
    QDialog::changeEvent(event);
}
