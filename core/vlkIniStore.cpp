#include "core/vlkIniStore.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"

namespace quelvor {

namespace {

std::string_view TrimWhite(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string OneLine(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\r', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

}  // namespace

IniStore IniStore::Parse(std::string_view text) {
  IniStore store;
  std::vector<Line>* target = &store.preamble_;
  for (const std::string_view rawLine : SplitLines(text)) {
    const std::string_view line = TrimWhite(rawLine);
    if (line.starts_with('[')) {
      const auto close = line.find(']');
      if (close != std::string_view::npos) {
        store.sections_.push_back(Section{std::string(TrimWhite(line.substr(1, close - 1))), {}});
        target = &store.sections_.back().lines;
        continue;
      }
    }
    Line entry;
    const auto equals = line.find('=');
    if (!line.starts_with(';') && equals != std::string_view::npos && equals > 0 && !TrimWhite(line.substr(0, equals)).empty()) {
      entry.isEntry = true;
      entry.key = std::string(TrimWhite(line.substr(0, equals)));
      entry.value = std::string(TrimWhite(line.substr(equals + 1)));
    } else {
      entry.raw = std::string(rawLine);
    }
    target->push_back(std::move(entry));
  }
  return store;
}

IniStore IniStore::Load(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(PathFromUtf8(path), ec)) return IniStore();
  return Parse(ReadTextFile(path));
}

std::string IniStore::Serialize() const {
  std::string text;
  const auto appendLines = [&text](const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      text += line.isEntry ? line.key + "=" + line.value : line.raw;
      text += "\r\n";
    }
  };
  appendLines(preamble_);
  for (const Section& section : sections_) {
    text += "[" + section.name + "]\r\n";
    appendLines(section.lines);
  }
  return text;
}

void IniStore::Save(const std::string& path, bool flushToDisk) const {
  WriteFileAtomically(path, Serialize(), flushToDisk);
}

const IniStore::Section* IniStore::FindSection(std::string_view name) const {
  for (const Section& section : sections_)
    if (SameText(section.name, name)) return &section;
  return nullptr;
}

IniStore::Section* IniStore::FindSection(std::string_view name) {
  return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

std::optional<std::string> IniStore::Value(std::string_view section, std::string_view key) const {
  if (const Section* found = FindSection(section))
    for (const Line& line : found->lines)
      if (line.isEntry && SameText(line.key, key)) return line.value;
  return std::nullopt;
}

void IniStore::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  Section* found = FindSection(section);
  if (!found) {
    sections_.push_back(Section{OneLine(section), {}});
    found = &sections_.back();
  }
  for (Line& line : found->lines)
    if (line.isEntry && SameText(line.key, key)) {
      line.value = OneLine(value);
      return;
    }
  // New keys go after the last key, ahead of blank lines and comments that
  // separate the section from the next one.
  const auto lastEntry = std::find_if(found->lines.rbegin(), found->lines.rend(), [](const Line& l) { return l.isEntry; });
  found->lines.insert(lastEntry.base(), Line{true, OneLine(key), OneLine(value), {}});
}

bool IniStore::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool IniStore::ValueExists(std::string_view section, std::string_view key) const {
  return Value(section, key).has_value();
}

std::vector<std::string> IniStore::SectionNames() const {
  std::vector<std::string> names;
  for (const Section& section : sections_)
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, section.name); }))
      names.push_back(section.name);
  return names;
}

std::vector<std::string> IniStore::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* found = FindSection(section))
    for (const Line& line : found->lines)
      if (line.isEntry && std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, line.key); }))
        names.push_back(line.key);
  return names;
}

void IniStore::DeleteKey(std::string_view section, std::string_view key) {
  if (Section* found = FindSection(section))
    std::erase_if(found->lines, [&](const Line& line) { return line.isEntry && SameText(line.key, key); });
}

void IniStore::EraseSection(std::string_view section) {
  std::erase_if(sections_, [&](const Section& s) { return SameText(s.name, section); });
}

void IniStore::Clear() {
  preamble_.clear();
  sections_.clear();
}

std::string IniStore::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  if (auto value = Value(section, key)) return *value;
  return std::string(fallback);
}

int IniStore::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  if (auto value = Value(section, key))
    if (auto number = TextToInt(*value)) return *number;
  return fallback;
}

bool IniStore::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

}  // namespace quelvor
