/*
 * Builds the calendar window as a fixed page of frames, labels and two grids placed in twips, and
 * fills it from a CalendarSheet. buildPage ends by displaying the default sheet, so placeholders
 * show before any data. display finds controls by object name, so the names given here are what
 * display and outside lookups such as MSFlexGrid1 and mnuMEMO depend on. Printing hides the window
 * rather than closing it; closing shows the main window and emits closed.
 */
#include "calendar/Frm_CAL.h"

#include "core/MenuCommands.h"
#include "core/OpenRecord.h"
#include "core/TwipSheet.h"
#include "platform/FormPrinting.h"
#include "platform/Print.h"
#include "platform/Prompts.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTableWidget>

namespace calendar {

namespace {

// The page size in twips, like every position and size passed to frame, label and place below.
constexpr int kSheetWidth = 11700;   // twips
constexpr int kSheetHeight = 15750;

using twips::frame;
using twips::label;
using twips::place;
using twips::px;
using twips::sized;

// A value label drawn in a box, as the sheet's key dates are.
void boxed(QLabel* lb)
{
    lb->setFrameShape(QFrame::Box);
    lb->setAlignment(Qt::AlignCenter);
}

// A centred heading in its own frame.
void heading(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h)
{
    QGroupBox* g = frame(parent, name, QString(), l, t, w, h);
    QLabel* lb = label(g, name + QStringLiteral("_titre"), text, 60, 60, w - 120, h - 120);
    lb->setAlignment(Qt::AlignCenter);
    lb->setFont(sized(lb->font(), 13.5, true));
}

// A read-only, headerless grid without scroll bars, so the twip size it is given must hold all its
// rows and columns.
QTableWidget* grid(QWidget* parent, const QString& name, int l, int t, int w, int h)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    place(g, l, t, w, h);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing is selected or edited: the sheet prints as it is filled.
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->setWordWrap(false);
    // Small type without elision: the sheet's narrow columns show their whole texts.
    g->setFont(sized(g->font(), 7, false));
    g->setTextElideMode(Qt::ElideNone);
    // Lets rows be set lower than the header's default minimum, as the twip row heights below
    // need.
    g->verticalHeader()->setMinimumSectionSize(1);
    return g;
}

// The grid's cells from `cells`, header cells (row 0, and column 0 when `headerColumn`) on grey.
void fillGrid(QTableWidget* g, const SheetGrid& cells, bool headerColumn)
{
    // Old items go first, so cells the new data does not reach are left blank rather than stale.
    g->clearContents();
    const QColor header(0xE0, 0xE0, 0xE0);
    // Bounded by both the data and the widget: extra data cells are dropped, and extra table cells
    // stay empty.
    for (int r = 0; r < cells.rows && r < g->rowCount(); ++r)
        for (int c = 0; c < cells.cols && c < g->columnCount(); ++c) {
            const GridCell& cell = cells.at(r, c);
            auto* item = new QTableWidgetItem(cell.text);
            QFont f = g->font();
            f.setBold(cell.bold);
            f.setItalic(cell.italic);
            item->setFont(f);
            // The first column holds names and is left-aligned; the others hold dates and remarks,
            // centred.
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            if (cell.fore.isValid())
                item->setForeground(cell.fore);
            // A cell's own background wins over the grey header fill.
            if (cell.back.isValid())
                item->setBackground(cell.back);
            else if (r == 0 || (headerColumn && c == 0))
                item->setBackground(header);
            g->setItem(r, c, item);
        }
    // A long text ("Consultation Anesthésiste") keeps its whole wording in its narrow column.
    twips::fitCellsToWidth(g);
}

// Widths are in twips and go through px; columns past the list keep their width.
void setColumns(QTableWidget* g, std::initializer_list<int> widthsTwips)
{
    int c = 0;
    for (int w : widthsTwips)
        g->setColumnWidth(c++, px(g, w));
}

} // namespace

