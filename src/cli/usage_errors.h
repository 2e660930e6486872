#pragma once

#include <string>

namespace CLI {
class ParseError;
}

namespace melvorin::cli {

// A parse error of the command line in the tool's words (UTF-8, no line end): what is wrong, with the
// name of the argument or option; the values checks give already say what is allowed.
std::string usageErrorText(const CLI::ParseError& error);

}  // namespace melvorin::cli
