#pragma once
// The program's own pictures for the commands whose freedesktop icon the desktop's theme may
// lack, where the style has no stand-in or where its stand-in would be read from image files
// while the first window opens (the toolbar's): drawn with a painter at each size, so that they
// need neither an image plugin nor a resource file.
#include <QIcon>
#include <QString>

namespace drawnicons {

// The drawn icon for a freedesktop icon name (changes-prevent, document-print,
// document-page-setup, edit-copy, edit-paste, accessories-calculator, preferences-system,
// document-new, document-open, document-save, document-save-as, application-exit); a null icon
// for any other name.
QIcon icon(const QString& themeName);

} // namespace drawnicons
