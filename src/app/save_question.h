#pragma once

namespace melvorin {

// The question "save the changes in the table?" asked before the program closes or before a new scan
// would give up a modified table.
enum class QuestionMode { Close, BeforeScan };
enum class QuestionAnswer { Yes, No, Cancel };

// What the main window does once the question is hidden.
enum class FollowUp { None, CloseProgram, NewScan };

struct QuestionOutcome {
  bool saveList = false;  // run "save list" first
  bool clearModified = false;
  FollowUp followUp = FollowUp::None;
};

QuestionOutcome answerQuestion(QuestionMode mode, QuestionAnswer answer);

// The follow-up once "save list" has run when the answer asked for it. Closing after "Да" needs the
// table saved: a cancelled or failed save keeps the program open, so that the table is not lost.
FollowUp followUpAfterSave(const QuestionOutcome& outcome, bool saved);

}  // namespace melvorin
