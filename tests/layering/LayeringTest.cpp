// Every #include of every source folder must follow the layer table beside
// this file (layers.txt): a lower layer never reaches up, and Qt stays out of
// everything a host process loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quelvor::testing {
namespace {

namespace fs = std::filesystem;

// Besides layer names, an allow line may name these two targets: "qt" lets the layer's files
// include Qt headers, and "*" lets them include any project header.
constexpr const char* kQtTarget = "qt";
constexpr const char* kAnyLayer = "*";

// A layer's patterns are fnmatch patterns over paths relative to the source root, such as
// "core/A.cpp".
struct Layer {
  std::string name;
  std::vector<std::string> patterns;
  std::set<std::string> allowed;  // layer names, kQtTarget or kAnyLayer
};

struct LayerTable {
  std::vector<Layer> layers;  // in table order: the first match wins

  const Layer* LayerOf(const std::string& path) const {
    for (const Layer& layer : layers)
      for (const std::string& pattern : layer.patterns)
        if (fnmatch(pattern.c_str(), path.c_str(), 0) == 0) return &layer;
    // No pattern matches the path. CheckLayering reports such a file as "(no layer)", and only "*"
    // lets another file include a header like that.
    return nullptr;
  }

  // The top folders the table covers ("core", "refrigerant", ...).
  std::set<std::string> Folders() const {
    std::set<std::string> folders;
    for (const Layer& layer : layers)
      for (const std::string& pattern : layer.patterns) folders.insert(pattern.substr(0, pattern.find('/')));
    return folders;
  }
};

// Reads lines of the form "layer NAME PATTERN..." and "allow NAME TARGET..."; any text after '#'
// is ignored.
LayerTable ParseTable(std::istream& in) {
  LayerTable table;
  std::map<std::string, std::set<std::string>> allowed;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string keyword, name;
    // Blank lines, comment lines and lines with a single word give fewer than two words and are
    // skipped.
    if (!(words >> keyword >> name)) continue;
    std::vector<std::string> rest;
    for (std::string word; words >> word;) rest.push_back(word);
    if (keyword == "layer") {
      table.layers.push_back({name, rest, {}});
    } else if (keyword == "allow") {
      // Allow lines are merged per name and matched to layers only after the whole table is read,
      // so an allow line may come before its layer and a layer may have several.
      allowed[name].insert(rest.begin(), rest.end());
    } else {
      // ADD_FAILURE marks the test as failed but lets parsing go on.
      ADD_FAILURE() << "layers.txt: unknown keyword " << keyword;
    }
  }
  // operator[] gives a layer without any allow line an empty set, so its files may include only
  // their own layer's headers and no Qt.
  for (Layer& layer : table.layers) layer.allowed = allowed[layer.name];
  return table;
}

LayerTable LoadTable() {
  std::ifstream in(fs::path(QUELVOR_SOURCE_DIR) / "tests" / "layering" / "layers.txt");
  // EXPECT_TRUE does not stop the test: the failure is recorded in every test that loads the
  // table, and parsing the unopened stream yields an empty table.
  EXPECT_TRUE(in) << "layers.txt not found";
  return ParseTable(in);
}

// One source file: its path from the source root and its text.
struct SourceFile {
  std::string path;
  std::string text;
};

// The cast to unsigned char keeps std::isalnum defined for chars with the high bit set.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// QWidget, QtCore/..., qtsomething or qtsomething/...
bool IsQtHeader(const std::string& header) {
  // wordEnd returns the first index at or after from that is not a letter, digit or underscore.
  const auto wordEnd = [&](std::size_t from) {
    while (from < header.size() && IsWordChar(header[from])) ++from;
    return from;
  };
  // Q followed by a capital letter must form one word to the end: "QWidget" passes, "QWidget.h"
  // does not.
  if (header.size() >= 2 && header[0] == 'Q' && std::isupper(static_cast<unsigned char>(header[1])) != 0)
    return wordEnd(1) == header.size();
  // Qt must be followed by a folder: "QtCore/QObject" passes, a bare "QtCore" does not.
  if (header.starts_with("Qt")) {
    const std::size_t end = wordEnd(2);
    return end < header.size() && header[end] == '/';
  }
  // Lower-case qt may stand alone or begin a folder; "qtfoo.h" stops at '.' and fails.
  if (header.starts_with("qt")) {
    const std::size_t end = wordEnd(2);
    return end == header.size() || header[end] == '/';
  }
  return false;
}

