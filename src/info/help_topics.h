#pragma once

#include <string>
#include <vector>

namespace melvorin {

// The help's topics and their answers (UTF-8). Line breaks in the answers are "\n", "\r\n" or "\n\r" as
// the texts were written; each stands for one.
struct HelpSubTopic {
  std::string title;
  std::string answer;
};
struct HelpTopic {
  std::string title;
  std::string answer;  // empty for a topic with sub-topics
  std::vector<HelpSubTopic> subTopics;
};
const std::vector<HelpTopic>& helpTopics();

// What the help window shows once a topic or a sub-topic is chosen.
struct HelpView {
  std::string question;       // "Вопрос: ..."
  std::string answerCaption;  // "Ответ:" or "Уточнение вопроса..."
  std::string answer;
  bool subTopicsShown = false;
};
HelpView helpForTopic(int topic);
HelpView helpForSubTopic(int topic, int subTopic);

}  // namespace melvorin
