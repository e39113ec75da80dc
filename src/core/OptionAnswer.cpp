#include "core/OptionAnswer.h"

#include <QRadioButton>

namespace optionanswer {

std::optional<bool> answer(const QRadioButton* yes, const QRadioButton* no)
{
    if (yes->isChecked())
        return true;
    if (no->isChecked())
        return false;
    return std::nullopt;
}

void setAnswer(QRadioButton* yes, QRadioButton* no, std::optional<bool> answer)
{
    if (answer) {
        (*answer ? yes : no)->setChecked(true);
        return;
    }
    // Exclusive options cannot both be cleared while they are exclusive.
    for (QRadioButton* option : {yes, no}) {
        const bool exclusive = option->autoExclusive();
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(exclusive);
    }
}

} // namespace optionanswer
