#pragma once
// The help menu's formula commands: each opens the formula window on its page; the principle
// of the calculation (a message box) and the bibliography.
#include <QObject>
#include <QPointer>

class FormulaWindow;
class OpenRecord;

class FormulaCommands : public QObject {
    Q_OBJECT

public:
    FormulaCommands(OpenRecord& record, QObject* parent);

    void showFormula(const QString& command);
    void showPrinciple();   // mnuALGO
    void showBibliography(); // nuBiblio

    // The formula window once a command has opened it (tests).
    FormulaWindow* window() const;

private:
    OpenRecord& m_record;
    QPointer<FormulaWindow> m_window;
};
