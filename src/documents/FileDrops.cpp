#include "documents/FileDrops.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace documents {

namespace {

// Marks a control that is a drop target of its own.
const char* const kTargetProperty = "fileDropTarget";

class DropFilter : public QObject {
public:
    DropFilter(QWidget* owner, std::function<QString()> prefix, FileHandler handler)
        : QObject(owner), m_prefix(std::move(prefix)), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!drag->mimeData()->hasUrls())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasUrls())
                return false;
            QStringList files;
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    files << url.toLocalFile();
            drop->acceptProposedAction();
            // The prefix is read now: a label's caption may change before the handler runs.
            const QString prefix = m_prefix();
            QTimer::singleShot(0, this, [this, files, prefix] { m_handler(files, prefix); });
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::function<QString()> m_prefix;
    FileHandler m_handler;
};

} // namespace

void acceptFileDrops(QWidget* target, std::function<QString()> prefix, FileHandler handler)
{
    if (!target)
        return;
    auto* filter = new DropFilter(target, std::move(prefix), std::move(handler));
    QList<QWidget*> widgets{target};
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target))
        widgets << area->viewport();
    // A child that is a target of its own (a label of a frame) keeps its own prefix.
    for (QWidget* child : target->findChildren<QWidget*>())
        if (child->acceptDrops() && !child->property(kTargetProperty).toBool())
            widgets << child;
    target->setProperty(kTargetProperty, true);
    for (QWidget* w : widgets) {
        w->setAcceptDrops(true);
        w->installEventFilter(filter);
    }
}

} // namespace documents
