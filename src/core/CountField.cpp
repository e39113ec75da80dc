#include "core/CountField.h"

#include "model/WholeCount.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <memory>

namespace countfield {

void hold(QComboBox* combo, const QString& fieldName, int minimum, int maximum)
{
    // The last count the field held: a load or a program's change counts as well as a typed one.
    auto last = std::make_shared<QString>(combo->currentText());
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, [combo, last, minimum, maximum](const QString& text) {
        if (!combo->lineEdit() || !combo->lineEdit()->hasFocus())
            if (wholecount::read(text, minimum, maximum))
                *last = text;
    });
    QLineEdit* line = combo->lineEdit();
    if (!line)
        return;
    auto busy = std::make_shared<bool>(false);
    QObject::connect(line, &QLineEdit::editingFinished, combo, [combo, fieldName, minimum, maximum, last, busy] {
        if (*busy)
            return;
        const QString typed = combo->currentText();
        if (const std::optional<int> n = wholecount::read(typed, minimum, maximum)) {
            const QString plain = QString::number(*n);
            if (plain != typed)
                combo->setEditText(plain);
            *last = plain;
            return;
        }
        // The message takes the focus: its own editingFinished must not ask again.
        *busy = true;
        combo->setEditText(*last);
        prompts::msgBox(wholecount::refusal(fieldName, typed, minimum, maximum), fieldName, prompts::Icon::Warning);
        *busy = false;
    });
}

} // namespace countfield