// The header an include line names, in <> or "".
std::optional<std::string> IncludedHeader(const std::string& line) {
  constexpr std::string_view kBlanks = " \t";
  // Blanks and tabs may stand before '#', after it and before the opening delimiter, so "  #
  // include <QtCore/QObject>" gives "QtCore/QObject". Lines are read as plain text, so an include
  // under #if counts like any other.
  std::size_t at = line.find_first_not_of(kBlanks);
  if (at == std::string::npos || line[at] != '#') return std::nullopt;
  at = line.find_first_not_of(kBlanks, at + 1);
  // Comparing 7 characters also accepts "#includes", but then 's' is not a delimiter and the next
  // check rejects the line.
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
  at = line.find_first_not_of(kBlanks, at + 7);
  if (at == std::string::npos || (line[at] != '<' && line[at] != '"')) return std::nullopt;
  // The name ends at the first '>' or '"' after the opening delimiter; an empty name such as "<>"
  // is rejected.
  const std::size_t end = line.find_first_of(">\"", at + 1);
  if (end == std::string::npos || end == at + 1) return std::nullopt;
  return line.substr(at + 1, end - at - 1);
}

// The defaulted == lets EXPECT_EQ compare whole vectors of violations, and the operator<< below
// lets it print them as "file -> header".
struct Violation {
  std::string file;
  std::string header;
  bool operator==(const Violation&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Violation& v) { return out << v.file << " -> " << v.header; }

// A project header named by an include: by its path from the source root, or
// beside the including file; nullopt for every other header.
std::optional<std::string> ProjectHeader(const std::string& including, const std::string& header,
                                         const std::set<std::string>& projectFiles) {
  // The root-relative spelling wins. Otherwise the header is resolved beside the including file:
  // "Core.h" in "core/A.cpp" gives "core/Core.h", and lexically_normal turns "../core/Core.h" from
  // "plot/A.cpp" into "core/Core.h".
  if (projectFiles.count(header) != 0) return header;
  const std::string beside = (fs::path(including).parent_path() / header).lexically_normal().generic_string();
  if (projectFiles.count(beside) != 0) return beside;
  // System headers, Qt headers and any header not among the checked files all end here.
  return std::nullopt;
}

// The includes of the files that leave their layer's allowed edges, and the
// files no layer owns (reported with the header "(no layer)").
std::vector<Violation> CheckLayering(const LayerTable& table, const std::vector<SourceFile>& files) {
  // Only files in the given list count as project headers, which lets a test check a small made-up
  // tree.
  std::set<std::string> projectFiles;
  for (const SourceFile& file : files) projectFiles.insert(file.path);

  std::vector<Violation> violations;
  for (const SourceFile& file : files) {
    const Layer* from = table.LayerOf(file.path);
    // A file without a layer is reported once, and its includes are not examined.
    if (from == nullptr) {
      violations.push_back({file.path, "(no layer)"});
      continue;
    }
    const bool anyLayer = from->allowed.count(kAnyLayer) != 0;
    std::istringstream lines(file.text);
    for (std::string line; std::getline(lines, line);) {
      const std::optional<std::string> included = IncludedHeader(line);
      if (!included) continue;
      const std::string& header = *included;
      const std::optional<std::string> target = ProjectHeader(file.path, header, projectFiles);
      // An include that is not a project file matters only if it is a Qt header and the layer does
      // not allow "qt"; standard headers always pass.
      if (!target) {
        if (IsQtHeader(header) && from->allowed.count(kQtTarget) == 0) violations.push_back({file.path, header});
        continue;
      }
      const Layer* to = table.LayerOf(*target);
      // An include within the same layer always passes; a project header outside every layer (to
      // == nullptr) passes only with "*".
      const bool allowed = to == from || anyLayer || (to != nullptr && from->allowed.count(to->name) != 0);
      // The header is reported as written in the include, not as the resolved path.
      if (!allowed) violations.push_back({file.path, header});
    }
  }
  return violations;
}

std::vector<SourceFile> ReadSourceTree(const fs::path& root, const std::set<std::string>& folders) {
  // extension() includes the dot, which matches these entries.
  static const std::set<std::string> kSourceExtensions{".h", ".hpp", ".cpp", ".cc", ".c", ".inc"};
  std::vector<SourceFile> files;
  for (const std::string& folder : folders) {
    if (!fs::is_directory(root / folder)) continue;  // a layer still to come
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || kSourceExtensions.count(entry.path().extension().string()) == 0) continue;
      // Binary mode keeps the text byte for byte; only the include lines are read from it later.
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      // generic_string gives '/' separators on every platform, so paths match the table's patterns
      // and the include spellings.
      files.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
    }
  }
  // Sorting by path fixes the order in which violations are reported, whatever order the directory
  // walk returns.
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

