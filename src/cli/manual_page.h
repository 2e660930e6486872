#pragma once

#include <string>
#include <string_view>

namespace melvorin::cli {

// The manual page of melvorin-cli: `pageTemplate` (roff) with its line "@COMMANDS@" replaced by one
// section per command of the table, made from what the command declares (its synopsis, description
// and footer, and its arguments and options), so that the page always lists what the tool takes.
std::string manualPage(std::string_view pageTemplate);

}  // namespace melvorin::cli
