#pragma once
// Acts on a control the way a user does, so that the same change rules run.
#include <QString>
#include <QStringList>

class QObject;

namespace scripting {

// `setValue` and `sendKeys` first make the control's window active and give the control the
// focus, as a user does before typing.
// Sets a value: text box (then leaves the field), drop-down list (its text; choosing the
// entry when one matches), date picker (dd/mm/yyyy), slider, check box (0/1), option (1).
// Returns an error text, empty on success.
QString setValue(QObject* target, const QString& value);
QString click(QObject* target);
QString doubleClick(QObject* target);
QString rightClick(QObject* target);
// Drops files on the control as the desktop's drag and drop does: a drag entering it with the
// files' URLs, then the drop. An error when the control does not take the drag.
QString dropFiles(QObject* target, const QStringList& files);
// Keys such as "Ctrl+Shift+T", "+", "Escape", "F4", "Ctrl+Return".
QString sendKeys(QObject* target, const QString& keys);

} // namespace scripting
