/*
 * Binds the help menu's commands to their handlers. Each formula command opens a single shared
 * formula window on the page named by the command, and mnuALGO shows the calculation principle in
 * a message box. nuBiblio opens biblio.pdf from the program folder when it is present; otherwise
 * it asks the user to confirm and then opens the online help address.
 */
#include "risk/FormulaCommands.h"

#include "core/CommandBinding.h"
#include "core/OpenRecord.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "risk/FormulaPages.h"
#include "risk/FormulaWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>

FormulaCommands::FormulaCommands(OpenRecord& record, QObject* parent)
    : QObject(parent)
    , m_record(record)
{
    for (const QString& name : formulas::formulaCommands())
        connectCommand(m_record.command(name), this, [this, name] { showFormula(name); });
    connectCommand(m_record.command(QStringLiteral("mnuALGO")), this, [this] { showPrinciple(); });
    connectCommand(m_record.command(QStringLiteral("nuBiblio")), this, [this] { showBibliography(); });
}

FormulaWindow* FormulaCommands::window() const
{
    return m_window;
}

void FormulaCommands::showFormula(const QString& command)
{
    const auto page = formulas::formulaPage(command);
    if (!page)
        return;
    // The window is created on first use and reused after that; the QPointer drops back to null if
    // the window is destroyed, so the next command builds a new one.
    if (!m_window)
        m_window = new FormulaWindow(m_record.mainWindow());
    m_window->showPage(*page);
}

void FormulaCommands::showPrinciple()
{
    prompts::msgBox(formulas::principleText(), formulas::principleTitle(), prompts::Icon::Information);
}

void FormulaCommands::showBibliography()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on both return paths, including the one that passes through
    // the input box.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QString pdf = paths::resolveCase(paths::join(paths::programFolder(), QStringLiteral("biblio.pdf")));
    // The resolved name is compared in lower case, so a file whose case differs, once found by
    // resolveCase, still counts as the bibliography.
    if (paths::fileExists(pdf) && QFileInfo(pdf).fileName().toLower() == QLatin1String("biblio.pdf")) {
        desktop::shellOpen(pdf);
        return;
    }
    // The URL setting, or the program's help address when the setting is absent, only fills the
    // proposed text of the box.
    const QString answer = prompts::inputBox(QStringLiteral("TéléChargement d'un  Fichier PDF (217 Ko)\r\nA lire ensuite avec Acrobat Readed (ADOBE)"),
                                             QStringLiteral("Connexion Distante Requise"),
                                             ApiRegKey::read(QStringLiteral("URL"), formulas::onlineHelpAddress()));
    // The answer only confirms: the program's own address is opened, never a typed one.
    if (!answer.isEmpty())
        desktop::service().openAddress(formulas::onlineHelpAddress());
}