Frm_CAL::Frm_CAL(OpenRecord& record)
    : QMainWindow(record.mainWindow(), twips::kSheetWindowFlags),
      m_record(record)
{
    setObjectName(QStringLiteral("Frm_CAL"));
    setWindowTitle(QStringLiteral("Calendrier Gestationnel"));
    // Closing deletes the window, which is why its owner holds it through a QPointer and also
    // clears it on closed.
    setAttribute(Qt::WA_DeleteOnClose);
    buildMenus();
    buildPage();
    // The sheet below the menu bar, scrolled on a smaller screen; Escape anywhere in the window
    // closes it.
    twips::fixToPage(this, m_page);
    // Placed only relative to an existing main window.
    if (record.mainWindow())
        twips::placeOnScreen(this, m_page, record.mainWindow());
}

void Frm_CAL::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("mnuFILE"));
    // Disabled until CalendarCommands connects the patient's memos.
    addMenuCommand(this, file, "mnuMEMO", QStringLiteral("&Mémo"), QKeySequence(Qt::CTRL | Qt::Key_M))->setEnabled(false);
    file->addSeparator();
    QAction* setup = addMenuCommand(this, file, "mnuPrint_CFG", QStringLiteral("&Configurer l'Impression"), {});
    connect(setup, &QAction::triggered, this, [] { prompts::service().pageSetup(printing::sharedPrinter()); });
    QAction* print = addMenuCommand(this, file, "mnuPRINT", QStringLiteral("&Imprimer"), QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(print, &QAction::triggered, this, &Frm_CAL::printSheet);
    file->addSeparator();
    QAction* close = addMenuCommand(this, file, "mnuClose", QStringLiteral("&Fermer"), QKeySequence(Qt::CTRL | Qt::Key_F));
    // Goes through closeEvent, so it shows the main window and emits closed like any other close.
    connect(close, &QAction::triggered, this, &QWidget::close);

    // A bare action on the menu bar, running the same print as mnuPRINT.
    auto* printTop = new QAction(QStringLiteral("[IMPRIMER]"), this);
    printTop->setObjectName(QStringLiteral("mnu_PRINT"));
    menuBar()->addAction(printTop);
    connect(printTop, &QAction::triggered, this, &Frm_CAL::printSheet);
}

