#pragma once
// The printing of a form as it looks on screen, after the question every form asks.
#include <QString>

class QWidget;

namespace printing {

enum class FormPrint { Cancelled, Printed, Failed };

// Asks "Voulez-vous imprimer le formulaire ?" naming the current printer, with `title` as the
// question's title; on OK prints `page` at its natural size on the whole paper of the shared
// printer (a form of 15750 twips fits A4 and Letter paper, which the printer's margins would
// otherwise shrink). A failure's reason goes to `error`.
FormPrint askAndPrintForm(QWidget* page, const QString& title, QString* error = nullptr);

} // namespace printing
