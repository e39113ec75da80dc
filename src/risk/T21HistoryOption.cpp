#include "risk/T21HistoryOption.h"

#include "core/OpenRecord.h"

#include <QRadioButton>
#include <QWidget>

namespace t21history {

void selectInMainWindow(OpenRecord& record, bool yes)
{
    const QString option = yes ? QStringLiteral("atcd_T21(0)") : QStringLiteral("atcd_T21(1)");
    QWidget* main = record.mainWindow();
    if (!main)
        return;
    // A click, not setChecked: the option's rule (the age risk's history increment) runs.
    for (QRadioButton* b : main->findChildren<QRadioButton*>(option))
        if (b->window() == main && !b->isChecked())
            b->click();
}

} // namespace t21history
