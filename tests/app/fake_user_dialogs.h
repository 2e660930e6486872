#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/user_dialogs.h"

namespace melvorin {

// Answers the dialogs from scripted queues (an empty queue answers "cancel") and records what was asked.
class FakeUserDialogs final : public UserDialogs {
 public:
  std::deque<std::optional<std::string>> folderAnswers;
  std::deque<std::optional<std::string>> openAnswers;
  std::deque<std::optional<std::string>> saveAnswers;
  // Thrown by the next folder or file choice instead of an answer: a step of a command that fails.
  std::optional<Failure> choiceFailure;

  std::vector<std::string> messages;  // Windows-1251, as given
  std::vector<std::string> folderStarts;
  std::vector<std::string> openFilters;
  std::vector<std::string> saveFilters;
  std::vector<std::string> saveSuffixes;

  void message(std::string_view text) override { messages.emplace_back(text); }

  std::optional<std::string> chooseFolder(const std::string& startFolder, bool) override {
    folderStarts.push_back(startFolder);
    return next(folderAnswers);
  }
  std::optional<std::string> chooseFileToOpen(const std::string& filter) override {
    openFilters.push_back(filter);
    return next(openAnswers);
  }
  std::optional<std::string> chooseFileToSave(const std::string& filter, const std::string& defaultSuffix) override {
    saveFilters.push_back(filter);
    saveSuffixes.push_back(defaultSuffix);
    return next(saveAnswers);
  }

 private:
  std::optional<std::string> next(std::deque<std::optional<std::string>>& answers) {
    if (choiceFailure) throw *std::exchange(choiceFailure, std::nullopt);
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }
};

}  // namespace melvorin
