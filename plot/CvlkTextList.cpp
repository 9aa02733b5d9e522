/*
 * Keeps the free texts of a plot as a list of owned settings, each built on the list's own
 * surface, and runs per-text work over all of them in order. A cursor set by SetCursor and
 * advanced by Next walks the list. Delete moves the cursor past an entry being removed, so the
 * cursor does not point at the erased entry.
 */
#include "plot/CvlkTextList.h"

#include <iterator>
#include <string>

#include "core/vlkTranslate.h"

namespace quelvor {

void TvlkTextList::Add(const TvlkTextSettings& settings) {
  // The copy is built on this list's surface and then takes the given values, so a text added from
  // another plot draws here.
  auto copy = std::make_unique<TvlkTextSettings>(*surface_);
  copy->Assign(settings);
  texts_.push_back(std::move(copy));
}

// A back-half entry is reached from the last one.
TvlkTextList::Texts::iterator TvlkTextList::At(int index) {
  // Example with 10 entries: index 8 is above 5, so it is reached three steps back from end; index
  // 5 is reached four steps forward from begin.
  if (Count() / 2 < index) return std::prev(texts_.end(), Count() - index + 1);
  return std::next(texts_.begin(), index - 1);
}

void TvlkTextList::Delete(int index) {
  if (index < 1 || index > Count()) {
    if (messages_) messages_->ShowMessage(TranslateText("Error deleting data: ") + std::to_string(index));
    return;
  }
  const auto entry = At(index);
  if (entry == cursor_) ++cursor_;
  texts_.erase(entry);
}

void TvlkTextList::Clear() {
  texts_.clear();
  // The cursor goes to the new end, so Next returns nothing until SetCursor is called.
  cursor_ = texts_.end();
}

void TvlkTextList::SetCursor(int index) {
  cursor_ = index >= 1 && index <= Count() ? At(index) : texts_.end();
}

TvlkTextSettings* TvlkTextList::Next() {
  if (cursor_ == texts_.end()) return nullptr;
  return (cursor_++)->get();
}

void TvlkTextList::Draw(TvlkCanvas& canvas, double scaleFactor) {
  ForEach([&](TvlkTextSettings& text) {
    text.SetScaleFactor(scaleFactor);
    text.Draw(canvas);
  });
}

TvlkTextSettings* TvlkTextList::FindNearest(int x, int y, int& index) {
  TvlkTextSettings* nearest = nullptr;
  int best = 0;
  int position = 0;
  for (auto& text : texts_) {
    ++position;
    const int distance = text->DistanceTo(x, y);
    // Strict less-than keeps the first of equal distances. index receives the 1-based position and
    // is left unchanged for an empty list.
    if (!nearest || distance < best) {
      nearest = text.get();
      best = distance;
      index = position;
    }
  }
  if (nearest) nearest->DrawFocusMarks();
  return nearest;
}

void TvlkTextList::UpdateBoxes() { ForEach([](TvlkTextSettings& t) { t.UpdateBox(); }); }
void TvlkTextList::PrepareForPrinter() { ForEach([](TvlkTextSettings& t) { t.PrepareForPrinter(); }); }
void TvlkTextList::RestoreFromPrinter() { ForEach([](TvlkTextSettings& t) { t.RestoreFromPrinter(); }); }
void TvlkTextList::ReanchorOutside() { ForEach([](TvlkTextSettings& t) { t.ReanchorOutside(); }); }
void TvlkTextList::SetPageMode(bool on) { ForEach([on](TvlkTextSettings& t) { t.SetPageMode(on); }); }
void TvlkTextList::SetScaleFactor(double f) { ForEach([f](TvlkTextSettings& t) { t.SetScaleFactor(f); }); }

}  // namespace quelvor
