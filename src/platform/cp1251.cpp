#include "platform/cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/utf8.h"

namespace melvorin {
namespace {

// Unicode code points of the bytes 0x80 to 0xFF.
// clang-format off
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,};
// clang-format on

constexpr std::array<std::uint8_t, 0x10000> makeReverseTable() {
  std::array<std::uint8_t, 0x10000> table{};
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) table[kUpperHalf[i]] = static_cast<std::uint8_t>(0x80 + i);
  return table;
}
// Code point (below U+10000) → Windows-1251 byte, 0 where there is none.
const std::array<std::uint8_t, 0x10000> kReverse = makeReverseTable();

}  // namespace

std::string cp1251ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    utf8::append(out, b < 0x80 ? char32_t{b} : char32_t{kUpperHalf[b - 0x80]});
  }
  return out;
}

namespace {

std::optional<char> byteOf(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<char>(codePoint);
  const std::uint8_t b = codePoint < 0x10000 ? kReverse[codePoint] : 0;
  if (b == 0) return std::nullopt;
  return static_cast<char>(b);
}

// `unheld` stands for each character without a byte and each byte that is not UTF-8; without it such a
// character ends the conversion, which then fails.
// The output is never longer than the input, so it is written in place of a byte-by-byte append,
// which the workbook import's millions of cells would feel.
bool convertUtf8(std::string_view text, std::optional<char> unheld, std::string& out) {
  out.resize(text.size());
  std::size_t written = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t codePoint = 0;
    const std::size_t length = utf8::decode(text, pos, codePoint);
    pos += std::max<std::size_t>(length, 1);
    const std::optional<char> byte = length == 0 ? std::nullopt : byteOf(codePoint);
    if (!byte && !unheld) return false;
    out[written++] = byte ? *byte : *unheld;
  }
  out.resize(written);
  return true;
}

}  // namespace

std::string utf8ToCp1251(std::string_view text) {
  std::string out;
  convertUtf8(text, '?', out);
  return out;
}

std::optional<std::string> utf8ToCp1251Exactly(std::string_view text) {
  std::string out;
  if (!convertUtf8(text, std::nullopt, out)) return std::nullopt;
  return out;
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t codePoint = 0;
    const std::size_t length = utf8::decode(text, pos, codePoint);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

std::string fileNameToCp1251(std::string_view nativeName) {
  return isValidUtf8(nativeName) ? utf8ToCp1251(nativeName) : std::string(nativeName);
}

}  // namespace melvorin
