#pragma once
// What the documents explorer lists and how it shows a file.
#include <QString>

namespace documents {

// The list's pattern for a filter option's caption: "*." + caption ("*.Pdf" lists .pdf, .PDF...),
// "*" for "Tous" (every file, as "*.*" lists on the desktop the files come from).
QString filterPattern(const QString& caption);

enum class Viewer { None, Pdf, Picture, Video, Text };
// By the last four characters of the name in capitals: ".PDF", ".JPG", ".AVI", ".TXT" or
// ".RTF"; anything else (".html" included) has no viewer.
Viewer viewerFor(const QString& fileName);

} // namespace documents
