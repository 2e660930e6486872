/*
 * Gives the text of one showing and moves the hint's count and text on for the next.
 */
#include "app/grid_hint.h"

#include <array>

#include "platform/cp1251.h"

namespace melvorin {

std::string GridHint::nextShowing(RandomSource& random, std::int64_t& persistentCount) {
  std::string shown = text_;
  ++showings_;
  if (showings_ > 2) {
    if (random.upTo(69) == 65) {
      static const std::array<const char*, 3> greetings = {"Огромнейший привет Вам из России!!!", ":-)  !!",
                                                           "Хелллоу!!!! Don't worry, be happy!"};
      const int which = random.upTo(2);
      shown = utf8ToCp1251(greetings[static_cast<std::size_t>(which)]);
      // A greeting sets the count to 4, 5 or 6, still above 2, so the next showing draws again.
      showings_ = static_cast<std::uint8_t>(4 + which);
    } else {
      enabled_ = false;
    }
    ++persistentCount;
  }
  // Added after the copy was taken: the marks appear from the next showing on and pile up.
  if (random.upTo(1) == 1) text_ += "!!";
  return shown;
}

}  // namespace melvorin
