/*
 * Describes the six buttons of the lists tab and finds each button's file in the configuration
 * folder. The table is a function-local static, built on the first call and returned by reference,
 * so every caller sees the same list for the life of the program.
 */
#include "tools/ConsoleLists.h"

#include "platform/Paths.h"

namespace tools {

const QList<ListButton>& listButtons()
{
    // The order of this table is the order in which buildListsTab lays out the buttons.
    static const QList<ListButton> buttons{
        {QStringLiteral("Command12"), QStringLiteral("Ouvre l'Historique des Fichiers"), QStringLiteral("HISTORIQUE.INI")},
        {QStringLiteral("Command13"), QStringLiteral("Ouvre l'historique des prénoms"), QStringLiteral("PRENOMS.INI")},
        {QStringLiteral("Command14"), QStringLiteral("Editer Liste des Prénoms des Mères"), QStringLiteral("PRENOMS.TXT")},
        {QStringLiteral("Command15"), QStringLiteral("Liste des prénoms des nouveaux-nés"), QStringLiteral("PRENOMS_ENFANTS.TXT")},
        {QStringLiteral("Command16"), QStringLiteral("Liste des Labos Correspondants"), QStringLiteral("LABOS.TXT")},
        {QStringLiteral("Command17"), QStringLiteral("Liste des maternités"), QStringLiteral("MATERNITES.TXT")},
    };
    return buttons;
}

QString listFilePath(const QString& configFolder, const QString& fileName)
{
    // With no configuration folder this returns an empty path rather than joining onto a relative
    // name. Both the button handler and reloadFirstNames treat an empty path as "do nothing".
    if (configFolder.isEmpty())
        return {};
    return paths::resolveCase(paths::join(configFolder, fileName));
}

} // namespace tools
