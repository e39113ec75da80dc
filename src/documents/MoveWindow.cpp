#include "documents/MoveWindow.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <memory>

namespace documents {

namespace {

// The progress bar's steps; a file's size does not fit an int.
constexpr int kSteps = 1000;
// How long a move may take before the progress window shows, in milliseconds.
constexpr int kQuickMove = 300;

} // namespace

QString moveWithProgress(QWidget* parent, const QString& source, const QString& target, const CopyMaker& copyFor)
{
    MoveProgress progress;
    const QString name = QFileInfo(source).fileName();
    const qint64 total = QFileInfo(source).size();
    QString error;
    const CopyFunction copy = copyFor(&progress);
    std::unique_ptr<QThread> thread(
        QThread::create([&] { error = moveVerified(source, target, copy, &progress); }));

    // Connected before the start: a move that ends at any moment ends the wait.
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // Most documents are moved in a moment: the program then goes on as if the move were
    // made in place, without a window and without running other events meanwhile.
    if (thread->wait(QDeadlineTimer(kQuickMove)))
        return error;

    QProgressDialog window(QStringLiteral("Copie de %1").arg(name), QStringLiteral("Annuler"), 0, kSteps, parent);
    window.setObjectName(QStringLiteral("MoveProgress"));
    window.setWindowTitle(QStringLiteral("DEPLACER_DOC"));
    // Every window waits: nothing else may be filed, saved or closed while the move runs.
    window.setWindowModality(Qt::ApplicationModal);
    window.setAutoReset(false);
    window.setAutoClose(false);
    window.setMinimumDuration(0);
    QObject::connect(&window, &QProgressDialog::canceled, &window, [&] {
        progress.cancelled = true;
        window.setLabelText(QStringLiteral("Annulation de la copie de %1").arg(name));
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &window, [&] {
        if (progress.cancelled)
            return;
        const qint64 copied = progress.copied;
        if (total > 0 && copied >= total)
            window.setLabelText(QStringLiteral("Vérification de la copie de %1").arg(name));
        window.setValue(total > 0 ? int(qMin<qint64>(kSteps - 1, copied * kSteps / total)) : 0);
    });

    window.setValue(0);
    tick.start(100);
    loop.exec();
    thread->wait();
    return error;
}

MoveFunction progressMove(QWidget* parent)
{
    return [parent](const QString& source, const QString& target) { return moveWithProgress(parent, source, target); };
}

} // namespace documents
