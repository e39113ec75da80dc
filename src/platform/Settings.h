#pragma once
// Per-user settings of application CORVANE, section VELMARINE: an INI file in the user's
// configuration folder, keys matched without regard to case.
#include <QString>

namespace ApiRegKey {

QString read(const QString& key, const QString& defaultValue = {});
bool write(const QString& key, const QString& value);
// Removes one key (the options console's "redefine the work folder").
bool remove(const QString& key);
// Removes the whole VELMARINE section (the purge commands).
bool deleteSection();
// $XDG_CONFIG_HOME/CORVANE/VELMARINE.ini (default ~/.config/CORVANE/VELMARINE.ini).
QString filePath();

} // namespace ApiRegKey
