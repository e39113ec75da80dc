#include "platform/Print.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QScrollArea>
#include <QTextEdit>
#include <QtMath>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace printing {

namespace {

QPrinter* g_sharedPrinter = nullptr;
// The PDF file prepared for the next print and not printed on yet.
QString g_pendingTarget;

void deleteSharedPrinter()
{
    delete g_sharedPrinter;
    g_sharedPrinter = nullptr;
}

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Keeps a prepared target, otherwise prepares a new one (PDF printing only). A target left by
// a cancelled print is kept only while it lies in the current, existing PDF folder.
void ensurePdfTarget(QPrinter& printer)
{
    if (pdfFolder().isEmpty())
        return;
    const QFileInfo pending(g_pendingTarget);
    const QDir folder(pdfFolder());
    if (!g_pendingTarget.isEmpty() && printer.outputFormat() == QPrinter::PdfFormat
        && printer.outputFileName() == g_pendingTarget && folder.exists()
        && pending.absolutePath() == folder.absolutePath())
        return;
    preparePdfTarget(printer);
}

// A name is taken by anything there, a link leading nowhere included.
bool nameTaken(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The print file made before the printer writes into it: a new file, private to the user
// (0600), never a link followed nor a file replaced. Returns why it could not be made.
QString createPrintFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(" : ") + path;
    (void)::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
    return {};
}

// While a form is printed, what only the screen needs is left out of its image: the text
// caret, the focus frame and the selection of a field. The field keeps its focus, its
// selection and its text: it sees no focus change (no editing finished, no cell moved on).
class ScreenAidsHidden : public QObject {
public:
    explicit ScreenAidsHidden(QWidget* form)
    {
        QWidget* focused = QApplication::focusWidget();
        if (focused && (focused == form || form->isAncestorOf(focused))) {
            m_focused = focused;
            focused->installEventFilter(this);
            focused->clearFocus();
        }
        for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
            if (field->hasSelectedText()) {
                const int start = field->selectionStart();
                const int length = static_cast<int>(field->selectedText().size());
                const bool backwards = field->cursorPosition() == start;
                m_selections.append({field, backwards ? start + length : start, backwards ? -length : length});
                field->deselect();
            }
            if (!field->isReadOnly()) {
                m_editable.append(field);
                field->setReadOnly(true); // a read-only field draws no caret
            }
        }
        for (QPlainTextEdit* text : form->findChildren<QPlainTextEdit*>()) {
            m_plainCarets.append({text, text->cursorWidth()});
            text->setCursorWidth(0);
        }
        for (QTextEdit* text : form->findChildren<QTextEdit*>()) {
            m_richCarets.append({text, text->cursorWidth()});
            text->setCursorWidth(0);
        }
    }
    ~ScreenAidsHidden() override
    {
        for (const auto& [text, width] : std::as_const(m_richCarets))
            if (text)
                text->setCursorWidth(width);
        for (const auto& [text, width] : std::as_const(m_plainCarets))
            if (text)
                text->setCursorWidth(width);
        for (const QPointer<QLineEdit>& field : std::as_const(m_editable))
            if (field)
                field->setReadOnly(false);
        for (const Selection& s : std::as_const(m_selections))
            if (s.field)
                s.field->setSelection(s.start, s.length);
        if (m_focused) {
            m_focused->setFocus(Qt::OtherFocusReason);
            m_focused->removeEventFilter(this);
        }
    }
    ScreenAidsHidden(const ScreenAidsHidden&) = delete;
    ScreenAidsHidden& operator=(const ScreenAidsHidden&) = delete;

protected:
    // The focused field is not told that the focus left it for the print, nor that it came back.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::FocusAboutToChange:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    struct Selection {
        QPointer<QLineEdit> field;
        int start;
        int length;
    };
    QPointer<QWidget> m_focused;
    QList<Selection> m_selections;
    QList<QPointer<QLineEdit>> m_editable;
    QList<std::pair<QPointer<QPlainTextEdit>, int>> m_plainCarets;
    QList<std::pair<QPointer<QTextEdit>, int>> m_richCarets;
};

// Prints `image`, taken of a widget at `screenDpi`, on one page of `target`.
bool printImage(const QPixmap& image, qreal screenDpi, QPrinter& target, QString* error)
{
    if (image.isNull())
        return fail(error, QStringLiteral("L'image de la fenêtre est vide"));
    if (!pdfFolder().isEmpty() && target.outputFormat() == QPrinter::PdfFormat && !target.outputFileName().isEmpty()) {
        if (const QString refusal = createPrintFile(target.outputFileName()); !refusal.isEmpty()) {
            g_pendingTarget.clear();
            return fail(error, QStringLiteral("Impression refusée, le fichier n'est pas nouveau : ") + refusal);
        }
    }
    QPainter painter;
    if (!painter.begin(&target))
        return fail(error, QStringLiteral("Impossible d'imprimer sur « %1 »").arg(printerName(target)));
    g_pendingTarget.clear();
    const QRectF page(0, 0, target.width(), target.height());
    const QRectF where = imageRectOnPage(image.deviceIndependentSize(), screenDpi, target.logicalDpiX(), page);
    painter.drawPixmap(where, image, QRectF(image.rect()));
    if (!painter.end())
        return fail(error, QStringLiteral("L'impression a échoué"));
    return true;
}

