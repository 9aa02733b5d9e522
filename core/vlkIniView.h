#pragma once
// The line rules of a text ini file, and a read-only view of such a text for
// readers that only look values up (the fit-fluid files a catalogue reads by
// the dozen at every start): the view answers every look-up as IniStore does
// (names matched with letter case ignored, the first match wins), without a
// copy of a line or an index of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvor {

// Calls, for each line of text in order: onSection(name) for a header
// "[name]" (the name between '[' and the first ']', blanks and tabs around
// it dropped); onEntry(key, value) for "key=value" (both without blanks and
// tabs around; a line starting with ';' is a comment, and the key is not
// empty); onOther(lineWithItsEnd) for any other line (empty, comment,
// unknown). Blanks and tabs around a line are ignored. CR LF, LF and CR end
// a line; a final line end adds no empty line.
template <typename OnSection, typename OnEntry, typename OnOther>
void ForEachIniLine(std::string_view text, const OnSection& onSection, const OnEntry& onEntry, const OnOther& onOther);

// The ini readers' integer of a value looked up: fallback for none, or for
// a text that is no integer. Their boolean is that integer other than 0.
int IniInteger(std::optional<std::string_view> value, int fallback);

class TIniView {
 public:
  // Takes UTF-8 text as ReadTextFile gives it.
  explicit TIniView(std::string text);

  // The value of the first key of that name in the first section of that name.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
  bool SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

 private:
  // Places in text_: the view may be moved, its text's bytes with it.
  struct TSlice {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
  };
  struct TEntry {
    TSlice key;
    TSlice value;
  };
  struct TSection {
    TSlice name;
    std::uint32_t firstEntry = 0;  // its entries are entries_[firstEntry, endEntry)
    std::uint32_t endEntry = 0;
  };

  std::string_view Text(TSlice slice) const { return std::string_view(text_).substr(slice.at, slice.size); }
  const TSection* FindSection(std::string_view name) const;

  std::string text_;
  std::vector<TSection> sections_;
  std::vector<TEntry> entries_;
};

namespace ini_detail {

// Without blanks and tabs at either end; empty when there is nothing else.
inline std::string_view TrimWhite(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t first = 0, last = text.size();
  while (first < last && blank(text[first])) ++first;
  if (first == last) return {};
  while (blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Calls onLine(line, lineWithItsEnd) for every line of text. CR LF, LF and CR
// end a line; a final line end adds no empty line.
template <typename OnLine>
void ForEachLine(std::string_view text, const OnLine& onLine) {
  const std::size_t size = text.size();
  std::size_t start = 0;
  while (start < size) {
    std::size_t end = start;
    while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
    std::size_t next = end;
    if (next < size) next += (text[next] == '\r' && next + 1 < size && text[next + 1] == '\n') ? 2 : 1;
    onLine(text.substr(start, end - start), text.substr(start, next - start));
    start = next;
  }
}

}  // namespace ini_detail

template <typename OnSection, typename OnEntry, typename OnOther>
void ForEachIniLine(std::string_view text, const OnSection& onSection, const OnEntry& onEntry, const OnOther& onOther) {
  using ini_detail::TrimWhite;
  ini_detail::ForEachLine(text, [&](std::string_view rawLine, std::string_view withEnd) {
    if (rawLine.empty()) return onOther(withEnd);
    const std::string_view line = TrimWhite(rawLine);
    if (line.starts_with('[')) {
      if (const auto close = line.find(']'); close != std::string_view::npos)
        return onSection(TrimWhite(line.substr(1, close - 1)));
    }
    const auto equals = line.find('=');
    const std::string_view key = equals == std::string_view::npos ? std::string_view() : TrimWhite(line.substr(0, equals));
    // Entry positions are 32-bit: a longer key could not be held anyway.
    if (!line.starts_with(';') && !key.empty() && key.size() < UINT32_MAX)
      return onEntry(key, TrimWhite(line.substr(equals + 1)));
    onOther(withEnd);
  });
}

}  // namespace quelvor
