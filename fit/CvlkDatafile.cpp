#include "fit/CvlkDatafile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "core/vlkFileUtil.h"

namespace quelvor {
namespace {

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'E' || c == 'e'; }

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsBlankLine(std::string_view line) { return std::all_of(line.begin(), line.end(), IsBlankOrControl); }

std::string_view WithoutLeadingBlanks(std::string_view line) {
  std::size_t k = 0;
  while (k < line.size() && IsBlankOrControl(line[k])) ++k;
  return line.substr(k);
}

// Steps through the lines of a text without holding them: CR LF, LF and CR
// end a line, and a final line end adds no empty line.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    if (start_ >= text_.size()) return false;
    std::size_t end = text_.find_first_of("\r\n", start_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(start_, end - start_);
    if (end < text_.size() && text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ++end;
    start_ = end + 1;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t start_ = 0;
};

// The last line of text that is not blank; empty when there is none.
std::string_view LastNonBlankLine(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t lineEnd = end;
    while (end > 0 && text[end - 1] != '\n' && text[end - 1] != '\r') --end;
    const std::string_view line = text.substr(end, lineEnd - end);
    if (!IsBlankLine(line)) return line;
    if (end > 0) --end;
  }
  return {};
}

// The leftmost character of the run of non-number characters that ends at
// position end (1-based) that is not a blank; a blank when there is none.
char FirstNonBlankOfRun(std::string_view line, std::size_t end) {
  std::size_t k = end;
  while (k >= 1 && !IsNumberChar(line[k - 1])) --k;
  for (std::size_t i = k + 1; i <= end; ++i)
    if (line[i - 1] != ' ') return line[i - 1];
  return ' ';
}

// Runs of the separator in the line, plus one when text that is not blank
// follows the last run. Several separators in a row part the same two fields
// (the reader skips them together), so a run counts once.
int CountColumns(std::string_view line, char separator) {
  int runs = 0;
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != separator) continue;
    if (i == 0 || line[i - 1] != separator) ++runs;
    last = i;
  }
  if (last == std::string_view::npos) return 1;
  const bool textAfter = !IsBlankLine(line.substr(last + 1));
  return runs + (textAfter ? 1 : 0);
}

std::string CleanField(std::string_view field) {
  std::string clean;
  for (const char c : field)
    if (c != ' ' && c != '\t') clean += c;
  return clean;
}

}  // namespace

TDataFormat DetectDataFormat(std::string_view lastLine) {
  TDataFormat format;
  const std::string_view line = WithoutLeadingBlanks(lastLine);
  if (line.empty()) return format;
  format.Found = true;
  const auto at = [&](std::size_t i) { return line[i - 1]; };  // positions from 1

  std::size_t n = line.size();
  while (n > 0 && (at(n) == ' ' || at(n) == '\t')) --n;
  while (n > 0 && IsNumberChar(at(n))) --n;
  const std::size_t p = n;

  const auto setSeparators = [&](char decimal, char column) {
    format.DecimalFound = decimal != 0;
    format.DecimalSeparator = decimal;
    format.ColumnSeparator = column;
  };
  if (p <= 1) {
    setSeparators(p == 1 ? at(1) : 0, 0);
  } else if (!IsNumberChar(at(p - 1))) {
    // Two or more characters that are no number stand before the last one.
    const char column = at(p) == ' ' ? FirstNonBlankOfRun(line, p) : at(p);
    setSeparators(0, column);
  } else {
    std::size_t q = p - 1;
    while (q > 0 && IsNumberChar(at(q))) --q;
    const char x = q > 0 ? at(q) : 0;
    const char y = at(p);
    if (q == 0) {
      // Two whole numbers: a point joins them into one number, anything
      // else parts two columns ("10 20", "10;20", "10,20").
      setSeparators(0, y == '.' ? 0 : y);
    } else if (x == y) {
      setSeparators(0, y);
    } else if (q == 1 || !IsNumberChar(at(q - 1))) {
      setSeparators(y, FirstNonBlankOfRun(line, q));
    } else {
      std::size_t r = q - 1;
      while (r > 0 && IsNumberChar(at(r))) --r;
      if (r == 0)
        x == '.' ? setSeparators('.', y) : setSeparators(y, x);
      else if (at(r) == y)
        setSeparators(y, x);
      else
        setSeparators(x, y);
    }
  }
  // A line whose last number has no decimals ("1.5;2.5;3") reads both ways;
  // a point never parts columns and a decimal separator is a point or a comma.
  if (format.DecimalFound &&
      (format.ColumnSeparator == '.' ||
       (format.ColumnSeparator == ',' && format.DecimalSeparator != '.' && format.DecimalSeparator != ',')))
    std::swap(format.DecimalSeparator, format.ColumnSeparator);

  format.ColumnCount = format.ColumnSeparator == 0 ? 1 : CountColumns(line, format.ColumnSeparator);
  return format;
}

void TvlkDataFile::Clear() {
  columns_.Clear();
  format_ = TDataFormat{};
  headerSeparator_ = 0;
  status_ = dsNotRead;
}

bool TvlkDataFile::LoadFromFile(const std::string& fileName) {
  Clear();
  std::error_code error;
  if (!std::filesystem::is_regular_file(PathFromUtf8(fileName), error)) return false;
  return LoadFromText(ReadTextFile(fileName, MaxFileBytes));
}

