#include "platform/QtPrompts.h"

#include "platform/FrenchFileColumns.h"

#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTreeView>
#include <QHeaderView>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>

namespace prompts {

namespace {

// A strip of controls without a frame (the "Drag and Doc" bar): a box over it would sit at
// the screen's edge.
bool isToolStrip(const QWidget* w)
{
    return w->windowType() == Qt::Tool && (w->windowFlags() & Qt::FramelessWindowHint);
}

// The window a dialog belongs to: the modal dialog in front, else the active window, else the
// program's visible main window. Never a hidden window (a dialog owned by one is placed as if it
// had no owner), nor a tool strip.
QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (QWidget* active = QApplication::activeWindow();
        active && active->isVisible() && !isToolStrip(active))
        return active;
    QWidget* fallback = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || isToolStrip(w))
            continue;
        if (qobject_cast<QMainWindow*>(w))
            return w;
        if (!fallback)
            fallback = w;
    }
    return fallback;
}

// Once shown, a dialog has the size it gives itself (a message box computes its own then):
// it is narrowed to the screen when wider, and centred again with that size.
class ShownPlacement : public QObject {
public:
    explicit ShownPlacement(QWidget* dialog)
        : QObject(dialog)
        , m_dialog(dialog)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { place(); });
        return false;
    }

private:
    void place()
    {
        const QRect area = windowplacement::availableArea(m_dialog, m_dialog->parentWidget());
        const QMargins deco = windowplacement::decoration(m_dialog);
        const int widest = area.width() - deco.left() - deco.right();
        if (m_dialog->width() > widest) {
            const int height = m_dialog->layout() && m_dialog->layout()->hasHeightForWidth()
                ? m_dialog->layout()->totalHeightForWidth(widest)
                : m_dialog->height();
            if (qobject_cast<QMessageBox*>(m_dialog))
                m_dialog->setFixedSize(widest, height);
            else
                m_dialog->resize(widest, height);
        }
        QWidget* owner = m_dialog->parentWidget();
        const QSize frame = m_dialog->size().grownBy(deco);
        const QRect over = owner && owner->isVisible() ? owner->window()->frameGeometry() : area;
        windowplacement::setFrameGeometry(m_dialog, QRect(windowplacement::centred(frame, over, area), frame), area);
    }

    QWidget* m_dialog;
};

// Centres a dialog on the window it belongs to (on the screen without one) and, once the dialog
// is closed, gives the keyboard focus back to the control that had it.
class DialogScope {
public:
    explicit DialogScope(QWidget* dialog)
        : m_focus(QApplication::focusWidget())
    {
        windowplacement::centreOn(dialog, dialog->parentWidget());
        new ShownPlacement(dialog);
    }
    ~DialogScope()
    {
        if (!m_focus)
            return;
        QWidget* window = m_focus->window();
        if (!window->isVisible())
            return;
        window->activateWindow();
        m_focus->setFocus(Qt::OtherFocusReason);
    }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

private:
    QPointer<QWidget> m_focus;
};

