#pragma once
// Form2 "Formules Magiques": one formula of the risk engine explained in five fields, filled by
// the command that opens it.
#include "risk/FormulaPages.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

class FormulaWindow : public QDialog {
    Q_OBJECT

public:
    explicit FormulaWindow(QWidget* mainWindow);

    // Fills every field (none keeps the text of the page shown before) and shows the window
    // modal, centred on the main window.
    void showPage(const formulas::FormulaPage& page);

private:
    QLabel* m_title = nullptr;     // Label1
    QLabel* m_source = nullptr;    // Source
    QPlainTextEdit* m_formula = nullptr; // Text1
    QLabel* m_arguments = nullptr; // Arguments
    QLabel* m_advice = nullptr;    // Conseils
    int m_formulaHeight = 0;
};
