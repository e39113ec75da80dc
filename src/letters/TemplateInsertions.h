#pragma once
// The macro insertions of the template window's "&Insertion" menu: sub-menu, control name,
// caption and the text inserted. The four calculation items ask for a number first.
#include <QList>
#include <QString>

namespace letters {

struct Insertion {
    QString submenu;  // empty: the menu itself
    QString name;     // control name
    QString caption;
    QString text;     // inserted text; for an asking item, the text before the answer
    QString after;    // for an asking item, the text after the answer
    QString prompt, title, proposed; // the question of an asking item; empty for a plain one
};

QList<Insertion> templateInsertions();

// The information lines of "&Règles de Nommage".
QString namingRules();

} // namespace letters
