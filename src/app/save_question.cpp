#include "app/save_question.h"

namespace melvorin {

namespace {

FollowUp proceedingOf(QuestionMode mode) {
  switch (mode) {
    case QuestionMode::Close:
      return FollowUp::CloseProgram;
    case QuestionMode::BeforeScan:
      return FollowUp::NewScan;
    case QuestionMode::BeforeOpen:
      break;
  }
  return FollowUp::OpenList;
}

}  // namespace

// "Нет" before an open leaves the flag: a cancelled choice of the file keeps the table and its changes,
// which the close then asks about.
QuestionOutcome answerQuestion(QuestionMode mode, QuestionAnswer answer) {
  const FollowUp proceed = proceedingOf(mode);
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
  const bool replacesTable = outcome.followUp == FollowUp::CloseProgram || outcome.followUp == FollowUp::OpenList;
  if (outcome.saveList && !saved && replacesTable) return FollowUp::None;
  return outcome.followUp;
}

}  // namespace melvorin
