/*
 * Reads a written workbook back into plain cell looks, so that tests can compare them with what
 * they expect. The styles part is parsed first, into a list in which a style's position is its
 * number; the sheet part is then streamed, each cell copying its style by that number and
 * collecting its own text. Both passes use one small wrapper round expat, whose handlers share
 * state through captured variables. A missing part, broken XML or a style number out of range ends
 * in an exception. A cell that the file does not store is answered from its column's style.
 */
#include "excel/xlsx_style_reader.h"

#include <expat.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

namespace melvorin::test {

namespace {

using Attributes = std::map<std::string, std::string>;

// Returns the whole unpacked part. The size comes from the archive's directory, and a read that
// gives fewer bytes counts as a failure, so no caller sees half a part.
std::string part(zip_t* archive, const char* name) {
  zip_stat_t stat;
  if (zip_stat(archive, name, 0, &stat) != 0) throw std::runtime_error(std::string("no part ") + name);
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive, name, 0), &zip_fclose);
  std::string bytes(stat.size, '\0');
  if (!file || zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
    throw std::runtime_error(std::string("unreadable part ") + name);
  return bytes;
}

// `start` must be set, since `parse` calls it without a check; `end` and `text` may be left empty.
struct Handlers {
  std::function<void(const std::string&, const Attributes&)> start;
  std::function<void(const std::string&)> end;
  std::function<void(const std::string&)> text;
};

void parse(const std::string& xml, Handlers handlers) {
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"), &XML_ParserFree);
  XML_SetUserData(parser.get(), &handlers);
  XML_SetElementHandler(
      parser.get(),
      [](void* data, const char* name, const char** attributes) {
        Attributes all;
        // Expat passes names and values in turn, ended by a null pointer, hence the step of two.
        for (int i = 0; attributes[i]; i += 2) all[attributes[i]] = attributes[i + 1];
        static_cast<Handlers*>(data)->start(name, all);
      },
      [](void* data, const char* name) {
        if (auto& end = static_cast<Handlers*>(data)->end) end(name);
      });
  XML_SetCharacterDataHandler(parser.get(), [](void* data, const char* text, int length) {
    if (auto& handle = static_cast<Handlers*>(data)->text) handle(std::string(text, static_cast<std::size_t>(length)));
  });
  if (XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_ERROR)
    throw std::runtime_error(std::string("bad XML: ") + XML_ErrorString(XML_GetErrorCode(parser.get())));
}

// Keeps the last six digits, dropping the alpha in front: "FF800000" gives "800000". Without the
// attribute the colour is empty, and a value that is present must have at least six characters.
std::string rgb(const Attributes& a) {
  const auto found = a.find("rgb");
  return found == a.end() ? std::string() : found->second.substr(found->second.size() - 6);
}

// A missing attribute counts as 0, which for a cell without `s` is the default style.
int number(const Attributes& a, const char* name) {
  const auto found = a.find(name);
  return found == a.end() ? 0 : std::atoi(found->second.c_str());
}

// Letters are digits of base 26 that run from 1 to 26: for "AB12", A gives 1, B gives 1 * 26 + 2 =
// 28, and the row is 12.
void cellName(const std::string& name, int& row, int& column) {
  column = 0;
  std::size_t i = 0;
  for (; i < name.size() && name[i] >= 'A' && name[i] <= 'Z'; ++i) column = column * 26 + (name[i] - 'A' + 1);
  row = std::atoi(name.c_str() + i);
}

// Relies on the order of the format, where fonts, fills and borders stand before `cellXfs`,
// because each `xf` looks up its three numbers as soon as it is met.
std::vector<CellLook> readStyles(const std::string& xml) {
  struct Font {
    bool bold = false, italic = false;
    std::string colour;
  };
  std::vector<Font> fonts;
  std::vector<std::string> fills;
  std::vector<CellLook> borders;
  std::vector<CellLook> styles;
  std::string section, side;
  parse(xml,
        {[&](const std::string& name, const Attributes& a) {
           // The same element names occur in several sections: `color` also stands in borders, and
           // `xf` in `cellStyleXfs`. The latter is tracked so that its entries are not taken for
           // cell styles, which would shift every style number.
           if (name == "fonts" || name == "fills" || name == "borders" || name == "cellXfs" || name == "cellStyleXfs")
             section = name;
           if (section == "fonts") {
             if (name == "font") fonts.emplace_back();
             if (name == "b") fonts.back().bold = true;
             if (name == "i") fonts.back().italic = true;
             if (name == "color") fonts.back().colour = rgb(a);
           } else if (section == "fills") {
             if (name == "fill") fills.emplace_back();
             if (name == "fgColor") fills.back() = rgb(a);
           } else if (section == "borders") {
             if (name == "border") borders.emplace_back();
             const bool line = a.count("style") != 0;
             if (name == "left") borders.back().left = line;
             if (name == "right") borders.back().right = line;
             if (name == "top") borders.back().top = line;
             if (name == "bottom") borders.back().bottom = line;
           } else if (section == "cellXfs") {
             if (name == "xf") {
               // Starts from the border's look, which brings its four edges along, and fills in
               // the rest.
               CellLook look = borders.at(static_cast<std::size_t>(number(a, "borderId")));
               const Font& font = fonts.at(static_cast<std::size_t>(number(a, "fontId")));
               look.bold = font.bold;
               look.italic = font.italic;
               look.fontColour = font.colour;
               look.fill = fills.at(static_cast<std::size_t>(number(a, "fillId")));
               styles.push_back(look);
             }
             // `alignment` is a child of `xf`, so it belongs to the style just added.
             if (name == "alignment" && a.count("horizontal")) styles.back().alignment = a.at("horizontal");
           }
         },
         [&](const std::string& name) {
           // Leaving a section stops the collecting, so fonts and fills that come later, such as
           // those of conditional formats, do not add to the lists.
           if (name == section) section.clear();
         },
         {}});
  return styles;
}

}  // namespace