// A dialog's title the window manager would cut: the dialog is widened to show it whole,
// within `widest`, the client width it may take. A title too long for that is given back, for
// the caller to put at the top of the dialog's text; otherwise nothing.
QString wholeTitle(QWidget* dialog, const QString& title, int widest)
{
    const QMargins deco = windowplacement::decoration(dialog);
    const int needed = windowplacement::titleBarWidth(title, QFontMetrics(windowplacement::titleFont())) - deco.left()
        - deco.right();
    const windowplacement::TitleFit fit = windowplacement::fitTitle(0, needed, widest);
    if (fit.repeatTitle)
        return title;
    // Both dialogs size themselves from their layouts: the layout holds the width. A message box
    // takes a spacer across its grid; an input box, whose layout is made when it is shown, a
    // prompt as wide.
    if (auto* grid = qobject_cast<QGridLayout*>(qobject_cast<QMessageBox*>(dialog) ? dialog->layout() : nullptr)) {
        const QMargins m = grid->contentsMargins();
        grid->addItem(new QSpacerItem(fit.width - m.left() - m.right(), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    } else if (auto* prompt = dialog->findChild<QLabel*>()) {
        QStyle* style = dialog->style();
        prompt->setMinimumWidth(fit.width - style->pixelMetric(QStyle::PM_LayoutLeftMargin)
                                - style->pixelMetric(QStyle::PM_LayoutRightMargin));
    }
    return {};
}

// The widest a dialog's client area may be on the screen it opens on.
int widestDialog(QWidget* dialog)
{
    const QRect area = windowplacement::availableArea(dialog, dialog->parentWidget());
    const QMargins deco = windowplacement::decoration(dialog);
    return area.width() - deco.left() - deco.right();
}

// A message box grows no wider than Qt lets it (its size is its own): at most the screen's
// width less 480 pixels, and 1000 pixels, on a screen wider than 1024.
int widestMessageBox(QWidget* box)
{
    const int screen = windowplacement::availableArea(box, box->parentWidget()).width();
    const int limit = screen <= 1024 ? screen : qMin(screen - 480, 1000);
    return qMin(limit, widestDialog(box));
}

// The title above the text, set apart by an empty line.
QString withTitle(const QString& title, const QString& text)
{
    return title.isEmpty() ? text : title + QLatin1String("\n\n") + text;
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok: break;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QString windowTitle(const QString& title)
{
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

// Message texts separate their lines with CR LF; labels want LF alone.
QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// "Fiches|*.t21;*.t2x|Tous|*.*" -> "Fiches (*.t21 *.t2x);;Tous (*.*)"
QString fromCommonDialogForm(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        entries << parts.at(i).trimmed() + QLatin1String(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return entries.join(QLatin1String(";;"));
}

QString withCaseVariants(const QString& patterns)
{
    QStringList out;
    for (const QString& p : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (const QString& variant : {p, p.toLower(), p.toUpper()}) {
            if (!out.contains(variant))
                out << variant;
        }
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

QString buttonText(Answer answer)
{
    switch (answer) {
    case Answer::Ok: break;
    case Answer::Cancel: return QStringLiteral("Annuler");
    case Answer::Yes: return QStringLiteral("Oui");
    case Answer::No: return QStringLiteral("Non");
    case Answer::Retry: return QStringLiteral("Réessayer");
    case Answer::Abort: return QStringLiteral("Abandonner");
    case Answer::Ignore: return QStringLiteral("Ignorer");
    }
    return QStringLiteral("OK");
}

QString buttonCaption(Answer answer)
{
    switch (answer) {
    case Answer::Ok: break;
    case Answer::Cancel: return QStringLiteral("&Annuler");
    case Answer::Yes: return QStringLiteral("&Oui");
    case Answer::No: return QStringLiteral("&Non");
    case Answer::Retry: return QStringLiteral("&Réessayer");
    case Answer::Abort: return QStringLiteral("A&bandonner");
    case Answer::Ignore: return QStringLiteral("&Ignorer");
    }
    return QStringLiteral("OK");
}

QString dialogFilter(const QString& filter)
{
    QString qtForm = filter;
    if (filter.contains(QLatin1Char('|')) && !filter.contains(QLatin1String(";;")))
        qtForm = fromCommonDialogForm(filter);
    static const QRegularExpression group(QStringLiteral("\\(([^()]*)\\)"));
    QString result;
    qsizetype last = 0;
    auto it = group.globalMatch(qtForm);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result += qtForm.mid(last, m.capturedStart(1) - last);
        result += withCaseVariants(m.captured(1));
        last = m.capturedEnd(1);
    }
    result += qtForm.mid(last);
    return result;
}

Answer QtPromptService::message(const Message& m)
{
    QMessageBox box(dialogParent());
    box.setIcon(qtIcon(m.icon));
    box.setWindowTitle(windowTitle(m.title));
    box.setTextFormat(Qt::PlainText);
    box.setText(withTitle(wholeTitle(&box, box.windowTitle(), widestMessageBox(&box)), displayText(m.text)));
    const QList<Answer> offered = answersOf(m.buttons);
    for (Answer a : offered)
        box.addButton(qtButton(a))->setText(buttonCaption(a));
    box.setDefaultButton(qtButton(offered.contains(m.defaultButton) ? m.defaultButton : offered.first()));
    box.setEscapeButton(box.button(qtButton(escapeAnswer(m.buttons))));
    const DialogScope scope(&box);
    box.exec();
    for (Answer a : offered) {
        if (box.clickedButton() == box.button(qtButton(a)))
            return a;
    }
    return escapeAnswer(m.buttons);
}

QString QtPromptService::input(const QString& prompt, const QString& title, const QString& proposed)
{
    QInputDialog dialog(dialogParent());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(windowTitle(title));
    dialog.setLabelText(displayText(prompt));
    if (const QString heading = wholeTitle(&dialog, dialog.windowTitle(), widestDialog(&dialog)); !heading.isEmpty())
        dialog.setLabelText(withTitle(heading, displayText(prompt)));
    dialog.setTextValue(proposed);
    dialog.setOkButtonText(buttonText(Answer::Ok));
    dialog.setCancelButtonText(buttonText(Answer::Cancel));
    const DialogScope scope(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

QString QtPromptService::secret(const QString& prompt, const QString& title)
{
    QInputDialog dialog(dialogParent());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setWindowTitle(windowTitle(title));
    dialog.setLabelText(displayText(prompt));
    if (const QString heading = wholeTitle(&dialog, dialog.windowTitle(), widestDialog(&dialog)); !heading.isEmpty())
        dialog.setLabelText(withTitle(heading, displayText(prompt)));
    dialog.setOkButtonText(buttonText(Answer::Ok));
    dialog.setCancelButtonText(buttonText(Answer::Cancel));
    const DialogScope scope(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

namespace {

// A file dialog wide enough for its columns (name, size, type, date) to show their texts whole
// on a laptop's screen, the name taking what is left; sizes and dates written in French.
void showColumnsWhole(QFileDialog& dialog)
{
    const QScreen* screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
    const int roomy = dialog.fontMetrics().averageCharWidth() * 150;
    const int width = screen ? qMin(roomy, screen->availableGeometry().width() - 40) : roomy;
    dialog.setMinimumWidth(qMax(dialog.minimumSizeHint().width(), width)); // kept when the dialog is placed
    dialog.setProxyModel(new frenchfiles::Columns(&dialog));
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

} // namespace

QString QtPromptService::openFile(const QString& title, const QString& folder, const QString& filter)
{
    QFileDialog dialog(dialogParent(), title, folder, dialogFilter(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    showColumnsWhole(dialog);
    const DialogScope scope(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtPromptService::saveFile(const QString& title, const QString& proposedPath, const QString& filter)
{
    QFileDialog dialog(dialogParent(), title, QString(), dialogFilter(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The callers ask before replacing a file, once they have added the default extension (the
    // dialog's own check would look at the name without it), so the question goes through the
    // prompt service like every other.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(proposedPath);
    showColumnsWhole(dialog);
    const DialogScope scope(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtPromptService::folder(const QString& prompt, const QString& startFolder)
{
    QFileDialog dialog(dialogParent(), QStringLiteral("Rechercher un dossier"), startFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    placeAboveTree(dialog, displayText(prompt));
    const DialogScope scope(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().left(260);
}

bool QtPromptService::chooseFont(QFont& font, const QString& title)
{
    QFontDialog dialog(font, dialogParent());
    dialog.setWindowTitle(title);
    const DialogScope scope(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.selectedFont();
    return true;
}

bool QtPromptService::pageSetup(QPrinter& printer)
{
    QPageSetupDialog dialog(&printer, dialogParent());
    const DialogScope scope(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

void placeAboveTree(QFileDialog& dialog, const QString& text)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid || text.isEmpty())
        return;
    struct Placed {
        QLayoutItem* item;
        int row, column, rowSpan, columnSpan;
    };
    QList<Placed> placed;
    for (int i = grid->count() - 1; i >= 0; --i) {
        Placed p{nullptr, 0, 0, 0, 0};
        grid->getItemPosition(i, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
        p.item = grid->takeAt(i);
        placed.prepend(p);
    }
    const int columns = qMax(1, grid->columnCount());
    auto* label = new QLabel(text, &dialog);
    label->setObjectName(QStringLiteral("folderPrompt"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    grid->addWidget(label, 0, 0, 1, columns);
    for (const Placed& p : placed)
        grid->addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan);
}

} // namespace prompts
