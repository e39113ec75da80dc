/*
 * Builds the bar as a frameless tool window of three coloured rows, each row being a frame with a
 * caption and labels. The frame and each label become drop targets through acceptFileDrops, each
 * with its own prefix, so a drop on a label files under the label's prefix and a drop elsewhere in
 * the row files under the frame's. The bar filters the mouse events of every label and of "AIDE":
 * a click or double click opens a label's last document through m_open, and "AIDE" shows the help.
 * The bar starts hidden, and placeUnder positions it.
 */
#include "documents/DragBar.h"

#include "platform/Prompts.h"
#include "platform/WindowPlacement.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace documents {

namespace {

// Each label carries its prefix and its click mode as dynamic properties; eventFilter reads them
// back. A watched object without a prefix falls through to the base filter.
const char* const kPrefixProperty = "dragPrefix";
const char* const kSingleClickProperty = "dragSingleClick";

// Without setAutoFillBackground, a label or frame would not paint the palette's Window colour at
// all.
void paint(QWidget* w, const QColor& back, const QColor& fore)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, fore);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

DragBar::DragBar(QWidget* owner, FileHandler file, std::function<void(const QString&)> open)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
    , m_file(std::move(file))
    , m_open(std::move(open))
{
    setObjectName(QStringLiteral("Form_DRAG"));
    setWindowTitle(QStringLiteral("Drag and Doc"));
    // White background with black text for the bar's margins around the rows.
    paint(this, Qt::white, Qt::black);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    const QColor darkBlue(0, 0, 128), orange(255, 128, 0), yellow(255, 255, 0);
    rows->addWidget(addFrame("Frame1", QStringLiteral("Biologie"), QStringLiteral("BIO_"),
                             {{"Label1", "DDG", "DDG_"},
                              {"Label3", "TRIPLO-TEST", "TRIPLO-TEST_"},
                              {"Label9", "CARYOTYPE", "CARYOTYPE_"},
                              {"Label17", "DIAB", "DIAB_"},
                              {"Label2", "PN6", "PN6_"}},
                             darkBlue, Qt::white));
    rows->addWidget(addFrame("Frame2", QStringLiteral("Echographie"), QStringLiteral("ECHO_"),
                             {{"Label7", "ECHO_12SA", "ECHO-12SA_", true},
                              {"Label11", "ECHO_17-18", "ECHO_17-18_"},
                              {"Label25", "MORPHO", "MORPHO_"},
                              {"Label8", "ECHO_32SA", "ECHO-32SA_"}},
                             orange, Qt::white));
    // Plain captions: the bar takes no focus, so no caption has an access key.
    rows->addWidget(addFrame("Frame3", QStringLiteral("Consultations"), QStringLiteral("CS_"),
                             {{"Label24", "PN", "PN_"},
                              {"Label10", "AMNIO", "AMNIO_"},
                              {"Label4", "ENDOCRINO", "ENDOCRINO_"},
                              {"Label5", "ACCOUCHEMENT", "ACC_"}},
                             yellow, Qt::black));
    // "AIDE" at the far right of the first row: help, no drop.
    auto* help = new QLabel(QStringLiteral("AIDE"), this);
    help->setObjectName(QStringLiteral("Label6"));
    help->setFrameShape(QFrame::Box);
    help->setAlignment(Qt::AlignCenter);
    QFont bold = help->font();
    bold.setBold(true);
    help->setFont(bold);
    paint(help, Qt::red, Qt::white);
    // The help label goes through the same eventFilter as the drop labels, which matches it by its
    // object name.
    help->installEventFilter(this);
    // addFrame gives every frame a QHBoxLayout, so the cast holds, and "AIDE" goes after Frame1's
    // labels.
    if (auto* first = findChild<QFrame*>(QStringLiteral("Frame1")))
        static_cast<QHBoxLayout*>(first->layout())->addWidget(help);
    // The bar stays hidden until its owner shows it.
    hide();
}

