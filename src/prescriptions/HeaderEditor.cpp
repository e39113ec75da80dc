/*
 * A dialog-style window for editing the letterhead. The constructor builds the menus and the page.
 * Each line label's click reaches `editLine` with that label's index, and the place label's click
 * reaches `changePlace`. `open` re-reads the header file through `reload` every time, so the
 * window shows the file and not older edits kept in `m_header`. Each accepted change goes straight
 * to the file. Because of `WA_DeleteOnClose`, an accepted close deletes the window after `closed`
 * is emitted.
 */
#include "prescriptions/HeaderEditor.h"

#include "core/IdentityInput.h"
#include "core/OpenRecord.h"
#include "model/TextForms.h"
#include "platform/Prompts.h"
#include "prescriptions/PlacePrompts.h"
#include "prescriptions/SheetTexts.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

namespace prescriptions {

namespace {

constexpr int kWidth = 10200; // twips
constexpr int kHeight = 6300;

const char* const kHelp[] = {
    "1- Cliquez sur une des lignes pour l'éditer ou la modifier",
    "2- Tapez ou corrigez le texte, exemple 'Docteur Machin' et validez (OK)",
    "3- Choisissez ensuite ou modifiez le style de la ligne (exemple GRAS) et validez",
    "4- Fermer complètement le formulaire des entêtes (OK)",
    "",
    "5- Les données sont immédiatement enregistrées en mémoire mais ne sont reportées sur l'ordonnance que :",
    "   --- Si vous fermez puis réouvrez la page",
    "   --- Soit en appuyant simplement sur F5",
};

} // namespace

HeaderEditor::HeaderEditor(OpenRecord& record)
    : QMainWindow(record.mainWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_record(record)
{
    setObjectName(QStringLiteral("Frm_ENTETE"));
    setWindowTitle(QStringLiteral("Entête Ordonnances"));
    // Qt deletes the object once a close is accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    buildMenus();
    buildPage();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Window context lets Escape close the editor whichever child has focus.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void HeaderEditor::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("mnuFichier"));
    auto* close = new QAction(QStringLiteral("&Fermer"), this);
    close->setObjectName(QStringLiteral("mnuFermer"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    file->addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

void HeaderEditor::buildPage()
{
    QWidget* page = twips::addPage(this, QStringLiteral("Frm_ENTETE_page"), kWidth, kHeight);

    // A right edge 240 twips short of the page matches the lines' 240-twip left margin.
    m_block = addHeaderBlock(page, kWidth - 240);
    for (int i = 0; i < kHeaderLines; ++i)
        connect(m_block.lines[std::size_t(i)], &ClickLabel::clicked, this, [this, i] { editLine(i); });
    connect(m_block.place, &ClickLabel::clicked, this, &HeaderEditor::changePlace);

    QStringList help;
    for (const char* line : kHelp)
        help << QString::fromUtf8(line);
    // The panel spans 2820 to 5340, above the OK button at 5520.
    QLabel* panel = addLabel(page, QStringLiteral("Label1"), help.join(QLatin1Char('\n')), 240, 2820, kWidth - 480, 2520);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel->setWordWrap(true);
    setBoxed(panel, true);

    auto* ok = new QPushButton(QStringLiteral("&Ok"), page);
    ok->setObjectName(QStringLiteral("Command1"));
    place(ok, kWidth - 1800, 5520, 1560, 495);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    // The page sits below the menu bar, so the window also needs the bar's height.
    setFixedSize(page->width(), page->height() + menuBar()->sizeHint().height());
}

void HeaderEditor::reload()
{
    const QString config = m_record.configFolder();
    m_header = readHeader(config);
    m_block.show(m_header, true);
    // The date is always `signingDateText()` here: `changePlace` stores only the place, so a date
    // typed there is lost on the next open.
    m_block.place->setText(placeAndDate(readPlace(config), signingDateText()));
}

void HeaderEditor::open(bool modal)
{
    reload();
    // Modality is changed only while the window is hidden, so opening a window that is already
    // shown keeps its first modality.
    if (!isVisible())
        setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    show();
    raise();
    activateWindow();
}

void HeaderEditor::editLine(int line)
{
    // Guards the index used for `m_header` and `m_block.lines`.
    if (line < 0 || line >= kHeaderLines)
        return;
    HeaderLine& current = m_header[std::size_t(line)];
    // The line as the header file can store it: a letter Windows-1252 lacks becomes its closest
    // form, so that every sheet shows what the editor shows.
    const QString text = identityinput::storable(prompts::inputBox(
        QStringLiteral("Entrez la ligne ") + QString::number(line + 1), QStringLiteral("ENTETE"), current.text));
    // An empty answer (or Cancel) changes nothing: a line is never emptied here.
    if (text.isEmpty())
        return;
    // The text is stored and written before the font dialog, so cancelling the font keeps the new
    // text.
    const QString config = m_record.configFolder();
    current.text = text;
    m_block.lines[std::size_t(line)]->setText(text);
    writeLineText(config, line, text);

    QFont font = current.font();
    // Cancelling the font dialog leaves the line's font as it was, both in memory and in the file.
    if (!prompts::service().chooseFont(font, QStringLiteral("ENTETE")))
        return;
    // `withFont` keeps the text, and it also keeps the old size when the chosen font reports no
    // point size.
    current = withFont(current, font);
    m_block.lines[std::size_t(line)]->setFont(current.font());
    writeLineFont(config, line, font);
}

void HeaderEditor::changePlace()
{
    // Only the place is written by `askPlaceAndDate`; the confirmed date appears only until the
    // next reload.
    const auto answer = askPlaceAndDate(m_record.configFolder(), signingDateText());
    if (answer)
        m_block.place->setText(placeAndDate(answer->place, answer->date));
}

void HeaderEditor::closeEvent(QCloseEvent* event)
{
    // The base handler runs first, so `closed` is emitted only for a close that is actually
    // accepted.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

} // namespace prescriptions
