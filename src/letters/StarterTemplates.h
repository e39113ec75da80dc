#pragma once
// The letter templates a new work folder starts with: a letter to a colleague, an ultrasound
// request, a laboratory request and a maternity-leave certificate, written with the program's
// macros, so that the letter windows are not empty at first use.
#include <QString>
#include <QStringList>

namespace letters {

// Writes the starter templates into `templatesFolder` when it holds no template yet; an
// existing file is never replaced. The names written.
QStringList installStarterTemplates(const QString& templatesFolder);

} // namespace letters
