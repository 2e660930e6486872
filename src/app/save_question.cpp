#include "app/save_question.h"

namespace melvorin {

QuestionOutcome answerQuestion(QuestionMode mode, QuestionAnswer answer) {
  QuestionOutcome outcome;
  const bool close = mode == QuestionMode::Close;
  switch (answer) {
    case QuestionAnswer::Yes:
      outcome.saveList = true;
      outcome.afterSave = close ? QuestionOutcome::AfterSave::CloseProgram : QuestionOutcome::AfterSave::NewScan;
      break;
    case QuestionAnswer::No:
      outcome.closeProgram = close;
      outcome.newScan = !close;
      outcome.clearModified = !close;
      break;
    case QuestionAnswer::Cancel:
      break;
  }
  return outcome;
}

bool runsAfterSave(QuestionOutcome::AfterSave pending, bool saved) {
  switch (pending) {
    case QuestionOutcome::AfterSave::Nothing:
      return false;
    case QuestionOutcome::AfterSave::CloseProgram:
      return saved;
    case QuestionOutcome::AfterSave::NewScan:
      return true;
  }
  return false;
}

}  // namespace melvorin
