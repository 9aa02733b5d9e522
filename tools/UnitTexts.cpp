// Writes the message template of the unit texts (domain "VLKUnits"): the
// descriptions of the standard conversion families and types, which live in
// tables rather than in calls a string extractor can see.
//   quelvor_unit_texts OUTPUT.pot

#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/UvlkStdConvs.h"

namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quelvor;
  if (argc != 2) {
    std::cerr << "usage: quelvor_unit_texts OUTPUT.pot\n";
    return 2;
  }
  std::vector<std::string_view> texts;
  for (const StdConvFamilyRow& family : StdConvFamilyTable()) texts.push_back(family.description);
  for (const StdConvRow& type : StdConvTable()) texts.push_back(type.description);

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << "# Descriptions of the standard units (core/UvlkStdConvs.cpp).\n"
         "msgid \"\"\n"
         "msgstr \"\"\n"
         "\"Project-Id-Version: Quelvor\\n\"\n"
         "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
         "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
         "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
         "\"Language: \\n\"\n"
         "\"MIME-Version: 1.0\\n\"\n"
         "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
         "\"Content-Transfer-Encoding: 8bit\\n\"\n";
  std::set<std::string_view> written;
  for (const std::string_view text : texts) {
    if (!written.insert(text).second) continue;  // a description shared by two families
    out << "\nmsgid " << Quoted(text) << "\nmsgstr \"\"\n";
  }
  out.close();
  if (!out) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
