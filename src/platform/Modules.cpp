/*
 * Loads a named plugin file by trying a fixed list of folders in order. Each successful load's
 * loader is cached by name, so later calls return the same root object without going back to the
 * disk.
 */
#include "platform/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>

namespace modules {

namespace {

QStringList folders()
{
    const QString program = QCoreApplication::applicationDirPath();
    // Order decides which copy is loaded: the first folder that holds the file wins, so a module
    // beside the program shadows an installed one.
    return {QDir::cleanPath(program + QStringLiteral("/modules")), QDir::cleanPath(program + QStringLiteral("/../modules")),
            QDir::cleanPath(program + QStringLiteral("/../lib/velmarine/modules"))};
}

} // namespace

QObject* load(const QString& name, QString* error)
{
    // Loaders are kept: a module is never unloaded while objects it made may live.
    static auto* loaded = new QHash<QString, QPluginLoader*>;
    // Only successful loads are cached, so a failed name is searched again from the folders on the
    // next call.
    if (QPluginLoader* loader = loaded->value(name))
        return loader->instance();
    const QString file = QStringLiteral("velmarine_%1.so").arg(name);
    for (const QString& folder : folders()) {
        const QString path = folder + QLatin1Char('/') + file;
        if (!QFileInfo(path).isFile())
            continue;
        auto* loader = new QPluginLoader(path);
        if (QObject* root = loader->instance()) {
            loaded->insert(name, loader);
            return root;
        }
        // A file that exists but cannot be loaded ends the search at once, and later folders are
        // not tried for it.
        if (error)
            *error = QStringLiteral("Module illisible : %1 (%2)").arg(path, loader->errorString());
        delete loader;
        return nullptr;
    }
    if (error)
        *error = QStringLiteral("Module introuvable : %1 (dans %2)").arg(file, folders().join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace modules
