#include "app/save_question.h"

namespace melvorin {

QuestionOutcome answerQuestion(QuestionMode mode, QuestionAnswer answer) {
  const FollowUp proceed = mode == QuestionMode::Close ? FollowUp::CloseProgram : FollowUp::NewScan;
  switch (answer) {
    case QuestionAnswer::Yes:
      return {true, false, proceed};
    case QuestionAnswer::No:
      return {false, mode == QuestionMode::BeforeScan, proceed};
    case QuestionAnswer::Cancel:
      break;
  }
  return {};
}

FollowUp followUpAfterSave(const QuestionOutcome& outcome, bool saved) {
  if (outcome.saveList && !saved && outcome.followUp == FollowUp::CloseProgram) return FollowUp::None;
  return outcome.followUp;
}

}  // namespace melvorin
