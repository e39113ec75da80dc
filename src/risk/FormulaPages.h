#pragma once
// What the formula window shows for each command of the "Formules" menu: the title, the
// published source, the formula as an expression, its arguments and advice on reading it.
#include <QString>
#include <optional>

namespace formulas {

struct FormulaPage {
    QString title;     // Label1: the command's caption
    QString source;    // Source
    QString formula;   // Text1
    QString arguments; // Arguments
    QString advice;    // Conseils
    bool tallFormula = false; // the formula box twice its usual height
};

// The page of a command (mnuT21_AGE, mnu_CNMED, mnu_RCOMBI, mnu_DELTA, mnu_MOM, mnu_LR,
// mnu_RVMS, MNUMED); nullopt for any other name.
std::optional<FormulaPage> formulaPage(const QString& command);
// The commands that open the formula window, in menu order.
QStringList formulaCommands();

// The principle of the calculation (mnuALGO): title and text of its message box.
QString principleTitle();
QString principleText();

// The program's online help pages: the default of the URL setting and the address the
// bibliography command opens.
QString onlineHelpAddress();

} // namespace formulas
