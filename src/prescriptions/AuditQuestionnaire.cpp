/*
 * Builds a read-only AUDIT sheet window: a File menu, then a fixed page measured in twips that
 * holds a black title band over a 12 by 6 table whose texts come from the AuditQuestions
 * functions. The constructor must build the page before twips::fixToPage sizes the window to it.
 * openSheet centres and shows the window, and printSheet prints the page widget through the form
 * printer. Closing shows the main window again and emits closed(), after which the window deletes
 * itself.
 */
#include "prescriptions/AuditQuestionnaire.h"

#include "core/MenuCommands.h"
#include "core/OpenRecord.h"
#include "core/TwipSheet.h"
#include "core/WidgetProps.h"
#include "platform/FormPrinting.h"
#include "platform/Print.h"
#include "platform/Prompts.h"
#include "platform/WindowPlacement.h"
#include "prescriptions/AuditQuestions.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTableWidget>

namespace prescriptions {

namespace {

// Twelve rows: the header row, the ten questions, and one more row built the same way that stays
// blank, since it has no question and auditChoices(11) is empty.
constexpr int kRows = 12;
// The question column plus one column for each score from 0 to 4.
constexpr int kCols = 6;
constexpr int kQuestionWidth = 6000; // twips
constexpr int kScoreWidth = 800;
constexpr int kHeaderHeight = 1200;
constexpr int kRowHeight = 800;
constexpr int kMargin = 120;
constexpr int kBandHeight = 375;
constexpr qreal kChoicePoints = 7;    // an answer's type, made smaller until it fits its box
constexpr qreal kSmallestChoicePoints = 5;

// 6000 + 5 × 800 + 30 = 10030 twips wide; the band above the grid takes the same width.
constexpr int kGridWidth = kQuestionWidth + (kCols - 1) * kScoreWidth + 30;
// 1200 + 11 × 800 + 30 = 10030 twips tall.
constexpr int kGridHeight = kHeaderHeight + (kRows - 1) * kRowHeight + 30;
// The grid starts below the band, with a margin above and below the band: 120 + 375 + 120 = 615.
constexpr int kGridTop = kMargin + kBandHeight + kMargin;
constexpr int kSheetWidth = kGridWidth + 2 * kMargin;
// The page is 10270 × 10765 twips: the band and the grid with kMargin all round.
constexpr int kSheetHeight = kGridTop + kGridHeight + kMargin;

// `font`, or a smaller size of it, in which `text` wraps within `box` (a small margin kept).
QFont fittingFont(QFont font, const QString& text, const QSize& box)
{
    // Only the width limits the wrapping; the very tall height lets boundingRect report the whole
    // wrapped height, which is then compared with the box.
    const QRect inside(0, 0, box.width() - 4, 100000);
    // Steps down by half a point, from 7 through 6.5, 6 and 5.5 to 5, and stops there even when
    // the text is still too tall.
    while (font.pointSizeF() > kSmallestChoicePoints
           && QFontMetrics(font).boundingRect(inside, Qt::TextWordWrap | Qt::AlignCenter, text).height() > box.height())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

} // namespace

AuditQuestionnaire::AuditQuestionnaire(OpenRecord& record)
    : QMainWindow(record.mainWindow(), twips::kSheetWindowFlags),
      m_record(record)
{
    setObjectName(QStringLiteral("FrmInfo_AUDIT"));
    setWindowTitle(auditTitle());
    // Qt deletes the window after it closes, so holders must not use the pointer after closed().
    setAttribute(Qt::WA_DeleteOnClose);
    buildMenus();
    buildPage();
    // Needs m_page, so it runs after buildPage.
    twips::fixToPage(this, m_page);
}

void AuditQuestionnaire::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("mnuFICHIER"));
    // The questionnaire keeps no answer: there is nothing to save.
    addMenuCommand(this, file, "mnu_SAVE", QStringLiteral("&Enregistrer"), QKeySequence(Qt::CTRL | Qt::Key_S))->setEnabled(false);
    file->addSeparator();
    connect(addMenuCommand(this, file, "mnu_print_config", QStringLiteral("&Configurer l'impression")), &QAction::triggered, this,
            [] { prompts::service().pageSetup(printing::sharedPrinter()); });
    connect(addMenuCommand(this, file, "mnu_print", QStringLiteral("&Imprimer"), QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, &AuditQuestionnaire::printSheet);
    file->addSeparator();
    connect(addMenuCommand(this, file, "mnu_CLOSE", QStringLiteral("&Fermer"), QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, &QWidget::close);
}

void AuditQuestionnaire::buildPage()
{
    m_page = twips::addPage(this, QStringLiteral("FrmInfo_AUDIT_page"), kSheetWidth, kSheetHeight);
    m_page->setFont(twips::sized(m_page->font(), 8, false));

    auto* band = new QLabel(auditTitle(), m_page);
    band->setObjectName(QStringLiteral("label_info_1"));
    twips::place(band, kMargin, kMargin, kGridWidth, kBandHeight);
    widgetprops::setColours(band, Qt::black, Qt::white);
    band->setAutoFillBackground(true);
    band->setAlignment(Qt::AlignCenter);
    band->setFont(twips::sized(m_page->font(), 12, true));

    m_grid = new QTableWidget(kRows, kCols, m_page);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    twips::place(m_grid, kMargin, kGridTop, kGridWidth, kGridHeight);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No editing, selection or focus: the grid is only a form to print.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setWordWrap(true);
    // A minimum section size of 1 lets rows and columns take the exact pixel sizes converted from
    // twips, even when these are below the style's default minimum.
    m_grid->verticalHeader()->setMinimumSectionSize(1);
    m_grid->horizontalHeader()->setMinimumSectionSize(1);
    // Widths and heights are converted from twips to pixels through the grid widget before they
    // are set.
    m_grid->setColumnWidth(0, twips::px(m_grid, kQuestionWidth));
    for (int c = 1; c < kCols; ++c)
        m_grid->setColumnWidth(c, twips::px(m_grid, kScoreWidth));
    m_grid->setRowHeight(0, twips::px(m_grid, kHeaderHeight));
    for (int r = 1; r < kRows; ++r)
        m_grid->setRowHeight(r, twips::px(m_grid, kRowHeight));

    // Row 0 and column 0 are header cells, on grey as a grid's fixed cells are. Each answer
    // box carries its choice, in smaller type, under its score.
    const QColor header(0xE0, 0xE0, 0xE0);
    const QFont bold = twips::sized(m_page->font(), 8, true);
    const QFont choice = twips::sized(m_page->font(), kChoicePoints, false);
    const QStringList top = auditHeaderRow();
    const QStringList questions = auditQuestions();
    // Row 0 takes the header row, column 0 takes question r, and the other cells take the choice
    // under score c - 1 of question r. For example, r = 3 and c = 2 gives the second choice of
    // question 3, under score 1. value() gives an empty string when the index is out of range.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            QString text;
            if (r == 0)
                text = top.at(c);
            else if (c == 0 && r - 1 < questions.size())
                text = questions.at(r - 1);
            else if (c > 0)
                text = auditChoices(r).value(c - 1);
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            if (c == 0)
                item->setFont(bold);
            else if (r > 0)
                item->setFont(fittingFont(choice, text, QSize(m_grid->columnWidth(c), m_grid->rowHeight(r))));
            if (r == 0 || c == 0)
                item->setBackground(header);
            m_grid->setItem(r, c, item);
        }
}

void AuditQuestionnaire::openSheet()
{
    // With no owner, centreOn uses the screen's available area both to centre the window on and to
    // keep it inside.
    windowplacement::centreOn(this, nullptr);
    show();
    raise();
    activateWindow();
}

void AuditQuestionnaire::printSheet()
{
    QString error;
    // Only a failure is reported; a cancelled dialog or a finished print returns quietly.
    if (printing::askAndPrintForm(m_page, windowTitle(), &error) == printing::FormPrint::Failed)
        prompts::msgBox(error, windowTitle(), prompts::Icon::Error);
}

void AuditQuestionnaire::closeEvent(QCloseEvent* event)
{
    // The side toolbar hid the main window while the questionnaire is open.
    m_record.showMainWindow();
    // The base handler decides whether the close is accepted; closed() is emitted only when the
    // window really closes.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

} // namespace prescriptions
