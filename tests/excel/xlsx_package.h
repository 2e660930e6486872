/*
 * Writes a small one-sheet workbook from XML fragments that the caller supplies. The fragments are
 * wrapped in their root elements, collected by part name and then handed to libzip, which creates
 * the archive on closing. Fragments go in as they are, so the caller has to escape them, and
 * malformed XML can be produced on purpose.
 */
#pragma once

#include <zip.h>

#include <map>
#include <stdexcept>
#include <string>

namespace melvorin::test {

// A hand-made .xlsx package: the parts a reader needs around the given sheet, styles, shared strings
// and workbook properties, for the cases that no writer at hand produces on demand.
inline void writeXlsxPackage(const std::string& path, const std::string& sheetData, const std::string& styles = {},
                             const std::string& sharedStrings = {}, const std::string& workbookProperties = {}) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::map<std::string, std::string> parts = {
      {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">" + workbookProperties +
                              "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
       "Id=\"rId1\" Type=\"" +
           rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"" + main + "\"><sheetData>" + sheetData + "</sheetData></worksheet>"},
  };
  // An empty argument leaves the part out of the package altogether, so a reader meets a missing
  // part and not an empty one.
  if (!styles.empty()) parts["xl/styles.xml"] = "<styleSheet xmlns=\"" + main + "\">" + styles + "</styleSheet>";
  if (!sharedStrings.empty()) parts["xl/sharedStrings.xml"] = "<sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>";
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create " + path);
  for (const auto& [name, text] : parts) {
    // With the last argument 0 libzip neither copies nor frees the text, and reads it only in
    // `zip_close`. `parts` must therefore stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    if (zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) throw std::runtime_error(name);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace melvorin::test
