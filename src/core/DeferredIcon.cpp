/*
 * Builds a QIcon whose engine creates the real icon only when it is first painted, measured or
 * queried. Every engine method goes through Source::get(), which runs the factory once and keeps
 * its result. Copies of the engine made through clone() share the same Source by shared_ptr, so
 * all copies of the icon build it at most once between them.
 */
#include "core/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <memory>

namespace deferredicon {

namespace {

// The icon and how to make it, shared by the copies Qt makes of the engine.
struct Source {
    std::function<QIcon()> make;
    QIcon icon;
    bool made = false;

    const QIcon& get()
    {
        if (!made) {
            // The flag is set before make() runs, so a nested get() during making returns the
            // still-empty icon instead of calling make again.
            made = true;
            icon = make();
            // Dropping the function releases whatever it captured.
            make = nullptr;
        }
        return icon;
    }
};

class DeferredEngine : public QIconEngine {
public:
    explicit DeferredEngine(std::shared_ptr<Source> source)
        : m_source(std::move(source))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_source->get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_source->get().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return m_source->get().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_source->get().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_source->get().availableSizes(mode, state);
    }
    QString iconName() override { return m_source->get().name(); }
    // Even isNull makes the icon, since the answer depends on what make returns.
    bool isNull() override { return m_source->get().isNull(); }
    QString key() const override { return QStringLiteral("velmarine-deferred"); }
    // The clone shares the Source rather than copying it.
    QIconEngine* clone() const override { return new DeferredEngine(m_source); }

private:
    std::shared_ptr<Source> m_source;
};

} // namespace

QIcon make(std::function<QIcon()> make)
{
    auto source = std::make_shared<Source>();
    source->make = std::move(make);
    return QIcon(new DeferredEngine(std::move(source)));
}

} // namespace deferredicon