// The image printed of `w`: without caret, focus frame nor selection.
QPixmap printImageOf(QWidget* w)
{
    if (!w)
        return {};
    const ScreenAidsHidden hidden(w);
    return w->grab();
}

// The size a form takes on a page `pageWidth` pixels wide at its own resolution: the page's
// width (its least width when wider) and the height that width gives.
QSize pageWidthLayout(QWidget* form, qreal pageWidth)
{
    const QSize least = form->minimumSizeHint().expandedTo(form->minimumSize());
    const int width = qMax(qCeil(pageWidth), least.width());
    int height = form->hasHeightForWidth() ? form->heightForWidth(width) : -1;
    if (height <= 0)
        height = form->sizeHint().height();
    return QSize(width, qMax(height, least.height()));
}

} // namespace

QPrinter& sharedPrinter()
{
    if (!g_sharedPrinter) {
        g_sharedPrinter = new QPrinter(QPrinter::HighResolution);
        // Deleted with the application object, while the print plugins are still loaded.
        qAddPostRoutine(deleteSharedPrinter);
    }
    return *g_sharedPrinter;
}

QString pdfFolder()
{
    return qEnvironmentVariable("VELMARINE_PRINT_DIR");
}

QString preparePdfTarget(QPrinter& printer, const QString& fileName)
{
    const QString folder = pdfFolder();
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    // Prints hold patients' data: a folder made for them is the user's alone.
    if (!dir.exists() && dir.mkpath(QStringLiteral(".")))
        QFile::setPermissions(dir.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QString path;
    if (!fileName.isEmpty()) {
        path = dir.absoluteFilePath(fileName);
    } else {
        for (int n = 1;; ++n) {
            path = dir.absoluteFilePath(QStringLiteral("print-%1.pdf").arg(n));
            if (!nameTaken(path))
                break;
        }
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    g_pendingTarget = path;
    return path;
}

QString printerName(QPrinter& printer)
{
    ensurePdfTarget(printer);
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName();
    return printer.printerName();
}

QRectF imageRectOnPage(const QSizeF& logicalSize, qreal screenDpi, qreal printerDpi, const QRectF& page)
{
    if (logicalSize.isEmpty() || screenDpi <= 0 || printerDpi <= 0)
        return QRectF(page.topLeft(), QSizeF(0, 0));
    QSizeF size = logicalSize * (printerDpi / screenDpi);
    if (size.width() > page.width() || size.height() > page.height())
        size.scale(page.size(), Qt::KeepAspectRatio);
    return QRectF(page.topLeft(), size);
}

bool printWidgetImage(QWidget* w, QPrinter* printer, QString* error)
{
    if (!w)
        return fail(error, QStringLiteral("Aucune fenêtre à imprimer"));
    QPrinter& target = printer ? *printer : sharedPrinter();
    ensurePdfTarget(target);
    return printImage(printImageOf(w), w->logicalDpiX(), target, error);
}

bool printLaidOutToPage(QWidget* form, QPrinter* printer, QString* error)
{
    if (!form)
        return fail(error, QStringLiteral("Aucune fenêtre à imprimer"));
    QPrinter& target = printer ? *printer : sharedPrinter();
    ensurePdfTarget(target);
    const qreal screenDpi = form->logicalDpiX();
    const qreal pageWidth = target.width() * screenDpi / target.logicalDpiX();
    // The form laid out again, at the page's width and its whole height, for the print only;
    // a scroll area that sizes it to its window leaves it at that size meanwhile.
    QScrollArea* area = nullptr;
    for (QWidget* p = form->parentWidget(); p && !area; p = p->parentWidget())
        if (auto* a = qobject_cast<QScrollArea*>(p); a && a->widget() == form)
            area = a;
    const bool resizable = area && area->widgetResizable();
    // The sizes asked for once the layout changes waiting in the queue are taken in.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (resizable)
        area->setWidgetResizable(false);
    const QSize shown = form->size();
    form->resize(pageWidthLayout(form, pageWidth));
    if (QLayout* layout = form->layout())
        layout->activate();
    const QPixmap image = printImageOf(form);
    form->resize(shown);
    if (resizable)
        area->setWidgetResizable(true);
    return printImage(image, screenDpi, target, error);
}

} // namespace printing
