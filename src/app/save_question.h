#pragma once

namespace melvorin {

// The question "save the changes in the table?" asked before the program closes or before a new scan
// would give up a modified table.
enum class QuestionMode { Close, BeforeScan };
enum class QuestionAnswer { Yes, No, Cancel };

// What the main window does after an answer.
struct QuestionOutcome {
  bool saveList = false;         // run "save list"; `afterSave` follows when it has saved
  bool closeProgram = false;     // close now, without saving the table
  bool newScan = false;          // run the new scan now
  bool clearModified = false;
  enum class AfterSave { Nothing, CloseProgram, NewScan } afterSave = AfterSave::Nothing;
};

QuestionOutcome answerQuestion(QuestionMode mode, QuestionAnswer answer);

// The pending action once "save list" has finished. Closing needs the table to be saved: a cancelled
// or failed save keeps the program open, so that the table is not lost.
bool runsAfterSave(QuestionOutcome::AfterSave pending, bool saved);

}  // namespace melvorin