bool TvlkDataFile::LoadFromText(std::string_view text) {
  Clear();
  const std::string_view last = LastNonBlankLine(text);
  if (!last.empty()) format_ = DetectDataFormat(last);
  if (!format_.Found || format_.ColumnCount > MaxColumns) {
    format_.Found = false;
    status_ = dsNoFormat;
    return false;
  }

  std::vector<std::pair<int, double>> values;
  LineCursor lines(text);
  std::string_view line;
  std::size_t points = 0;
  std::size_t numbers = 0;
  // False, with the status set, once the data exceed the limits.
  const auto commit = [&] {
    numbers += values.size();
    if (++points > MaxPoints || numbers > MaxValues) {
      status_ = dsTooLarge;
      return false;
    }
    Commit(values);
    return true;
  };
  bool dataFound = false;
  while (!dataFound && lines.Next(line)) {
    dataFound = ParseDataLine(line, values);
    if (!dataFound) ParseHeaderLine(line);
  }
  if (dataFound && !commit()) return false;
  status_ = dsRead;
  while (lines.Next(line)) {
    // A blank line (one at the end of the file, say) is no data and no harm.
    if (IsBlankLine(line)) continue;
    const bool data = ParseDataLine(line, values);
    if (!commit()) return false;
    if (!data) {
      status_ = dsBadDataLine;
      break;
    }
  }
  return status_ == dsRead;
}

void TvlkDataFile::Commit(const std::vector<std::pair<int, double>>& values) {
  for (const auto& [column, value] : values) columns_.AddValue(column, value);
}

bool TvlkDataFile::ParseValue(std::string_view field, double& value) const {
  std::string text(field);
  const char decimal = format_.DecimalSeparator;
  if (format_.DecimalFound && decimal != '.') {
    std::replace(text.begin(), text.end(), decimal, '.');
  } else if (!format_.DecimalFound && format_.ColumnSeparator != ',') {
    // Nothing told the decimal separator: a comma is one.
    std::replace(text.begin(), text.end(), ',', '.');
  }
  if (text.empty()) return false;
  // Plain number syntax only: no "inf", "nan" or hexadecimal.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return IsNumberChar(c) || c == '.'; })) return false;
  const char* first = text.data();
  const char* end = text.data() + text.size();
  if (*first == '+') ++first;
  if (first == end || *first == '+' || (first != text.data() && *first == '-')) return false;
  const auto result = std::from_chars(first, end, value);
  return result.ec == std::errc() && result.ptr == end;
}

bool TvlkDataFile::ParseDataLine(std::string_view line, std::vector<std::pair<int, double>>& values) {
  values.clear();
  const char separator = format_.ColumnSeparator;
  std::string_view rest = line;
  if (separator != 0)
    while (!rest.empty() && rest.front() == separator) rest.remove_prefix(1);
  for (int column = 1; column <= format_.ColumnCount; ++column) {
    std::string_view field = rest;
    const std::size_t at = separator != 0 ? rest.find(separator) : std::string_view::npos;
    if (at == std::string_view::npos) {
      rest = {};
    } else {
      field = rest.substr(0, at);
      rest.remove_prefix(at);
      while (!rest.empty() && rest.front() == separator) rest.remove_prefix(1);
    }
    double value = 0;
    if (!ParseValue(CleanField(field), value)) {
      status_ = dsNoNumber;
      if (column == 1) continue;  // a label before the numbers
      return false;
    }
    values.emplace_back(column, value);
  }
  // A line that gave no number at all is a header line.
  return !values.empty();
}

bool TvlkDataFile::PassesQuoteRule(std::string_view line) const {
  const auto quotes = std::count(line.begin(), line.end(), '"');
  return quotes % 2 == 0 && quotes / 2 == format_.ColumnCount;
}

void TvlkDataFile::ParseHeaderLine(std::string_view rawLine) {
  if (IsBlankLine(rawLine)) return;
  const std::string_view line = WithoutLeadingBlanks(rawLine);
  const int count = format_.ColumnCount;
  const auto separatorFits = [&](char separator) {
    return separator != 0 && std::count(line.begin(), line.end(), separator) == count - 1;
  };
  if (headerSeparator_ == '"') {
    if (PassesQuoteRule(line)) AddQuotedNames(line);
    return;
  }
  if (headerSeparator_ != 0) {
    if (separatorFits(headerSeparator_)) AddSeparatedNames(line, headerSeparator_);
    return;
  }
  if (line.front() == '"' && PassesQuoteRule(line)) {
    headerSeparator_ = '"';
    AddQuotedNames(line);
    return;
  }
  // One column has no separator to name it by: only quoted names count.
  if (count < 2) return;
  for (const char candidate : {format_.ColumnSeparator, '\t', ' '}) {
    if (!separatorFits(candidate)) continue;
    headerSeparator_ = candidate;
    AddSeparatedNames(line, candidate);
    return;
  }
}

void TvlkDataFile::AddQuotedNames(std::string_view line) {
  std::string_view rest = line;
  for (int column = 1; column <= format_.ColumnCount; ++column) {
    const std::size_t open = rest.find('"');
    if (open == std::string_view::npos) return;
    rest.remove_prefix(open + 1);
    const std::size_t close = rest.find('"');
    const std::string_view name = rest.substr(0, close);
    AddHeaderName(column, std::string(name));
    if (close == std::string_view::npos) return;
    rest.remove_prefix(close + 1);
  }
}

void TvlkDataFile::AddSeparatedNames(std::string_view line, char separator) {
  std::string_view rest = line;
  for (int column = 1; column <= format_.ColumnCount; ++column) {
    const std::size_t at = column < format_.ColumnCount ? rest.find(separator) : std::string_view::npos;
    AddHeaderName(column, std::string(rest.substr(0, at)));
    if (at == std::string_view::npos) return;
    rest.remove_prefix(at + 1);
  }
}

void TvlkDataFile::AddHeaderName(int column, const std::string& name) {
  columns_.EnsureCount(column);
  columns_.GetColumn(column)->AddHeaderName(name);
}

}  // namespace quelvor
