#pragma once
// The texts of the message templates (po/<domain>.pot) and the languages
// shipped in the build's program folder, for the tests that check the
// translations against them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quelvor::testing {

inline std::string UnquotePoString(const std::string& line) {
  const auto first = line.find('"');
  const auto last = line.rfind('"');
  std::string out;
  if (first == std::string::npos || last <= first) return out;
  for (auto i = first + 1; i < last; ++i) {
    if (line[i] != '\\' || i + 1 >= last) {
      out += line[i];
      continue;
    }
    const char escaped = line[++i];
    out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
  }
  return out;
}

// The msgids of a template or catalogue source, header left out.
inline std::vector<std::string> PoMessageIds(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> ids;
  std::string line, current;
  bool inId = false;
  const auto finish = [&] {
    if (inId && !current.empty()) ids.push_back(current);
    current.clear();
    inId = false;
  };
  while (std::getline(in, line)) {
    if (line.rfind("msgid ", 0) == 0) {
      finish();
      inId = true;
      current = UnquotePoString(line);
    } else if (inId && !line.empty() && line[0] == '"') {
      current += UnquotePoString(line);
    } else if (line.rfind("msgstr", 0) == 0) {
      finish();
    }
  }
  finish();
  return ids;
}

// Domain name -> its template's texts, for every po/*.pot of the sources.
inline std::map<std::string, std::vector<std::string>> PoTemplates(const std::string& sourceDir) {
  std::map<std::string, std::vector<std::string>> templates;
  for (const auto& entry : std::filesystem::directory_iterator(sourceDir + "/po"))
    if (entry.path().extension() == ".pot") templates[entry.path().stem().string()] = PoMessageIds(entry.path().string());
  return templates;
}

// The language folders of locale/ in a program folder, sorted.
inline std::vector<std::string> ShippedLanguages(const std::string& programDir) {
  std::vector<std::string> codes;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(programDir + "/locale", error))
    if (entry.is_directory()) codes.push_back(entry.path().filename().string());
  std::sort(codes.begin(), codes.end());
  return codes;
}

}  // namespace quelvor::testing
