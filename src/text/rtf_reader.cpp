/*
 * Turns RTF bytes into a PackedText in one forward scan, made twice: once to count and once to
 * fill. An opening brace saves the current state and a closing one restores it, while control
 * words change it in between. Plain bytes gather in a buffer until something that could change
 * their format, codepage or order comes along; then they are decoded to UTF-8 and appended. Both
 * passes run the same code and differ only in whether a document is there to receive the text.
 */
#include "text/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <vector>

#include "platform/cp1251.h"
#include "platform/utf8.h"

namespace melvorin {

namespace {

// RTF's size when a document sets none: 12 points.
constexpr int kRtfDefaultHalfPoints = 24;
constexpr int kCp1251 = 1251;
constexpr int kCp1252 = 1252;
// Real documents nest groups a few dozen deep; past this a hostile file's groups keep the state they
// find, so that the saved states stay few (each is forty bytes for a byte of the file).
constexpr std::size_t kMaxGroupDepth = 1000;
// Text bytes are decoded in pieces of at most this size.
constexpr std::size_t kMaxPendingBytes = 4096;

// Windows-1252 at 0x80 to 0x9F; above, it is Latin-1.
constexpr std::array<char16_t, 32> kCp1252Controls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes outside 0x80 to 0x9F are their own code points: 0xE9 becomes U+00E9, two bytes of UTF-8.
std::string cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    utf8::append(out, byte >= 0x80 && byte < 0xA0 ? char32_t{kCp1252Controls[byte - 0x80]} : char32_t{byte});
  }
  return out;
}

// Destinations whose text is not part of the document (those marked with "\*" are skipped anyway).
bool isSkippedDestination(std::string_view word) {
  static constexpr std::string_view kSkipped[] = {
      "colortbl",     "stylesheet", "info",      "pict",       "object",    "objdata",
      "header",       "headerl",    "headerr",   "headerf",    "footer",    "footerl",
      "footerr",      "footerf",    "footnote",  "annotation", "listtable", "listoverridetable",
      "revtbl",       "rsidtbl",    "xmlnstbl",  "fldinst",    "themedata", "colorschememapping",
      "latentstyles", "datastore",  "generator", "listtext",   "pntext",    "pntxta",
      "pntxtb",       "nonshppict", "shp",       "filetbl",    "template",  "userprops",
      "docvar",       "ftnsep",     "ftnsepc",   "aftnsep",    "aftnsepc",  "ftncn",
      "aftncn",       "bkmkstart",  "bkmkend",   "mmathPr",    "pgdsctbl"};
  for (const std::string_view skipped : kSkipped)
    if (word == skipped) return true;
  return false;
}

// FontTable drops text but still reads font numbers and charsets; Skipped drops text and control
// words alike until its group ends.
enum class Destination { Text, FontTable, Skipped };

// What a group keeps and gives back when it ends.
struct GroupState {
  CharFormat character{false, false, false, kRtfDefaultHalfPoints};
  ParagraphFormat paragraph;
  Destination destination = Destination::Text;
  // Kept as -1 and looked up only when text is decoded, so a default font set later still counts.
  int font = -1;  // the document's default font
  int unicodeSkip = 1;
};

// Good for one read: the position and state are not reset, so each pass needs its own reader. It
// keeps only a view of the input, which must outlive it.
class RtfReader {
 public:
  // With no document the reader only counts the bytes of the text, for reserving them.
  RtfReader(std::string_view rtf, PackedText* document) : in_(rtf), document_(document) {}