// Returns the frame with its caption and labels. The frame's drop prefix covers the whole row,
// except where a label takes the drop itself.
QFrame* DragBar::addFrame(const char* name, const QString& caption, const QString& prefix, const QList<LabelSpec>& labels,
                          const QColor& back, const QColor& fore)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(4, 2, 4, 2);
    auto* title = new QLabel(caption, frame);
    title->setObjectName(QString::fromLatin1(name) + QStringLiteral("_caption"));
    // Every caption is at least as wide as "Echographie ", so the labels of the three rows start
    // at the same x.
    title->setMinimumWidth(title->fontMetrics().horizontalAdvance(QStringLiteral("Echographie ")));
    row->addWidget(title);
    // The frame first: its labels then take their own drops.
    acceptFileDrops(frame, prefix, m_file);
    for (const LabelSpec& spec : labels) {
        auto* label = new QLabel(QString::fromUtf8(spec.caption), frame);
        label->setObjectName(QString::fromLatin1(spec.name));
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        // Plain text keeps a caption from ever being read as rich text.
        label->setTextFormat(Qt::PlainText);
        paint(label, back, fore);
        const QString labelPrefix = QString::fromLatin1(spec.prefix);
        label->setProperty(kPrefixProperty, labelPrefix);
        label->setProperty(kSingleClickProperty, spec.singleClick);
        label->installEventFilter(this);
        // A stretch of 1 on every label shares the row's free width equally among them.
        row->addWidget(label, 1);
        // The label's prefix is fixed here through the inline overload that wraps a constant.
        acceptFileDrops(label, labelPrefix, m_file);
    }
    return frame;
}

// A null window leaves the bar where it is. For example, a window whose frame is at (100, 50) and
// 1200×800 gives a bar at (100, 850), 1200 wide, as tall as its size hint.
void DragBar::placeUnder(QWidget* window)
{
    if (!window)
        return;
    const QRect outer = window->frameGeometry();
    QRect bar(outer.left(), outer.top() + outer.height(), outer.width(), sizeHint().height());
    // Always inside the screen's available area, every row within reach: without room below the
    // window, the bar sits at the bottom of the area, over the window's lower edge.
    if (const QRect area = windowplacement::availableArea(window); area.isValid()) {
        bar.setWidth(qMin(bar.width(), area.width()));
        bar = windowplacement::movedInside(bar, area);
    }
    setGeometry(bar);
}

// Static: it uses no bar state, so the help can be shown without a bar.
void DragBar::showHelp()
{
    prompts::msgBox(QStringLiteral(
                        "Ce tableau permet de classer et de consulter rapidement les documents du patient liés à sa grossesse\n"
                        "\n"
                        "-1- POUR CLASSER UN DOCUMENT: Il suffit de le déposer avec la souris sur l'étiquette correspondante\n"
                        "-2- POUR LIRE UN DOCUMENT: Il suffit de double-cliquer sur l'étiquette ad-hoc\n"
                        "\n"
                        "Pour accéder à tous les documents utilisez le bouton DOCS de la barre de menu latérale droite"),
                    QStringLiteral("AIDE DRAG AND DOC"), prompts::Icon::Information);
}

// Only left-button releases and left-button double clicks are handled; every other event goes to
// the base filter. "AIDE" shows its help on release and swallows the double click. A label opens
// its document on release when it is single-click, and on double click otherwise; the other kind
// of event returns false and Qt goes on delivering it.
bool DragBar::eventFilter(QObject* watched, QEvent* event)
{
    const bool release = event->type() == QEvent::MouseButtonRelease;
    const bool dblClick = event->type() == QEvent::MouseButtonDblClick;
    // The cast holds because only mouse-button event types reach it.
    if ((!release && !dblClick) || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    if (watched->objectName() == QStringLiteral("Label6")) {
        if (release)
            showHelp();
        return true;
    }
    const QString prefix = watched->property(kPrefixProperty).toString();
    if (prefix.isEmpty())
        return QWidget::eventFilter(watched, event);
    const bool single = watched->property(kSingleClickProperty).toBool();
    if ((single && release) || (!single && dblClick)) {
        m_open(prefix);
        return true;
    }
    return false;
}

} // namespace documents