void Frm_CAL::buildPage()
{
    m_page = twips::addPage(this, QStringLiteral("Frm_CAL_page"), kSheetWidth, kSheetHeight);
    QWidget* p = m_page;

    QGroupBox* title = frame(p, QStringLiteral("FrameTITRE"), QString(), 240, 60, 10995, 1755);
    m_titleLabel = label(title, QStringLiteral("LabelTITRE"), QStringLiteral("Calendrier Gestationnel"), 120, 240, 10755, 1275);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(sized(m_titleLabel->font(), 24, true));

    QGroupBox* patient = frame(p, QStringLiteral("framePATIENTE"), QStringLiteral("Mlle / Madame"), 360, 1980, 5355, 915);
    label(patient, QStringLiteral("NOM"), QString(), 120, 240, 5115, 330)->setFont(sized(font(), 12, true));
    label(patient, QStringLiteral("DDN"), QString(), 120, 600, 5115, 255);

    QGroupBox* med = frame(p, QStringLiteral("Frame8"), QStringLiteral("Médecin "), 6060, 1980, 5055, 915);
    label(med, QStringLiteral("Label_med_1"), QString(), 120, 240, 4815, 300)->setFont(sized(font(), font().pointSizeF(), true));
    label(med, QStringLiteral("Label_med_2"), QString(), 120, 570, 4815, 285);

    QGroupBox* dates = frame(p, QStringLiteral("FrameDATES"), QStringLiteral("Dates"), 360, 2940, 10755, 975);
    label(dates, QStringLiteral("Label_DDR"), QStringLiteral("Date des Dernières règles"), 120, 270, 3000, 285);
    label(dates, QStringLiteral("lb_DDR"), QString(), 3180, 270, 1500, 285);
    label(dates, QStringLiteral("Label_DDG"), QStringLiteral("Date de Conception"), 120, 600, 3000, 285);
    QLabel* ddg = label(dates, QStringLiteral("DDG"), QString(), 3180, 585, 1500, 315);
    boxed(ddg);
    ddg->setFont(sized(font(), font().pointSizeF(), true));
    label(dates, QStringLiteral("Label_terme"), QStringLiteral("Fin de la prématurité (37 SA)"), 5160, 270, 3840, 285);
    label(dates, QStringLiteral("terme"), QString(), 9060, 270, 1500, 285);
    label(dates, QStringLiteral("Label_dpa"), QStringLiteral("Date Prévue de l'accouchement (9 mois)"), 5160, 600, 3840, 285);
    QLabel* dpa = label(dates, QStringLiteral("dpa"), QString(), 9060, 585, 1500, 315);
    boxed(dpa);
    dpa->setFont(sized(font(), font().pointSizeF(), true));

    heading(p, QStringLiteral("FrameCONSULTATIONS"), QStringLiteral("Consultations"), 240, 4080, 10995, 615);
    m_grid1 = grid(p, QStringLiteral("MSFlexGrid1"), 300, 4860, 10815, 4515);
    m_grid1->setRowCount(kConsultationRows);
    m_grid1->setColumnCount(kConsultationCols);
    setColumns(m_grid1, {1500, 1700, 1700, 1500, 1500, 1500, 1500});
    // Header row 600 twips; the other 18 rows share what is left after 30 twips of margin: (4515 −
    // 600 − 30) / 18 = 215 twips each after integer division.
    m_grid1->setRowHeight(0, px(m_grid1, 600));
    for (int r = 1; r < kConsultationRows; ++r)
        m_grid1->setRowHeight(r, px(m_grid1, (4515 - 600 - 30) / (kConsultationRows - 1)));
    // A click puts the cell's text in the title bar, which printSheet passes to the print routine.
    connect(m_grid1, &QTableWidget::cellClicked, this, [this](int row, int col) {
        const QTableWidgetItem* item = m_grid1->item(row, col);
        setWindowTitle(item ? item->text() : QString());
    });
    connect(m_grid1, &QTableWidget::cellDoubleClicked, this, &Frm_CAL::cellDoubleClicked);

    heading(p, QStringLiteral("FrameCONGES"), QStringLiteral("Congés"), 240, 9540, 11055, 615);
    m_grid2 = grid(p, QStringLiteral("MSFlexGrid2"), 360, 10260, 10755, 975);
    m_grid2->setRowCount(kLeaveRows);
    m_grid2->setColumnCount(kLeaveCols);
    // The four duration columns share the width left after the 2000-twip label column, four
    // 1200-twip columns and 30 twips of margin: (10755 − 2000 − 4800 − 30) / 4 = 981.
    const int duration = (10755 - 2000 - 4 * 1200 - 30) / 4;
    setColumns(m_grid2, {2000, duration, 1200, duration, 1200, duration, 1200, duration, 1200});
    // Rows split the 975-twip height, less 30, evenly.
    for (int r = 0; r < kLeaveRows; ++r)
        m_grid2->setRowHeight(r, px(m_grid2, (975 - 30) / kLeaveRows));

    QGroupBox* leave = frame(p, QStringLiteral("Frame1"), QStringLiteral("Calcul des congés personnalisés"), 240, 11460, 10995, 1695);
    leave->setFont(sized(font(), font().pointSizeF(), true));
    const QFont regular = sized(font(), font().pointSizeF(), false);
    struct Line {
        const char* lead;
        const char* value;
        const char* trail;
        bool boxedValue;
    };
    // Each line yields Label_conges_n and Label_conges_fin_n for n = 1 to 3, and a value label
    // named after its sheet field so display finds it.
    const Line lines[] = {
        {"Votre congé prénatal débute le ", "conges_pre", "(automatique)", true},
        {"Votre congé prénatal pathologique débute le ", "conges_prepatho", "Uniquement sur prescription", false},
        {"Votre congé post natal finit le ", "conges_post", "(automatique)", true},
    };
    // Lines fall at 300, 660 and 1020 twips, 360 apart; the loop leaves top at 1380 for the
    // pathological postnatal date.
    int top = 300;
    int n = 0;
    for (const Line& line : lines) {
        const QString id = QString::number(++n);
        label(leave, QStringLiteral("Label_conges_") + id, QString::fromUtf8(line.lead), 240, top, 4500, 300)->setFont(regular);
        // At 330 twips high against the 300 of its text, it starts 15 higher so both centre on one
        // line.
        QLabel* value = label(leave, QString::fromLatin1(line.value), QString(), 4800, top - 15, 1500, 330);
        if (line.boxedValue) {
            boxed(value);
        } else {
            value->setAlignment(Qt::AlignCenter);
            value->setFont(regular);
        }
        label(leave, QStringLiteral("Label_conges_fin_") + id, QString::fromUtf8(line.trail), 6500, top, 4300, 300)->setFont(regular);
        top += 360;
    }
    // This date has no lead or trail text and uses 6.5-point type.
    QLabel* postPatho = label(leave, QStringLiteral("conges_postpatho"), QString(), 4800, top, 1500, 240);
    postPatho->setAlignment(Qt::AlignCenter);
    postPatho->setFont(sized(font(), 6.5, false));

    // Shows the default sheet's placeholder texts and empty grids until the first real display.
    display(m_sheet);
}

