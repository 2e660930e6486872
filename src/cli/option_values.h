#pragma once

#include <string>
#include <vector>

namespace CLI {
class Option;
class Validator;
}  // namespace CLI

namespace melvorin::cli {

// A whole number from `min` to `max`; anything else is refused with one sentence that says so.
CLI::Validator integerIn(long long min, long long max);

// A number (a decimal point allowed) from `min` to `max`; anything else is refused in one sentence.
CLI::Validator numberIn(double min, double max);

// One of `names`; anything else is refused with one sentence that lists them.
CLI::Validator oneOf(const std::vector<std::string>& names);

// Marks a file argument: "-" as an input file is standard input, as an output file standard output.
CLI::Option* inputFile(CLI::Option* option);
CLI::Option* outputFile(CLI::Option* option);
bool isInputFile(const CLI::Option& option);
bool isOutputFile(const CLI::Option& option);

}  // namespace melvorin::cli
