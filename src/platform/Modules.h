#pragma once
// The program's optional modules: parts that pull in large libraries (the PDF viewer, mail
// sending) are loaded from their own file on first use, so that start-up loads only what the
// first window needs. A module is looked for in the "modules" folder beside the program (the
// build tree, where tests run one folder below) and in lib/velmarine/modules of an installation.
#include <QString>

class QObject;

namespace modules {

// The module's root object, loaded once and kept for the life of the program; nullptr when no
// folder holds it or it cannot be loaded, with `error` naming the file or the loader's reason.
QObject* load(const QString& name, QString* error);

// The interface the module implements, or nullptr (with `error` set).
template <class Interface>
Interface* loadAs(const QString& name, QString* error)
{
    QObject* root = load(name, error);
    auto* found = root ? qobject_cast<Interface*>(root) : nullptr;
    if (root && !found && error)
        *error = QStringLiteral("Module %1 d'une autre version du programme").arg(name);
    return found;
}

} // namespace modules
