#pragma once
// The AUDIT questionnaire as printed: the ten questions and their answer choices in the French
// wording of the published questionnaire, and the header row of answer scores. The sheet
// computes no score and keeps no answer.
#include <QStringList>

namespace prescriptions {

// The caption of the window and of its band.
QString auditTitle();
// "QUESTIONS", "0" ... "4".
QStringList auditHeaderRow();
// The ten questions, each numbered "1. " ... "10. ".
QStringList auditQuestions();
// The answer choices of question `number` (1 to 10) under the scores 0 to 4, in that order; a
// score the question does not give (1 and 3 of questions 9 and 10) has an empty choice.
QStringList auditChoices(int number);

} // namespace prescriptions