  // Returns the counted bytes in the counting pass, and 0 when there is a document.
  std::size_t read() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      if (c == '{') {
        // The waiting bytes belong to the format before the brace, so they go out before the state
        // is saved or restored.
        flushBytes();
        if (stack_.size() < kMaxGroupDepth)
          stack_.push_back(state_);
        else
          ++groupsPastDepth_;
        // Fallback characters do not reach across a brace, so a short fallback cannot eat text of
        // the next group.
        pendingSkip_ = 0;
      } else if (c == '}') {
        flushBytes();
        // A last paragraph without "\par" has the attributes of the document's own group.
        if (stack_.size() == 1 && paragraphHasText_) endParagraph();
        // The innermost groups close first, so those past the limit are counted off before any
        // saved state is used. With 1000 states saved, one more "{" and its "}" leave the stack as
        // it was.
        if (groupsPastDepth_ > 0) {
          --groupsPastDepth_;
        } else if (!stack_.empty()) {
          state_ = stack_.back();
          stack_.pop_back();
        }
        pendingSkip_ = 0;
      } else if (c == '\\') {
        // Raw line ends are only layout of the RTF source and fall through both branches below.
        control();
      } else if (c != '\r' && c != '\n') {
        textByte(static_cast<unsigned char>(c));
      }
    }
    flushBytes();
    // Input cut off before its last brace still yields its last paragraph.
    if (paragraphHasText_) endParagraph();
    return textBytes_;
  }

 private:
  // Starts just after the backslash. Reads letters, an optional signed number and one space that
  // ends the word: in "\b text" that space is not part of the text.
  void control() {
    if (pos_ >= in_.size()) return;
    if (!std::isalpha(static_cast<unsigned char>(in_[pos_]))) {
      controlSymbol(in_[pos_++]);
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])) && pos_ - start < 32) ++pos_;
    const std::string_view word = in_.substr(start, pos_ - start);
    bool hasParameter = false;
    long parameter = 0;
    bool negative = false;
    if (pos_ < in_.size() && in_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
      hasParameter = true;
      // Stops growing at 999,999,999, which fits an int; further digits are read past but not
      // used.
      if (parameter < 100'000'000) parameter = parameter * 10 + (in_[pos_] - '0');
      ++pos_;
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    controlWord(word, hasParameter, static_cast<int>(negative ? -parameter : parameter));
  }

  void controlSymbol(char symbol) {
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        textByte(static_cast<unsigned char>(symbol));
        break;
      case '\'':
        if (pos_ + 2 <= in_.size()) {
          const std::string hex(in_.substr(pos_, 2));
          pos_ += 2;
          char* end = nullptr;
          const long byte = std::strtol(hex.c_str(), &end, 16);
          // Both characters must have been used as a number: "e9" gives byte 0xE9, while "4g" is
          // passed over and gives nothing.
          if (end == hex.c_str() + 2) textByte(static_cast<unsigned char>(byte));
        }
        break;
      case '*':
        flushBytes();
        // Lasts to the end of the group, whose closing brace brings back the saved destination.
        // Groups opened inside copy it.
        state_.destination = Destination::Skipped;
        break;
      case '~':
        codePoint(0x00A0);
        break;
      case '_':
        codePoint('-');
        break;
      case '\r':
      case '\n':
        // A backslash before a line end means "\par". endParagraph does not look at the
        // destination, so it is checked here.
        if (state_.destination == Destination::Text) endParagraph();
        break;
      default:  // "\-" (optional hyphen), "\:" and others carry no text
        break;
    }
  }

  void controlWord(std::string_view word, bool hasParameter, int parameter) {
    flushBytes();
    if (word == "bin") {  // binary data, in pictures mostly: its bytes are no RTF
      // Comes before the check for Skipped, as the data must be jumped over there too: a brace
      // byte in it would upset the groups. A negative length counts as 0, and one too long stops
      // at the end of the input.
      pos_ += std::min<std::size_t>(static_cast<std::size_t>(std::max(parameter, 0)), in_.size() - pos_);
      return;
    }
    if (state_.destination == Destination::Skipped) return;
    if (word == "fonttbl") {
      state_.destination = Destination::FontTable;
      return;
    }
    if (isSkippedDestination(word)) {
      state_.destination = Destination::Skipped;
      return;
    }
    if (state_.destination == Destination::FontTable) {
      // The number stays in force for the "\fcharset" that follows: "\f1\fcharset204" files
      // charset 204 under font 1.
      if (word == "f") fontTableFont_ = parameter;
      if (word == "fcharset") fontCharsets_[fontTableFont_] = parameter;
      return;
    }
    // "\b" and "\b1" switch on, "\b0" switches off.
    const bool on = !hasParameter || parameter != 0;
    CharFormat& character = state_.character;
    ParagraphFormat& paragraph = state_.paragraph;
    // Only the Text destination gets this far, so paragraphs end here without a check.
    if (word == "par" || word == "row" || word == "sect") {
      endParagraph();
    } else if (word == "pard") {
      paragraph = {};
    } else if (word == "plain") {
      character = GroupState{}.character;
      state_.font = -1;
    } else if (word == "b") {
      character.bold = on;
    } else if (word == "i") {
      character.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "ulwave" ||
               word == "uldash" || word == "ulth" || word == "ulhwave" || word == "ulldash") {
      character.underline = on;
    } else if (word == "ulnone") {
      character.underline = false;
    } else if (word == "fs") {
      if (parameter > 0) character.halfPoints = parameter;
    } else if (word == "ql") {
      paragraph.alignment = Alignment::Left;
    } else if (word == "qc") {
      paragraph.alignment = Alignment::Center;
    } else if (word == "qr") {
      paragraph.alignment = Alignment::Right;
    } else if (word == "qj") {
      paragraph.alignment = Alignment::Justify;
    } else if (word == "li" || word == "lin") {
      paragraph.leftIndent = parameter;
    } else if (word == "ri" || word == "rin") {
      paragraph.rightIndent = parameter;
    } else if (word == "fi") {
      paragraph.firstLineIndent = parameter;
    } else if (word == "f") {
      state_.font = parameter;
    } else if (word == "deff") {
      defaultFont_ = parameter;
    } else if (word == "ansi") {
      documentCodepage_ = kCp1252;
    } else if (word == "ansicpg") {
      // Usually follows "\ansi" and overrides it. codepage() treats a value other than 1252 as
      // 1251.
      documentCodepage_ = parameter;
    } else if (word == "uc") {
      state_.unicodeSkip = std::max(parameter, 0);
    } else if (word == "u") {
      // RTF writes the unit as a signed 16-bit number: -10179 stands for 55357, or 0xD83D.
      unicode(parameter < 0 ? parameter + 0x10000 : parameter);
      pendingSkip_ = state_.unicodeSkip;
    } else if (word == "tab" || word == "cell") {
      // A table row becomes one paragraph with a tab after each cell, ended by "\row".
      codePoint('\t');
    } else if (word == "line") {
      codePoint('\n');
    } else if (word == "emdash") {
      codePoint(0x2014);
    } else if (word == "endash") {
      codePoint(0x2013);
    } else if (word == "bullet") {
      codePoint(0x2022);
    } else if (word == "lquote") {
      codePoint(0x2018);
    } else if (word == "rquote") {
      codePoint(0x2019);
    } else if (word == "ldblquote") {
      codePoint(0x201C);
    } else if (word == "rdblquote") {
      codePoint(0x201D);
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
      codePoint(' ');
    }
  }

  // One UTF-16 unit; a number outside 16 bits, or 0, is no character.
  void unicode(int unit) {
    if (unit <= 0 || unit > 0xFFFF) return;
    if (unit >= 0xD800 && unit < 0xDC00) {
      highSurrogate_ = unit;
      return;
    }
    if (unit >= 0xDC00 && unit < 0xE000) {
      if (highSurrogate_ != 0) codePoint(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
      highSurrogate_ = 0;
      return;
    }
    highSurrogate_ = 0;
    codePoint(static_cast<char32_t>(unit));
  }

  void textByte(unsigned char byte) {
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    if (state_.destination != Destination::Text) return;
    const int page = codepage();
    // One buffer holds bytes of one codepage only, as it is decoded whole.
    if (!bytes_.empty() && page != bytesCodepage_) flushBytes();
    bytesCodepage_ = page;
    bytes_ += static_cast<char>(byte);
    // A piece may end after any byte, as both codepages have one byte to a character.
    if (bytes_.size() >= kMaxPendingBytes) flushBytes();
  }

  void codePoint(char32_t value) {
    if (state_.destination != Destination::Text) return;
    // Bytes read earlier must come before this character in the text.
    flushBytes();
    std::string text;
    utf8::append(text, value);
    appendText(text);
  }

  // The font's charset decides first, 204 for 1251 and 0 for 1252. With another charset, or a font
  // not in the table, the document's codepage does.
  int codepage() const {
    const auto found = fontCharsets_.find(state_.font < 0 ? defaultFont_ : state_.font);
    const int charset = found == fontCharsets_.end() ? 1 : found->second;
    if (charset == 204) return kCp1251;
    if (charset == 0) return kCp1252;
    return documentCodepage_ == kCp1252 ? kCp1252 : kCp1251;
  }

  // Bytes gather in the format and codepage in force; every change of them flushes first.
  void flushBytes() {
    if (bytes_.empty()) return;
    appendText(bytesCodepage_ == kCp1252 ? cp1252ToUtf8(bytes_) : cp1251ToUtf8(bytes_));
    bytes_.clear();
  }

  void appendText(const std::string& text) {
    paragraphHasText_ = true;
    if (document_)
      document_->append(text, state_.character);
    else
      textBytes_ += text.size() + 2 * static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }

  void endParagraph() {
    // Comes first because appending sets paragraphHasText_, which must be false once the paragraph
    // has ended.
    flushBytes();
    if (document_)
      document_->endParagraph(state_.paragraph);
    else
      ++textBytes_;
    paragraphHasText_ = false;
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  GroupState state_;
  std::vector<GroupState> stack_;
  std::map<int, int> fontCharsets_;
  int fontTableFont_ = 0;
  int defaultFont_ = 0;
  int documentCodepage_ = kCp1252;
  int pendingSkip_ = 0;
  int highSurrogate_ = 0;
  std::string bytes_;
  int bytesCodepage_ = kCp1251;
  // Groups open beyond kMaxGroupDepth, which have no saved state to restore.
  std::size_t groupsPastDepth_ = 0;
  bool paragraphHasText_ = false;
  PackedText* document_;
  std::size_t textBytes_ = 0;
};

}  // namespace

// Looks only at the very first bytes, so a space or line end before the brace makes it false.
bool holdsRtf(std::string_view bytes) { return bytes.starts_with("{\\rtf"); }

// Two passes: the first counts the text, so that its buffer is reserved once and never copied.
PackedText readRtf(std::string_view rtf) {
  PackedText document;
  document.reserve(RtfReader(rtf, nullptr).read());
  // Its result is 0 here and not needed.
  RtfReader(rtf, &document).read();
  return document;
}

}  // namespace melvorin
