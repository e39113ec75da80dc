/*
 * Reads and writes a yes/no answer held by two radio buttons, with neither checked meaning
 * unanswered.
 */
#include "core/OptionAnswer.h"

#include <QRadioButton>

namespace optionanswer {

std::optional<bool> answer(const QRadioButton* yes, const QRadioButton* no)
{
    // Yes is tested first, so if both are checked the answer is yes.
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
    clearOptions({yes, no});
}

void clearOptions(std::initializer_list<QRadioButton*> options)
{
    // Exclusive options cannot all be cleared while they are exclusive.
    for (QRadioButton* option : options) {
        const bool exclusive = option->autoExclusive();
        // Auto-exclusive buttons will not uncheck the checked one, so exclusivity is lifted for
        // the change and then restored.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(exclusive);
    }
}

} // namespace optionanswer
