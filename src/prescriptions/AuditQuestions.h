#pragma once
// The AUDIT questionnaire as printed: the ten questions in their French wording and the
// header row of answer scores. The sheet computes no score and keeps no answer.
#include <QStringList>

namespace prescriptions {

// The caption of the window and of its band.
QString auditTitle();
// "QUESTIONS", "0" ... "4".
QStringList auditHeaderRow();
// The ten questions, each numbered "1. " ... "10. ".
QStringList auditQuestions();

} // namespace prescriptions
