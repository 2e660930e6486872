/*
 * Scans an XML document piece by piece and calls a handler for each tag and run of text. The main
 * loop looks at the byte at the read position: '<' goes to the markup branch, anything else to the
 * text branch. Each branch either consumes what it read, asks for more bytes or rejects the
 * document. A request for more bytes leaves the position at the start of the unfinished token,
 * which is then scanned again from a refilled buffer. Open elements are kept as a stack of names
 * that end tags must match, and its size is the depth.
 */
#include "excel/xml_scanner.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/utf8.h"

namespace melvorin {

namespace {

// Done means the position has moved past what was read. More means a token is cut short by the end
// of the buffer and is to be scanned again after a fill. Bad ends the scan.
enum class Step { Done, More, Bad };

// Byte classes of character data: most bytes are plain and pass in one quick loop.
enum : std::uint8_t { kPlain, kMarkup, kReference, kReturn, kMultibyte, kForbidden };

// The order matters: all control bytes are forbidden first, then tab, line feed and carriage
// return get their own classes. Bytes from 0x80 on share one class, even those that cannot start a
// sequence, and multibyteAt sorts them out.
constexpr std::array<std::uint8_t, 256> makeTextClasses() {
  std::array<std::uint8_t, 256> classes{};
  for (int c = 0; c < 0x20; ++c) classes[static_cast<std::size_t>(c)] = kForbidden;
  classes['\t'] = classes['\n'] = kPlain;
  classes['\r'] = kReturn;
  classes['<'] = kMarkup;
  classes['&'] = kReference;
  for (int c = 0x80; c < 0x100; ++c) classes[static_cast<std::size_t>(c)] = kMultibyte;
  return classes;
}
constexpr std::array<std::uint8_t, 256> kTextClasses = makeTextClasses();

// Names are judged byte by byte. All bytes from 0x80 on count, so a name in another script passes
// without being decoded.
constexpr std::array<bool, 256> makeNameBytes() {
  std::array<bool, 256> name{};
  for (int c = 'a'; c <= 'z'; ++c) name[static_cast<std::size_t>(c)] = true;
  for (int c = 'A'; c <= 'Z'; ++c) name[static_cast<std::size_t>(c)] = true;
  for (int c = '0'; c <= '9'; ++c) name[static_cast<std::size_t>(c)] = true;
  name['_'] = name[':'] = name['.'] = name['-'] = true;
  for (int c = 0x80; c < 0x100; ++c) name[static_cast<std::size_t>(c)] = true;
  return name;
}
constexpr std::array<bool, 256> kNameBytes = makeNameBytes();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Plain char may be signed, and a byte such as 0xC3 would then be a negative index into the
// tables.
std::uint8_t byteAt(const char* p) { return static_cast<std::uint8_t>(*p); }

const char* skipSpace(const char* p, const char* e) {
  while (p < e && isSpace(*p)) ++p;
  return p;
}

// The end of the name at p, or p when none starts there.
const char* nameEnd(const char* p, const char* e) {
  // Digits, '.' and '-' may stand in a name but not begin it: "a-1" is passed whole, "-a" gives p.
  // A result equal to e may be a name cut short, which callers have to treat as unfinished.
  if (p == e || !kNameBytes[byteAt(p)] || (*p >= '0' && *p <= '9') || *p == '.' || *p == '-') return p;
  while (p < e && kNameBytes[byteAt(p)]) ++p;
  return p;
}

// "x:row" gives "row", and a name without a colon is returned as it is.
std::string_view localName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Leaves out most control characters, the surrogates, U+FFFE and U+FFFF. References go through it
// too, so "&#xD800;" is refused.
bool isXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// The UTF-8 sequence at p (a byte from 0x80 on): its length, 0 when it is not a character of XML, or
// -1 when it may be whole only with bytes after e.
int multibyteAt(const char* p, const char* e) {
  const std::uint8_t lead = byteAt(p);
  const std::ptrdiff_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (e - p < length) {
    // A cut sequence can still become whole only if the bytes present are continuation bytes: E2
    // 82 before e gives -1, E2 41 gives 0.
    for (const char* q = p + 1; q < e; ++q)
      if ((byteAt(q) & 0xC0) != 0x80) return 0;
    return -1;
  }
  char32_t code = 0;
  const std::size_t got = utf8::decode(std::string_view(p, static_cast<std::size_t>(e - p)), 0, code);
  return got != 0 && isXmlCharacter(code) ? static_cast<int>(got) : 0;
}

// The reference between '&' and ';' as UTF-8 into `out`; its length, 0 when it names nothing known.
std::size_t decodeReference(std::string_view name, char (&out)[4]) {
  static constexpr std::array<std::pair<std::string_view, char>, 5> kEntities = {
      {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
  for (const auto& [entity, character] : kEntities)
    if (name == entity) {
      out[0] = character;
      return 1;
    }
  if (name.size() < 2 || name[0] != '#') return 0;
  // Only a small 'x' marks hexadecimal. In "#X41" the 'X' is taken for a digit, and the reference
  // is refused.
  const bool hex = name[1] == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return 0;
  char32_t code = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return 0;
    // "#x41" gives 4, then 4 * 16 + 1 = 65, the letter A. The limit is checked after each digit,
    // so the next multiplication starts from at most 0x10FFFF and cannot overflow 32 bits, however
    // many digits follow.
    code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    if (code > 0x10FFFF) return 0;
  }
  if (!isXmlCharacter(code)) return 0;
  std::string utf8;
  utf8::append(utf8, code);
  std::memcpy(out, utf8.data(), utf8.size());
  return utf8.size();
}

// Leading zeros aside, "&#x10FFFF;" is the longest reference.
constexpr std::ptrdiff_t kLongestReference = 32;

class Scanner {
 public:
  Scanner(XmlSource& source, XmlHandler& handler) : source_(source), handler_(handler) {}

  // The handler is called while the scan goes on, so it may already have received part of a
  // document for which this returns false.
  bool run() {
    while (size_ < 3 && !ended_) fill();
    // A byte order mark is skipped. The loop above gathers three bytes first, because the source
    // may deliver them one at a time.
    if (size_ >= 3 && std::memcmp(buffer_.get(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
    for (;;) {
      if (pos_ == size_) {
        if (ended_) break;
        fill();
        continue;
      }
      const Step step = buffer_[pos_] == '<' ? markup() : text();
      if (step == Step::Bad) return false;
      if (step == Step::More) {
        // A token still unfinished when the source has ended can never be completed.
        if (ended_) return false;
        fill();
      }
    }
    // False for an empty document and for one whose root element is still open.
    return rootEnded_;
  }

 private:
  static constexpr std::size_t kChunk = 128 * 1024;

  // An attribute value of the tag being read that had to be decoded: it lies in decoded_, and is
  // placed when the tag is whole and decoded_ no longer grows.
  struct Decoded {
    std::size_t attribute;
    std::size_t offset;
    std::size_t length;
  };

  // Keeps the bytes from pos_ on and reads at least as many after them (a token cut short is scanned
  // again from its start, so this keeps a long tag's cost linear, whatever the pieces the source gives);
  // the buffer doubles while what is kept fills half of it.
  void fill() {
    const std::size_t kept = size_ - pos_;
    // With 100 KiB kept in a buffer of 128 KiB, the 28 KiB left are less than the 100 needed, so
    // the buffer grows to 256 KiB. Either way the bytes move, so no pointer or view into the
    // buffer may be used after a fill.
    if (!buffer_ || capacity_ - kept < std::max(kept, kChunk / 2)) {
      const std::size_t capacity = std::max(kChunk, 2 * std::max(kept, capacity_));
      auto grown = std::make_unique_for_overwrite<char[]>(capacity);
      if (kept) std::memcpy(grown.get(), buffer_.get() + pos_, kept);
      buffer_ = std::move(grown);
      capacity_ = capacity;
    } else if (kept && pos_) {
      std::memmove(buffer_.get(), buffer_.get() + pos_, kept);
    }
    pos_ = 0;
    size_ = kept;
    while (!ended_ && size_ - kept < std::max<std::size_t>(kept, 1)) {
      // The room offered is never zero, since the loop stops before the free space is used up. A
      // result of 0 therefore means the end of the source and not a full buffer.
      const std::size_t got = source_.read(buffer_.get() + size_, capacity_ - size_);
      ended_ = got == 0;
      size_ += got;
    }
  }

  const char* at() const { return buffer_.get() + pos_; }
  const char* end() const { return buffer_.get() + size_; }
  void moveTo(const char* p) { pos_ = static_cast<std::size_t>(p - buffer_.get()); }

  // Character data outside the root may only be white space.
  bool emit(const char* b, const char* e) {
    if (b == e) return true;
    // White space before and after the root is dropped and not handed on.
    if (depth() == 0) {
      for (const char* p = b; p < e; ++p)
        if (!isSpace(*p)) return false;
      return true;
    }
    handler_.text(std::string_view(b, static_cast<std::size_t>(e - b)));
    return true;
  }

  // Character data from pos_ to the next tag, or to the end of what the buffer holds. In a CDATA
  // section (`section`), the range is the whole section and '<' and '&' are characters like others.
  Step characters(const char* p, const char* e, bool section) {
    // Start of the bytes passed but not yet handed on. "a&lt;b" reaches the handler as "a", "<"
    // and "b", with the run starting anew after each replacement.
    const char* run = p;
    // Hands on the pending run before stopping and moves the position behind it, so that a later
    // scan does not deliver it twice. For a section the position stays, as declaration moves it
    // past the terminator.
    const auto stop = [&](Step step) {
      if (!emit(run, p)) return Step::Bad;
      if (!section) moveTo(p);
      return step;
    };
    for (;;) {
      while (p < e && kTextClasses[byteAt(p)] == kPlain) ++p;
      // Reaching the end of the buffer is Done and not More: the text so far is consumed, so a
      // long text need not fit into the buffer.
      if (p == e) return stop(Step::Done);
      switch (kTextClasses[byteAt(p)]) {
        case kMultibyte: {
          const int length = multibyteAt(p, e);
          if (length > 0) {
            p += length;
            continue;
          }
          // Only running text can wait for the rest of a sequence. A section is already whole, so
          // a sequence cut by its end is an error.
          return stop(length < 0 && !section && !ended_ ? Step::More : Step::Bad);
        }
        case kMarkup:
          if (section) {
            ++p;
            continue;
          }
          return stop(Step::Done);
        case kReference: {
          if (section) {
            ++p;
            continue;
          }
          if (!emit(run, p) || depth() == 0) return Step::Bad;
          // The text before '&' has been handed on, so a scan repeated for lack of a semicolon has
          // to begin at the '&'.
          moveTo(p);
          const char* semicolon = static_cast<const char*>(
              std::memchr(p, ';', static_cast<std::size_t>(std::min(e - p, kLongestReference))));
          if (!semicolon) return e - p < kLongestReference && !ended_ ? Step::More : Step::Bad;
          char decoded[4];
          const std::size_t length =
              decodeReference(std::string_view(p + 1, static_cast<std::size_t>(semicolon - p - 1)), decoded);
          if (length == 0) return Step::Bad;
          handler_.text(std::string_view(decoded, length));
          run = p = semicolon + 1;
          continue;
        }
        case kReturn: {
          // Whether a line feed follows is not known yet. Taking the carriage return now would
          // turn a pair split between two reads into two line feeds.
          if (p + 1 == e && !section && !ended_) return stop(Step::More);
          static constexpr char kLineFeed[] = "\n";
          if (!emit(run, p) || !emit(kLineFeed, kLineFeed + 1)) return Step::Bad;
          p += p + 1 < e && p[1] == '\n' ? 2 : 1;
          run = p;
          continue;
        }
        default:
          return Step::Bad;
      }
    }
  }

  Step text() { return characters(at(), end(), false); }

  // The text from `from` to the first `terminator` after it: its end, or null when the buffer does
  // not reach it.
  const char* find(const char* from, std::string_view terminator) const {
    const std::string_view rest(from, static_cast<std::size_t>(end() - from));
    const std::size_t found = rest.find(terminator);
    return found == std::string_view::npos ? nullptr : from + found;
  }

  // The answer for a token cut short: wait for more bytes, or fail if there are none to come.
  Step more() const { return ended_ ? Step::Bad : Step::More; }

  // The position moves only once the whole tag, comment, section or instruction is in the buffer,
  // so More can be returned from anywhere in between.
  Step markup() {
    const char* p = at();
    const char* const e = end();
    if (e - p < 2) return more();
    switch (p[1]) {
      case '/':
        return endTag(p, e);
      case '?': {
        const char* close = find(p + 2, "?>");
        if (!close) return more();
        // The XML declaration takes this path as well. The instruction must have a name, and the
        // rest is skipped without reaching the handler.
        if (nameEnd(p + 2, close) == p + 2) return Step::Bad;
        moveTo(close + 2);
        return Step::Done;
      }
      case '!':
        return declaration(p, e);
      default:
        return startTag(p, e);
    }
  }

  // Comments and CDATA sections; a document type declaration is not read.
  Step declaration(const char* p, const char* e) {
    static constexpr std::string_view kComment = "<!--", kSection = "<![CDATA[";
    const std::string_view open(p, static_cast<std::size_t>(std::min<std::ptrdiff_t>(e - p, 9)));
    if (open.starts_with(kComment)) {
      // The search starts behind the opening, so the dashes of "<!-->" do not count as the closing
      // ones too.
      const char* close = find(p + 4, "-->");
      if (!close) return more();
      moveTo(close + 3);
      return Step::Done;
    }
    if (open.starts_with(kSection)) {
      if (depth() == 0) return Step::Bad;
      const char* close = find(p + 9, "]]>");
      if (!close) return more();
      if (characters(p + 9, close, true) != Step::Done) return Step::Bad;
      moveTo(close + 3);
      return Step::Done;
    }
    // "<!-" or "<![CD" at the end of the buffer may still become one of the two. "<!DOC" can
    // become neither and fails at once.
    return kComment.starts_with(open) || kSection.starts_with(open) ? more() : Step::Bad;
  }

  Step endTag(const char* p, const char* e) {
    const char* close = static_cast<const char*>(std::memchr(p, '>', static_cast<std::size_t>(e - p)));
    if (!close) return more();
    const char* nameBegin = p + 2;
    const char* after = nameEnd(nameBegin, close);
    // The depth is tested before the stack is read, as back() on an empty vector is undefined.
    if (skipSpace(after, close) != close || depth() == 0) return Step::Bad;
    const std::string_view name(nameBegin, static_cast<std::size_t>(after - nameBegin));
    const std::size_t top = nameStarts_.back();
    // Names are compared with their prefixes. After "<a><bc>" names_ is "abc" with starts 0 and 1,
    // so "</bc>" is compared with what lies from 1 on, and names_ is then cut back to "a".
    if (std::string_view(names_).substr(top) != name) return Step::Bad;
    nameStarts_.pop_back();
    names_.resize(top);
    moveTo(close + 1);
    handler_.end(localName(name));
    rootEnded_ = depth() == 0;
    return Step::Done;
  }

  Step startTag(const char* p, const char* e) {
    const char* nameBegin = p + 1;
    const char* q = nameEnd(nameBegin, e);
    if (q == nameBegin) return Step::Bad;
    const std::string_view name(nameBegin, static_cast<std::size_t>(q - nameBegin));
    // A tag cut short is read again from its '<', so whatever an earlier attempt collected has to
    // go.
    attributes_.clear();
    decodedValues_.clear();
    decoded_.clear();
    bool empty = false;
    for (;;) {
      const char* spaced = q;
      q = skipSpace(q, e);
      if (q == e) return more();
      if (*q == '>') {
        ++q;
        break;
      }
      if (*q == '/') {
        if (q + 1 == e) return more();
        if (q[1] != '>') return Step::Bad;
        q += 2;
        empty = true;
        break;
      }
      // Attributes need white space before them: a="1"b="2" is refused.
      if (q == spaced) return Step::Bad;
      const Step step = attribute(q, e);
      if (step != Step::Done) return step;
    }
    // Once the root has ended, no second one may start.
    if (rootEnded_) return Step::Bad;
    moveTo(q);
    for (const Decoded& value : decodedValues_)
      attributes_[value.attribute].value = std::string_view(decoded_).substr(value.offset, value.length);
    const std::string_view local = localName(name);
    // An empty element never enters the stack. It gets its start and end here, and as the root it
    // completes the document.
    if (empty) {
      handler_.start(local, attributes_);
      handler_.end(local);
      rootEnded_ = depth() == 0;
    } else {
      nameStarts_.push_back(names_.size());
      names_ += name;
      handler_.start(local, attributes_);
    }
    return Step::Done;
  }

  // name = "value", from q; q moves past it.
  Step attribute(const char*& q, const char* e) {
    const char* nameBegin = q;
    q = nameEnd(q, e);
    if (q == e) return more();
    if (q == nameBegin) return Step::Bad;
    const std::string_view name(nameBegin, static_cast<std::size_t>(q - nameBegin));
    q = skipSpace(q, e);
    if (q == e) return more();
    if (*q != '=') return Step::Bad;
    q = skipSpace(q + 1, e);
    if (q == e) return more();
    if (*q != '"' && *q != '\'') return Step::Bad;
    const char* valueBegin = q + 1;
    const char* close = static_cast<const char*>(std::memchr(valueBegin, *q, static_cast<std::size_t>(e - valueBegin)));
    if (!close) return more();
    q = close + 1;
    // Added before decoding, because decodeValue takes the last attribute to be the one it works
    // on.
    attributes_.push_back(
        {localName(name), std::string_view(valueBegin, static_cast<std::size_t>(close - valueBegin))});
    // A value of plain bytes stays a view into the buffer. The first byte that needs work sends
    // the whole value through decodeValue.
    for (const char* v = valueBegin; v < close; ++v)
      if (kTextClasses[byteAt(v)] != kPlain || *v == '\t' || *v == '\n')
        return decodeValue(valueBegin, close) ? Step::Done : Step::Bad;
    return Step::Done;
  }

  // A value with references, white space other than blanks, or bytes beyond ASCII.
  bool decodeValue(const char* v, const char* e) {
    const std::size_t offset = decoded_.size();
    while (v < e) {
      switch (kTextClasses[byteAt(v)]) {
        case kPlain:
          // A literal tab or line feed becomes a blank, whereas "&#10;" is added by the reference
          // case below and remains a line feed.
          decoded_ += *v == '\t' || *v == '\n' ? ' ' : *v;
          ++v;
          break;
        case kReturn:
          decoded_ += ' ';
          // A carriage return and line feed together make one blank.
          v += v + 1 < e && v[1] == '\n' ? 2 : 1;
          break;
        case kMultibyte: {
          const int length = multibyteAt(v, e);
          if (length <= 0) return false;
          decoded_.append(v, static_cast<std::size_t>(length));
          v += length;
          break;
        }
        case kReference: {
          const char* semicolon = static_cast<const char*>(std::memchr(v, ';', static_cast<std::size_t>(e - v)));
          char out[4];
          const std::size_t length =
              semicolon ? decodeReference(std::string_view(v + 1, static_cast<std::size_t>(semicolon - v - 1)), out)
                        : 0;
          if (length == 0) return false;
          decoded_.append(out, length);
          v = semicolon + 1;
          break;
        }
        // A '<' ends up here along with the forbidden bytes, as neither may stand in a value.
        default:
          return false;
      }
    }
    decodedValues_.push_back({attributes_.size() - 1, offset, decoded_.size() - offset});
    return true;
  }

  std::size_t depth() const { return nameStarts_.size(); }

  XmlSource& source_;
  XmlHandler& handler_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  // The bytes from pos_ up to size_ are read but not yet scanned.
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool ended_ = false;
  bool rootEnded_ = false;
  // The open elements' names back to back.
  std::string names_;
  // Where each open element's name begins in names_, innermost last.
  std::vector<std::size_t> nameStarts_;
  // The tag being read.
  std::vector<XmlHandler::Attribute> attributes_;
  std::vector<Decoded> decodedValues_;
  std::string decoded_;
};

}  // namespace

bool scanXml(XmlSource& source, XmlHandler& handler) { return Scanner(source, handler).run(); }

}  // namespace melvorin
