#pragma once
// One "dump" line describing a control as a script sees it.
#include <QString>

class QObject;

namespace scripting {

// `dump NAME text="..." tag="..." visible=0|1 enabled=0|1 back=#rrggbb fore=#rrggbb value=...
// checked=0|1`, with only the fields that apply to the object.
QString dumpLine(const QString& name, const QObject* object);

// A value between double quotes, with quotes and backslashes escaped and line breaks as \n.
QString quoted(const QString& value);

} // namespace scripting
