#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace melvorin {

// Where the scanner takes a document's bytes from, in pieces.
class XmlSource {
 public:
  virtual ~XmlSource() = default;
  // Up to `size` bytes into `into`; 0 at the end. May throw.
  virtual std::size_t read(char* into, std::size_t size) = 0;
};

// What the scanner finds, in document order. Names are local names (the part after a namespace
// prefix); texts are UTF-8 with references replaced and line ends made line feeds.
class XmlHandler {
 public:
  struct Attribute {
    std::string_view name;
    std::string_view value;
  };
  virtual ~XmlHandler() = default;
  // The views are valid only during the call.
  virtual void start(std::string_view name, std::span<const Attribute> attributes) = 0;
  virtual void end(std::string_view /*name*/) {}
  // Character data of an element, in pieces of any length.
  virtual void text(std::string_view /*utf8*/) {}
};

// Reads a whole document of the XML that workbook parts are made of: elements, attributes, character
// data and CDATA sections, the five predefined entities and character references, comments and
// processing instructions. False when the document is not well-formed as far as that goes: a
// document type declaration, another entity, tags that do not pair, text outside the root, a
// character that is not UTF-8 or that XML forbids. Memory is that of the longest tag, comment or
// CDATA section beside a buffer of fixed size; texts are handed on as they come.
bool scanXml(XmlSource& source, XmlHandler& handler);

}  // namespace melvorin
