#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace melvorin::test {

// A case's description as a test name ("no-title name, no Words" becomes "no_title_name_no_Words"):
// letters and digits kept, every other run of characters one underscore.
inline std::string testName(std::string_view description) {
  std::string name;
  for (const char c : description) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// The name generator of a parameterised test whose cases carry a description in `name`.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return testName(info.param.name);
  }
};

}  // namespace melvorin::test
