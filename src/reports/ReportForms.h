#pragma once
// Text pieces shared by the report builders.
#include "reports/ReportSnapshot.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace reports {

// A field text made safe inside HTML markup: "&", "<" and ">" become entities.
QString htmlEscaped(const QString& text);

// Percent of a probability: p x 100 rounded half-even to 2 decimals, in print form (" ,26 ").
// A risk whose denominator reads 1 ("1/1") is " 100 ": a likelihood ratio can take the
// product past certainty, and the percentage must not say more than the text beside it.
QString percentText(double probability);

// Said instead of the serum result and the integrated risk when the markers were not done.
inline const QString kMarkersNotDone = QStringLiteral("Marqueurs sériques non faits");
// A value the user has not entered yet.
inline const QString kNotEntered = QStringLiteral("non renseigné");
// What stands for the serum result and the integrated risk when there is none (the markers not
// done, or no laboratory's result entered); empty when there is one.
QString missingSerumResult(const ReportSnapshot& s);

// A line whatever the values in it hold: every line break inside (CR, LF, vertical tab, form
// feed, the Unicode line and paragraph separators) and every other control character (C0 with
// the tab and the escape, DEL, C1) becomes a blank, so that no reader of the file or terminal
// takes a value for a command.
QString oneLine(const QString& text);

// Lines as a file: each line made oneLine(), the last one included, ends with CR LF;
// Windows-1252 bytes. A value holding a line break never shifts the lines after it.
QByteArray crlfFile(const QStringList& lines);

// A record name made usable as one file name: a "/" would name a sub-folder, so it becomes "-".
QString fileStem(const QString& recordName);

} // namespace reports
