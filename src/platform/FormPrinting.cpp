/*
 * Asks the user whether to print the form, naming the shared printer, then prints the widget's
 * image on it; full-page mode is turned on for that print only.
 */
#include "platform/FormPrinting.h"

#include "platform/Print.h"
#include "platform/Prompts.h"

#include <QPrinter>

namespace printing {

FormPrint askAndPrintForm(QWidget* page, const QString& title, QString* error)
{
    QPrinter& printer = sharedPrinter();
    const QString question = QStringLiteral("Voulez-vous imprimer le formulaire ?\r\n\r\n=> ") + printerName(printer);
    if (prompts::msgBox(question, title, prompts::Icon::Question, prompts::Buttons::OkCancel) != prompts::Answer::Ok)
        return FormPrint::Cancelled;
    // The printer is shared, so its full-page setting is saved and put back whether or not the
    // print succeeds.
    const bool fullPage = printer.fullPage();
    printer.setFullPage(true);
    const bool printed = printWidgetImage(page, &printer, error);
    printer.setFullPage(fullPage);
    return printed ? FormPrint::Printed : FormPrint::Failed;
}

} // namespace printing
