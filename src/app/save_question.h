#pragma once

namespace melvorin {

// The question "save the changes in the table?" asked before the program closes, or before a new scan
// or an open would give up a modified table.
enum class QuestionMode { Close, BeforeScan, BeforeOpen };
enum class QuestionAnswer { Yes, No, Cancel };

// What the main window does once the question is hidden.
enum class FollowUp { None, CloseProgram, NewScan, OpenList };

struct QuestionOutcome {
  bool saveList = false;  // run "save list" first
  bool clearModified = false;
  FollowUp followUp = FollowUp::None;
};

QuestionOutcome answerQuestion(QuestionMode mode, QuestionAnswer answer);

// The follow-up once "save list" has run when the answer asked for it. Closing or opening after "Да"
// needs the table saved: a cancelled or failed save keeps the table, so that it is not lost.
FollowUp followUpAfterSave(const QuestionOutcome& outcome, bool saved);

}  // namespace melvorin
