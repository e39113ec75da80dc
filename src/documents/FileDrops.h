#pragma once
// Drop targets: a control that takes files dropped on it and hands their local paths to a
// handler, with the prefix it stands for at the moment of the drop. The handler runs once the
// drop is over (on the next turn of the event loop), so that its questions do not hold the
// dragging program.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace documents {

using FileHandler = std::function<void(const QStringList& files, const QString& prefix)>;

// Makes `target` (and those of its children that take drops themselves, such as a date
// picker's text) a drop target for `prefix`. A grid or list takes drops on its viewport.
void acceptFileDrops(QWidget* target, std::function<QString()> prefix, FileHandler handler);
inline void acceptFileDrops(QWidget* target, const QString& prefix, FileHandler handler)
{
    acceptFileDrops(target, [prefix] { return prefix; }, std::move(handler));
}

} // namespace documents
