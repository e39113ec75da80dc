#pragma once
// Connecting a window command: a command stays disabled until something answers it.
#include <QAction>
#include <QObject>

// Enables `command` and connects its trigger to `slot` of `receiver`; nothing when it is null.
template <typename Receiver, typename Slot>
void connectCommand(QAction* command, const Receiver* receiver, Slot slot)
{
    if (!command)
        return;
    command->setEnabled(true);
    QObject::connect(command, &QAction::triggered, receiver, slot);
}
