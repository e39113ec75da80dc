/*
 * Builds the formula dialog once and refills it for each page. The constructor creates four
 * word-wrapped, selectable plain-text labels and a read-only fixed-width box for the formula, lays
 * them out in a grid beside bold right-aligned captions with a close button, and records the box's
 * usual height. showPage writes all five fields of a page, sets the formula box height, resizes
 * the fixed-size dialog, centres it on its parent and brings it to the front.
 */
#include "risk/FormulaWindow.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QLabel* field(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    // With plain text, a page text containing < or & is shown literally and never interpreted as
    // rich text.
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QLabel* caption(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

FormulaWindow::FormulaWindow(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Formules Magiques"));
    // While the dialog is visible, every other window of the application is blocked from input.
    setWindowModality(Qt::ApplicationModal);

    m_title = field(this, "Label1");
    QFont titleFont(QStringLiteral("serif"));
    titleFont.setStyleHint(QFont::Serif);
    titleFont.setPointSize(font().pointSize() + 6);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    titleFont.setUnderline(true);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);

    m_source = field(this, "Source");
    m_formula = new QPlainTextEdit(this);
    m_formula->setObjectName(QStringLiteral("Text1"));
    m_formula->setReadOnly(true);
    m_formula->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_formula->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Usual height is five lines of the fixed font plus a margin; tall pages get twice this value.
    m_formulaHeight = m_formula->fontMetrics().lineSpacing() * 5 + 12;
    m_arguments = field(this, "Arguments");
    m_advice = field(this, "Conseils");
    QPalette blue = m_advice->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_advice->setPalette(blue);

    auto* close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setDefault(true);
    // accept only hides the dialog, so FormulaCommands keeps the same object and shows it again on
    // the next command.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_title, 0, 0, 1, 2);
    grid->addWidget(caption(this, QStringLiteral("Source")), 1, 0);
    grid->addWidget(m_source, 1, 1);
    grid->addWidget(caption(this, QStringLiteral("Formule")), 2, 0);
    grid->addWidget(m_formula, 2, 1);
    grid->addWidget(caption(this, QStringLiteral("Arguments")), 3, 0);
    grid->addWidget(m_arguments, 3, 1);
    grid->addWidget(caption(this, QStringLiteral("Conseils")), 4, 0);
    grid->addWidget(m_advice, 4, 1);
    grid->addWidget(close, 5, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog sized to its page
    // Without a minimum width, word-wrapped labels in a fixed-size layout could be laid out narrow
    // and very tall.
    for (QLabel* l : {m_source, m_arguments, m_advice})
        l->setMinimumWidth(560);
}

void FormulaWindow::showPage(const formulas::FormulaPage& page)
{
    m_title->setText(page.title);
    m_source->setText(page.source);
    m_formula->setPlainText(page.formula);
    m_arguments->setText(page.arguments);
    m_advice->setText(page.advice);
    // The height is set on every page, so a normal page shown after a tall one shrinks the box
    // back.
    m_formula->setFixedHeight(page.tallFormula ? 2 * m_formulaHeight : m_formulaHeight);
    // adjustSize runs before centring so that rect() already has the new page's size.
    adjustSize();
    if (QWidget* main = parentWidget())
        move(main->frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}
