#include "platform/Print.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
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
    const QPixmap image = w->grab();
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
    const QRectF where = imageRectOnPage(image.deviceIndependentSize(), w->logicalDpiX(), target.logicalDpiX(), page);
    painter.drawPixmap(where, image, QRectF(image.rect()));
    if (!painter.end())
        return fail(error, QStringLiteral("L'impression a échoué"));
    return true;
}

} // namespace printing
