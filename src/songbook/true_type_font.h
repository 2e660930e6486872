#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace melvorin {

// What a PDF needs of a TrueType font to embed it and set text in it: the glyph of each character of
// the Basic Multilingual Plane, the glyphs' advances and the font's measures, in thousandths of an em.
class TrueTypeFont {
 public:
  // Throws Failure (a conversion failure naming `sourceName`) when the bytes are not a TrueType font
  // with a Unicode character map.
  static TrueTypeFont parse(std::string bytes, const std::string& sourceName);

  std::uint16_t glyph(char32_t character) const;
  // In thousandths of an em.
  double advance(std::uint16_t glyph) const;
  // The width of a UTF-8 text set at `size` points, in points (no kerning, as the PDF sets it).
  double width(std::string_view utf8, double size) const;

  const std::string& bytes() const { return bytes_; }
  const std::string& postScriptName() const { return postScriptName_; }
  double ascent() const { return ascent_; }
  double descent() const { return descent_; }
  double capHeight() const { return capHeight_; }
  const std::array<double, 4>& boundingBox() const { return boundingBox_; }

 private:
  TrueTypeFont() = default;

  std::string bytes_;
  std::string postScriptName_;
  std::vector<std::uint16_t> glyphs_;    // by code point, the Basic Multilingual Plane
  std::vector<std::uint16_t> advances_;  // by glyph, in font units
  double unitsPerEm_ = 1000;
  double ascent_ = 0;
  double descent_ = 0;
  double capHeight_ = 0;
  std::array<double, 4> boundingBox_{};
};

}  // namespace melvorin