TEST(Layering, TheSourceTreeFollowsTheTable) {
  const LayerTable table = LoadTable();
  // An empty table names no folders, so nothing would be read; the test stops here instead.
  ASSERT_FALSE(table.layers.empty());
  const std::vector<SourceFile> files = ReadSourceTree(QUELVOR_SOURCE_DIR, table.Folders());
  // With a wrong QUELVOR_SOURCE_DIR or missing folders the tree would be empty and the check below
  // would pass on nothing; more than 100 files shows the tree was read.
  ASSERT_GT(files.size(), 100u) << "the source tree was not found";
  EXPECT_EQ(CheckLayering(table, files), std::vector<Violation>{});
}

TEST(Layering, TheTableNamesEveryLayerOnceAndAllowsOnlyKnownTargets) {
  const LayerTable table = LoadTable();
  std::set<std::string> names;
  // set::insert returns false in .second for a name already present, so a duplicate layer fails
  // with its name.
  for (const Layer& layer : table.layers) EXPECT_TRUE(names.insert(layer.name).second) << layer.name;
  for (const Layer& layer : table.layers)
    for (const std::string& target : layer.allowed)
      EXPECT_TRUE(target == kQtTarget || target == kAnyLayer || names.count(target) != 0)
          << layer.name << " allows unknown " << target;
}

