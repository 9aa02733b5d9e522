#include "core/vlkIniView.h"

#include <new>

#include "core/vlkStrUtil.h"

namespace quelvor {

TIniView::TIniView(std::string text) : text_(std::move(text)) {
  // Places are 32-bit, as the store's positions are.
  if (text_.size() >= UINT32_MAX) throw std::bad_alloc();
  // An empty part may point nowhere in the text.
  const auto slice = [this](std::string_view part) {
    if (part.empty()) return TSlice{};
    return TSlice{static_cast<std::uint32_t>(part.data() - text_.data()), static_cast<std::uint32_t>(part.size())};
  };
  ForEachIniLine(
      text_,
      [&](std::string_view name) {
        const auto at = static_cast<std::uint32_t>(entries_.size());
        sections_.push_back(TSection{slice(name), at, at});
      },
      [&](std::string_view key, std::string_view value) {
        // Entries ahead of the first header belong to no section.
        if (sections_.empty()) return;
        entries_.push_back(TEntry{slice(key), slice(value)});
        sections_.back().endEntry = static_cast<std::uint32_t>(entries_.size());
      },
      [](std::string_view) {});
}

int IniInteger(std::optional<std::string_view> value, int fallback) {
  if (value)
    if (const auto number = TextToInt(*value)) return *number;
  return fallback;
}

const TIniView::TSection* TIniView::FindSection(std::string_view name) const {
  for (const TSection& section : sections_)
    if (section.name.size == name.size() && SameText(Text(section.name), name)) return &section;
  return nullptr;
}

std::optional<std::string_view> TIniView::Value(std::string_view section, std::string_view key) const {
  const TSection* found = FindSection(section);
  if (found == nullptr) return std::nullopt;
  // The lengths first: most keys of a section differ in theirs.
  for (std::uint32_t e = found->firstEntry; e < found->endEntry; ++e)
    if (entries_[e].key.size == key.size() && SameText(Text(entries_[e].key), key)) return Text(entries_[e].value);
  return std::nullopt;
}

}  // namespace quelvor
