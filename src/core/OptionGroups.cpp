/*
 * Gives each exclusive radio group one Tab stop: the checked option, or, with none checked, the
 * group's first in focus order; the others take focus only by click. install() groups options and
 * attaches a TabStop that reacts to each toggle. installForEveryWindow() runs install() on each
 * window as it is shown.
 */
#include "core/OptionGroups.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QPointer>
#include <QRadioButton>

namespace optiongroups {

namespace {

const char* const kGrouped = "velmarineOptionGroup";

// One group's Tab stop, moved to the ticked option whenever the ticked option changes.
class TabStop : public QObject {
public:
    TabStop(const QList<QRadioButton*>& options, QObject* owner)
        : QObject(owner)
    {
        for (QRadioButton* option : options) {
            m_options << option;
            option->setProperty(kGrouped, true);
            connect(option, &QAbstractButton::toggled, this, &TabStop::update);
        }
        // Runs once here so the focus policies are right before any toggle.
        update();
    }

private:
    void update()
    {
        QRadioButton* stop = nullptr;
        // Entries are QPointers that become null when an option is deleted, so each is tested.
        for (QRadioButton* option : std::as_const(m_options))
            if (option && option->isChecked())
                stop = option;
        if (!stop)
            stop = firstInTabOrder();
        for (QRadioButton* option : std::as_const(m_options))
            if (option)
                option->setFocusPolicy(option == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

    // The option Tab reaches first: the first of the group along the window's focus chain.
    QRadioButton* firstInTabOrder() const
    {
        if (m_options.isEmpty() || !m_options.constFirst())
            return nullptr;
        QRadioButton* first = m_options.constFirst();
        // Walks back while the previous widget is another option of this group; anything else
        // stops the walk, and so does wrapping round to the start.
        for (QWidget* w = first->previousInFocusChain(); w && w != first; w = w->previousInFocusChain()) {
            auto* option = qobject_cast<QRadioButton*>(w);
            if (!option || !m_options.contains(option))
                break;
            first = option;
        }
        return first;
    }

    QList<QPointer<QRadioButton>> m_options;
};

class WindowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Show arrives on every showing, so install() runs each time; the kGrouped mark stops it
        // adding a second TabStop.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow())
                install(w);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void install(QWidget* root)
{
    if (!root)
        return;
    // Options are grouped as Qt makes them exclusive: by their button group, else by parent.
    QList<QPair<const QObject*, QList<QRadioButton*>>> groups;
    const auto add = [&groups](const QObject* key, QRadioButton* option) {
        for (auto& [k, members] : groups)
            if (k == key) {
                members << option;
                return;
            }
        groups.append(qMakePair(key, QList<QRadioButton*>{option}));
    };
    for (QRadioButton* option : root->findChildren<QRadioButton*>()) {
        if (option->property(kGrouped).toBool())
            continue;
        if (QButtonGroup* group = option->group()) {
            if (group->exclusive())
                add(group, option);
        } else if (option->autoExclusive()) {
            add(option->parentWidget(), option);
        }
    }
    for (const auto& [key, options] : groups)
        if (options.size() > 1)
            new TabStop(options, options.constFirst());
}

void installForEveryWindow()
{
    // Static QPointer: later calls install nothing while the filter lives.
    static QPointer<WindowWatch> watch;
    if (!watch && qApp) {
        watch = new WindowWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

} // namespace optiongroups
