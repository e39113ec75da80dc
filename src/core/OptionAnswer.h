#pragma once
// A yes/no question asked with two options: answered yes, no, or not answered (neither ticked).
#include <initializer_list>
#include <optional>

class QRadioButton;

namespace optionanswer {

std::optional<bool> answer(const QRadioButton* yes, const QRadioButton* no);
// Ticks the option of the answer; with none, clears both.
void setAnswer(QRadioButton* yes, QRadioButton* no, std::optional<bool> answer);
// Clears every option of a group, exclusive or not: the question stands unanswered.
void clearOptions(std::initializer_list<QRadioButton*> options);

} // namespace optionanswer