// Both ends of a column range are included. The result points into `columns` and is null where no
// range covers the column.
const ColumnLook* SheetLooks::column(int column) const {
  for (const ColumnLook& c : columns)
    if (column >= c.first && column <= c.last) return &c;
  return nullptr;
}

// A cell that is not stored has no text and looks like its column, or like style 0 where the
// column has no entry either.
CellLook SheetLooks::at(int row, int column) const {
  const auto found = cells.find({row, column});
  if (found != cells.end()) return found->second;
  const ColumnLook* of = this->column(column);
  return of ? styles.at(static_cast<std::size_t>(of->style)) : styles.at(0);
}

SheetLooks readSheetLooks(const std::string& path) {
  int error = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error),
                                                         &zip_discard);
  if (!archive) throw std::runtime_error("not a zip archive: " + path);
  SheetLooks looks;
  looks.styles = readStyles(part(archive.get(), "xl/styles.xml"));
  // `at` is the cell being read, and `text` points to its text only while a `t` element is open.
  // Inserting into a map leaves its elements in place, so the pointer stays valid.
  std::pair<int, int> at;
  std::string* text = nullptr;
  parse(part(archive.get(), "xl/worksheets/sheet1.xml"),
        {[&](const std::string& name, const Attributes& a) {
           if (name == "dimension") looks.dimension = a.at("ref");
           if (name == "col")
             looks.columns.push_back({number(a, "min"), number(a, "max"), std::atof(a.at("width").c_str()),
                                      a.count("hidden") != 0, number(a, "style")});
           if (name == "c") {
             cellName(a.at("r"), at.first, at.second);
             CellLook look = looks.styles.at(static_cast<std::size_t>(number(a, "s")));
             looks.cells[at] = look;
           }
           // Text is taken from `t` elements inside the sheet part, that is from inline strings;
           // the shared strings part is not opened.
           if (name == "t") text = &looks.cells[at].text;
         },
         [&](const std::string& name) {
           if (name == "t") text = nullptr;
         },
         [&](const std::string& characters) {
           // Expat may deliver one text in several pieces, so they are appended.
           if (text) *text += characters;
         }});
  return looks;
}

}  // namespace melvorin::test
