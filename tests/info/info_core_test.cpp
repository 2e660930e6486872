// The window-independent parts of the help and information windows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "info/about_texts.h"
#include "info/help_topics.h"
#include "info/popup_placement.h"
#include "platform/cp1251.h"

namespace melvorin {

// Must stay outside the unnamed namespace below: gtest finds it through its argument's type, and
// that lookup does not reach into an unnamed namespace.
void PrintTo(const ScreenPoint& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

namespace {

// A topic with sub-topics shows its title with dots and asks for a choice; a chosen sub-topic
// shows both titles joined by " > ".
TEST(HelpTopics, TopicsAndSubTopicsGiveTheirQuestionCaptionAndAnswer) {
  struct Case {
    int topic;
    int subTopic;  // -1: the topic itself
    const char* question;
    const char* caption;
    const char* answerStart;
    bool subTopicsShown;
  };
  const Case cases[] = {
      {1, -1, "Вопрос: Как это все работает?", "Ответ:", "Всё очень просто.", false},
      {2, -1, "Вопрос: Главное меню (основные функции программы)....", "Уточнение вопроса...",
       "Уточните свой вопрос в списке справа", true},
      {2, 0, "Вопрос: Главное меню (основные функции программы) > Как построено описание",
       "Ответ:", "Описание построено следующим образом:\r\nCначала", true},
      {2, 2, "Вопрос: Главное меню (основные функции программы) > Файл > Обновить список...",
       "Ответ:", "Таблица сверяется с файлами на диске", true},
      {2, 10, "Вопрос: Главное меню (основные функции программы) > Файл > Песенник...",
       "Ответ:", "Из таблицы получается песенник", true},
      {2, 24, "Вопрос: Главное меню (основные функции программы) > Помощь > По программе",
       "Ответ:", "Ну а помощь Вы смотрите сейчас!! :-)", true},
      {3, 3, "Вопрос: Рекомендации > От автора", "Ответ:", "Спасибо", true},
  };
  for (const Case& c : cases) {
    // A negative sub-topic selects the call for the topic itself.
    const HelpView view = c.subTopic < 0 ? helpForTopic(c.topic) : helpForSubTopic(c.topic, c.subTopic);
    EXPECT_EQ(view.question, c.question);
    EXPECT_EQ(view.answerCaption, c.caption) << c.question;
    EXPECT_TRUE(view.answer.starts_with(c.answerStart)) << c.question;
    EXPECT_EQ(view.subTopicsShown, c.subTopicsShown) << c.question;
  }
  const std::vector<HelpTopic>& topics = helpTopics();
  // The indexes 2 to 4 are used next, so a shorter list has to stop the test here.
  ASSERT_EQ(topics.size(), 5u);
  EXPECT_EQ(topics[2].subTopics.size(), 25u);
  EXPECT_EQ(topics[3].subTopics.size(), 4u);
  EXPECT_EQ(topics[4].subTopics.size(), 4u);
  for (const HelpTopic& topic : topics) {
    // A topic has either an answer of its own or sub-topics, not both and not neither.
    EXPECT_EQ(topic.answer.empty(), !topic.subTopics.empty()) << topic.title;
    for (const HelpSubTopic& sub : topic.subTopics) EXPECT_FALSE(sub.answer.empty()) << sub.title;
  }
}

TEST(KaraokePopup, OpensOverTheLinkAndStaysOnTheScreen) {
  // A 1280 x 1024 screen; the pop-up is 493 x 144, first placed in its middle (halves rounded down).
  const ScreenPoint limits = doubledCentre({393, 440}, 493, 144);
  // Twice the centre stands for the screen's size. Across, 393 + 493 / 2 is 639 and doubles to
  // 1278, two less than the real 1280 because of the rounding; down, 440 + 72 doubles to 1024.
  EXPECT_EQ(limits, (ScreenPoint{1278, 1024}));
  struct Case {
    const char* where;
    ScreenPoint link;
    ScreenPoint expected;
  };
  // The pop-up keeps 3 pixels from the right limit, 14 from the bottom and 5 from the top and
  // left. In the third case its lower edge would be at 1016, still on the screen but inside the
  // 14, so it moves up from 872 to 866.
  const Case cases[] = {
      {"middle", {300, 400}, {300, 400}},
      {"lower right corner", {1200, 1000}, {1278 - 493 - 3, 1024 - 144 - 14}},
      {"just reaching the bottom", {100, 1024 - 144 - 8}, {100, 1024 - 144 - 14}},
      {"top left corner", {-20, 1}, {5, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(popupOverLink(limits, c.link, 493, 144), c.expected) << c.where;
}

TEST(HelpHint, CutOffItemsShowOverTheirRow) {
  // An item counts as cut off from one pixel below the second width on: 200 of 201 does, 199 does
  // not.
  EXPECT_TRUE(listItemIsCutOff(200, 201));
  EXPECT_FALSE(listItemIsCutOff(199, 201));
  // Row 7 with row 3 at the top is four rows of 16 down: 300 + 64 - 1 = 363, and one pixel to the
  // right.
  EXPECT_EQ(cutOffItemHintPosition({100, 300}, 7, 3, 16), (ScreenPoint{101, 300 + 4 * 16 - 1}));
}

// Writes the raw number of seconds behind a letter, so a check sees both which form was asked for
// and for which moment.
class FormsOfTheTest final : public DateTimeTexts {
 public:
  std::string date(std::time_t time) const override { return "D" + std::to_string(time); }
  std::string time(std::time_t time) const override { return "T" + std::to_string(time); }
};

TEST(AboutWindow, LastShutdownLineLeavesOutMidnight) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  const FormsOfTheTest forms;
  const std::string prefix = utf8ToCp1251("Время последнего выключения программы: ");
  // Times count in days from 30.12.1899, and 25569 days lead to 1970: day 0 is -25569 * 86400
  // seconds.
  EXPECT_EQ(lastShutdownLine(0, forms), prefix + "D-2209161600");
  // Half a day past 1970 is 43200 seconds, noon, so the time is shown. The next line is exactly
  // midnight and shows the date alone.
  EXPECT_EQ(lastShutdownLine(25569.5, forms), prefix + "D43200 T43200");
  EXPECT_EQ(lastShutdownLine(25570, forms), prefix + "D86400");
}

}  // namespace
}  // namespace melvorin