// Each case is one file holding one include, checked in a small tree with a
// header in every layer. The real table decides.
TEST(Layering, ForbiddenIncludesAreReportedAndAllowedOnesPass) {
  // There is one empty header per layer, so each case's include resolves to a project file in a
  // known layer. With empty text the headers add no violations of their own, but each must still
  // be owned by a layer, or it would show up as "(no layer)" in every case.
  const LayerTable table = LoadTable();
  const std::vector<SourceFile> headers{
      {"core/Core.h", ""},           {"refrigerant/Refrig.h", ""}, {"refrigerant/data/Data.h", ""},
      {"libraries/Lib.h", ""},       {"fit/FitCore.h", ""},        {"controls/Control.h", ""},
      {"plot/Plot.h", ""},           {"app/App.h", ""},            {"fit/DvlkDialog.h", ""},
      {"controls/CvlkNumInpModel.h", ""}, {"app/engine/UEngine.h", ""}, {"app/widgets/UWidget.h", ""},
      {"app/dialogs/DDialog.h", ""},  {"app/pages/UPage.h", ""},
  };
  // Each case runs the real table on one file, and allowed says whether that file's single include
  // may stand.
  const struct {
    const char* file;
    const char* include;
    bool allowed;
  } cases[] = {
      {"core/A.cpp", "#include \"core/Core.h\"", true},
      {"core/A.cpp", "#include \"Core.h\"", true},  // beside the file
      {"core/A.cpp", "#include <vector>", true},
      {"core/A.cpp", "#include \"refrigerant/Refrig.h\"", false},
      {"core/A.cpp", "#include \"libraries/Lib.h\"", false},
      {"core/A.cpp", "#include <QString>", false},
      {"core/A.cpp", "  #  include <QtCore/QObject>", false},
      {"refrigerant/A.cpp", "#include \"core/Core.h\"", true},
      {"refrigerant/A.cpp", "#include \"refrigerant/data/Data.h\"", false},
      {"refrigerant/data/A.cpp", "#include \"refrigerant/Refrig.h\"", true},
      {"refrigerant/data/A.cpp", "#include \"libraries/Lib.h\"", false},
      {"libraries/A.cpp", "#include \"refrigerant/data/Data.h\"", true},
      {"libraries/A.cpp", "#include \"controls/Control.h\"", false},
      {"libraries/A.cpp", "#include <QWidget>", false},
      {"fit/CvlkHeadless.cpp", "#include \"core/Core.h\"", true},
      {"fit/CvlkHeadless.cpp", "#include \"fit/FitCore.h\"", true},
      {"fit/CvlkHeadless.cpp", "#include \"refrigerant/Refrig.h\"", false},
      {"fit/CvlkHeadless.cpp", "#include \"fit/DvlkDialog.h\"", false},
      {"fit/CvlkHeadless.cpp", "#include <QString>", false},
      {"fit/DvlkDialog.cpp", "#include <QDialog>", true},
      {"fit/DvlkDialog.cpp", "#include \"plot/Plot.h\"", true},
      {"fit/MQuelvorFit.cpp", "#include \"app/App.h\"", true},
      {"controls/A.cpp", "#include \"core/Core.h\"", true},
      {"controls/A.cpp", "#include <QWidget>", true},
      {"controls/A.cpp", "#include \"plot/Plot.h\"", false},
      {"controls/A.cpp", "#include \"refrigerant/Refrig.h\"", false},
      {"plot/A.cpp", "#include \"controls/Control.h\"", true},
      {"plot/A.cpp", "#include <QPainter>", true},
      {"plot/A.cpp", "#include \"app/App.h\"", false},
      {"app/A.cpp", "#include \"plot/Plot.h\"", true},
      {"app/A.cpp", "#include \"libraries/Lib.h\"", true},
      {"app/A.cpp", "#include <QMainWindow>", true},
      {"app/A.cpp", "#include \"app/pages/UPage.h\"", true},
      {"controls/CvlkNumInpModel.cpp", "#include \"core/Core.h\"", true},
      {"controls/CvlkNumInpModel.cpp", "#include \"controls/Control.h\"", false},
      {"controls/CvlkNumInpModel.cpp", "#include <QString>", false},
      // The main program's engines: no Qt, no window unit.
      {"app/engine/A.cpp", "#include \"refrigerant/Refrig.h\"", true},
      {"app/engine/A.cpp", "#include \"controls/CvlkNumInpModel.h\"", true},
      {"app/engine/A.cpp", "#include \"controls/Control.h\"", false},
      {"app/engine/A.cpp", "#include <QString>", false},
      {"app/engine/A.cpp", "#include \"app/widgets/UWidget.h\"", false},
      {"app/engine/A.cpp", "#include \"app/dialogs/DDialog.h\"", false},
      {"app/engine/A.cpp", "#include \"app/pages/UPage.h\"", false},
      {"app/engine/A.cpp", "#include \"app/App.h\"", false},
      // Dialogs use engines and the shared edit helpers, never a page or the window.
      {"app/widgets/A.cpp", "#include \"app/engine/UEngine.h\"", true},
      {"app/widgets/A.cpp", "#include \"app/dialogs/DDialog.h\"", false},
      {"app/dialogs/A.cpp", "#include \"app/engine/UEngine.h\"", true},
      {"app/dialogs/A.cpp", "#include \"app/widgets/UWidget.h\"", true},
      {"app/dialogs/A.cpp", "#include <QDialog>", true},
      {"app/dialogs/A.cpp", "#include \"app/pages/UPage.h\"", false},
      {"app/dialogs/A.cpp", "#include \"app/App.h\"", false},
      // A page opens dialogs and sits in the window.
      {"app/pages/A.cpp", "#include \"app/dialogs/DDialog.h\"", true},
      {"app/pages/A.cpp", "#include \"app/App.h\"", true},
      {"app/pages/A.cpp", "#include \"libraries/Lib.h\"", false},
  };
  for (const auto& c : cases) {
    // Adds the file and the include to any failure message from this case.
    SCOPED_TRACE(std::string(c.file) + ": " + c.include);
    // A fresh copy of the headers per case, so each case's tree holds exactly one file with an
    // include.
    std::vector<SourceFile> tree = headers;
    tree.push_back({c.file, std::string("// unit\n") + c.include + "\n"});
    const std::vector<Violation> violations = CheckLayering(table, tree);
    // An allowed case must leave the whole tree free of violations.
    if (c.allowed) {
      EXPECT_EQ(violations, std::vector<Violation>{});
    } else {
      // ASSERT ends the test if the count is not 1, before violations[0] could be read from an
      // empty vector.
      ASSERT_EQ(violations.size(), 1u);
      EXPECT_EQ(violations[0].file, c.file);
    }
  }
}

TEST(Layering, AFileOutsideEveryLayerIsReported) {
  const LayerTable table = LoadTable();
  // A one-file tree whose only path lies in a folder the table is expected to leave unowned; the
  // file is reported with "(no layer)" and its includes are not read.
  const std::vector<Violation> violations = CheckLayering(table, {{"widgets/Stray.cpp", ""}});
  EXPECT_EQ(violations, (std::vector<Violation>{{"widgets/Stray.cpp", "(no layer)"}}));
}

}  // namespace
}  // namespace quelvor::testing