void Frm_CAL::display(const CalendarSheet& sheet)
{
    // Kept so sheet() returns what is shown; CalendarCommands starts its refresh from it to keep
    // the prescriber lines.
    m_sheet = sheet;
    // Labels are looked up by the object names set in buildPage; a name with no label is skipped.
    auto text = [this](const char* name, const QString& value) {
        if (auto* lb = m_page->findChild<QLabel*>(QString::fromLatin1(name)))
            lb->setText(value);
    };
    m_page->findChild<QGroupBox*>(QStringLiteral("framePATIENTE"))->setTitle(sheet.patientCaption);
    text("NOM", sheet.NOM);
    text("DDN", sheet.DDN);
    text("Label_med_1", sheet.prescriberName);
    text("Label_med_2", sheet.prescriberAddress);
    text("lb_DDR", sheet.lb_DDR);
    text("DDG", sheet.DDG);
    text("terme", sheet.terme);
    text("dpa", sheet.dpa);
    text("conges_pre", sheet.conges_pre);
    text("conges_prepatho", sheet.conges_prepatho);
    text("conges_post", sheet.conges_post);
    text("conges_postpatho", sheet.conges_postpatho);
    // Only the leave table has a grey first column.
    fillGrid(m_grid1, sheet.consultations, false);
    fillGrid(m_grid2, sheet.leaveTable, true);
}

void Frm_CAL::cellDoubleClicked(int row, int col)
{
    const QTableWidgetItem* item = m_grid1->item(row, col);
    const QString text = item ? item->text() : QString();
    // The cell's text is shown first, whatever it is, even when empty.
    prompts::msgBox(text);
    if (text == QStringLiteral("Dépistage T21"))
        m_record.showMainWindow();
    else if (QAction* consent = m_record.command(QStringLiteral("mnu_TriploTest"));
             text == QStringLiteral("TriploTest") && consent && consent->isEnabled())
        consent->trigger();
}

void Frm_CAL::showAgain()
{
    // Clearing the flag marks the window as shown again rather than hidden by a print.
    m_hiddenAfterPrint = false;
    show();
    raise();
    activateWindow();
}

void Frm_CAL::printSheet()
{
    // Only a cancel keeps the window up; any other result hides it but keeps it alive, so open()
    // can show the same contents again.
    if (printing::askAndPrintForm(m_page, windowTitle()) == printing::FormPrint::Cancelled)
        return;
    m_hiddenAfterPrint = true;
    hide();
    m_record.showMainWindow();
}

void Frm_CAL::closeEvent(QCloseEvent* event)
{
    // The main window is shown before the base handler runs, even if the close ends up refused.
    m_record.showMainWindow();
    QMainWindow::closeEvent(event);
    // closed is emitted only for an accepted close, so the owner drops the window only when it is
    // really going.
    if (event->isAccepted())
        emit closed();
}

} // namespace calendar
