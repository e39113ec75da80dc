/*
 * Answers Qt's translation lookups from a fixed table. translate() compares the context and source
 * text byte for byte against each entry and returns the French text for a match. Anything not
 * listed gets an empty string, so Qt goes on to its other installed translators.
 */
#include "platform/MissingTranslations.h"

#include <cstring>

namespace {

struct Translation {
    const char* context;
    const char* source;
    const char* french;
};

// Entries match exactly, case included. "%1 File" keeps its placeholder so the caller's arg() can
// still fill it.
constexpr Translation kTranslations[] = {
    {"QAbstractFileIconProvider", "Folder", "Dossier"},
    {"QAbstractFileIconProvider", "File", "Fichier"},
    {"QAbstractFileIconProvider", "%1 File", "Fichier %1"},
    {"QAbstractFileIconProvider", "Drive", "Lecteur"},
    {"QAbstractFileIconProvider", "Computer", "Ordinateur"},
    {"QAbstractFileIconProvider", "Desktop", "Bureau"},
    {"QAbstractFileIconProvider", "Trashcan", "Corbeille"},
    {"QAbstractFileIconProvider", "Network", "Réseau"},
};

} // namespace

QString MissingTranslations::translate(const char* context, const char* sourceText, const char*, int) const
{
    // A null context or source matches nothing and never reaches strcmp.
    if (!context || !sourceText)
        return {};
    for (const Translation& t : kTranslations)
        if (std::strcmp(context, t.context) == 0 && std::strcmp(sourceText, t.source) == 0)
            return QString::fromUtf8(t.french);
    return {};
}
