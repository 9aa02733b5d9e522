#include "fit/vlkFitDocument.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <tuple>

#include "core/vlkFileUtil.h"
#include "core/vlkIniStore.h"
#include "core/vlkSHFolder.h"
#include "core/vlkUserNumber.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTitleFileName.h"
#include "core/vlkTranslate.h"
#include "fit/vlkFitFluidFiles.h"
#include "fit/vlkFitTexts.h"

namespace quelvor {

namespace {

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t ExtendedSize = 10;
constexpr int MaxSpinValue = 65535;

// Document sections of the four property pages, and the names of their grids
// and dependents.
constexpr std::array<const char*, 4> PropertyNames{"Rho", "Cp", "Cond", "Mu"};

int ClampSpin(int value) { return std::clamp(value, 0, MaxSpinValue); }

constexpr std::array<const char*, NumFitPages> PageCaptions{N_("Density"),           N_("Specific heat"),
                                                            N_("Conductivity"),      N_("Dynamic viscosity"),
                                                            N_("Freezing point"),    N_("Mass to Vol")};

// The page's caption in the current language, as its tab shows it.
std::string PageCaption(TFitPage page, int concUnit) {
  return TranslateText(page == fpConversion && concUnit == cuVolume ? N_("Vol to Mass") : PageCaptions[page]);
}

// The page whose grid fit k is made of.
TFitPage PageOfFit(TFitIndex k) {
  if (k <= fiMu) return static_cast<TFitPage>(k);
  return k <= fiX ? fpFreeze : fpConversion;
}

// Calls onLine for each line of text: CR LF, LF and CR end a line, and a
// final line end adds no empty line.
template <typename OnLine>
void ForEachTextLine(std::string_view text, const OnLine& onLine) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    onLine(text.substr(start, end - start));
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

// Calls onField for each tab-separated field of a line.
template <typename OnField>
void ForEachTabField(std::string_view line, const OnField& onField) {
  for (;;) {
    const std::size_t tab = line.find('\t');
    onField(line.substr(0, tab));
    if (tab == std::string_view::npos) return;
    line.remove_prefix(tab + 1);
  }
}

// Rows, widest row and fields with text of a pasted table.
struct TPastedShape {
  std::size_t Rows = 0;
  std::size_t Cols = 0;
  std::size_t Filled = 0;
};

TPastedShape MeasurePastedTable(std::string_view text) {
  TPastedShape shape;
  ForEachTextLine(text, [&shape](std::string_view line) {
    ++shape.Rows;
    std::size_t fields = 0;
    ForEachTabField(line, [&](std::string_view field) {
      ++fields;
      if (!field.empty()) ++shape.Filled;
    });
    shape.Cols = std::max(shape.Cols, fields);
  });
  return shape;
}

// Empty cells a grid may have beyond the values it holds: documents kept as
// text ini files hold counts but no values, and a pasted table may be ragged.
constexpr long long kEmptyCellAllowance = 64 * 64;

// Throws std::length_error, saying why, for a table a page does not take:
// beyond the paste limits, or far more cells than values (a long ragged
// table would ask for millions of empty cells).
void CheckPastedShape(const TPastedShape& shape) {
  const std::size_t cols = std::max<std::size_t>(shape.Cols, 2);
  const std::string size = std::to_string(cols) + " x " + std::to_string(shape.Rows);
  if (shape.Rows > static_cast<std::size_t>(MaxPastedLines) ||
      static_cast<long double>(cols) * static_cast<long double>(shape.Rows) > static_cast<long double>(MaxPastedCells))
    throw std::length_error(TranslateTextWith(N_("The pasted table (%1 cells) is larger than a page takes"), size) +
                            "\n" +
                            TranslateTextWith(N_("A page takes at most %1 lines and %2 cells; paste a part of the table."),
                                              std::to_string(MaxPastedLines), std::to_string(MaxPastedCells)));
  const auto filled = static_cast<long long>(shape.Filled);
  if (static_cast<long long>(cols * shape.Rows) > std::max(4 * filled, kEmptyCellAllowance))
    throw std::length_error(TranslateText("The pasted table would make a grid of far more cells than it holds values") +
                            " (" + size + ", " + std::to_string(filled) + ")");
}

// A line whose fields with text are all numbers, and that has one.
bool IsDataLine(std::string_view line) {
  bool number = false, text = false;
  ForEachTabField(line, [&](std::string_view field) {
    if (field.empty()) return;
    if (UserTextToFloat(field, DecimalSeparator()))
      number = true;
    else
      text = true;
  });
  return number && !text;
}

// The line as the message quotes it: its cells between blanks, cut short.
std::string QuotedLine(std::string_view line) {
  constexpr std::size_t kShown = 60;
  std::string shown;
  ForEachTabField(line, [&](std::string_view field) { shown += (shown.empty() ? "" : "  ") + std::string(field); });
  if (shown.size() > kShown) shown = shown.substr(0, kShown) + "...";
  return "\"" + shown + "\"";
}

// 128 random bits as 32 lower-case hexadecimal digits.
constexpr std::size_t kDocumentIdDigits = 32;

std::string NewDocumentId() {
  std::random_device random;
  std::string id;
  while (id.size() < kDocumentIdDigits) {
    const std::uint32_t bits = random();
    for (int shift = 0; shift < 32 && id.size() < kDocumentIdDigits; shift += 4)
      id += "0123456789abcdef"[(bits >> shift) & 0xF];
  }
  return id;
}

bool IsDocumentId(const std::string& text) {
  return text.size() == kDocumentIdDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Where a document was saved, as the document keeps it: a digest of its
// identifier and its path, so that the file names no folder of the user and
// a copy elsewhere does not match.
std::string PlaceCheck(const std::string& documentId, const std::string& documentPath) {
  std::string hex;
  for (const unsigned char byte : DigestOfBytes(documentId + '\n' + NormalPath(documentPath))) {
    hex += "0123456789abcdef"[byte >> 4];
    hex += "0123456789abcdef"[byte & 0xF];
  }
  return hex;
}

// Makes the folder when missing; 0 when files can be made in it, else the
// errno value why not (that of the failed making when it is missing).
int MakeWritableFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(PathFromUtf8(folder), error);
  if (error && !FolderExists(folder)) return error.value();
  return FolderWriteError(folder);
}

bool IsWritableFolder(const std::string& folder) { return MakeWritableFolder(folder) == 0; }

}  // namespace

// ---------------------------------------------------------------------------

std::optional<TKnownFile> KnowFile(const std::string& path) {
  try {
    TExistingFile file(path);
    return TKnownFile{file.Stamp(), DigestOfFile(file, MaxDocumentFileSize)};
  } catch (const EvlkFileError&) {
    return std::nullopt;
  }
}

std::optional<TKnownFile> KnowFileIn(const THeldFolder& folder, const std::string& name, const std::string& path) {
  try {
    TExistingFile file(folder, name, path);
    return TKnownFile{file.Stamp(), DigestOfFile(file, MaxDocumentFileSize)};
  } catch (const EvlkFileError&) {
    return std::nullopt;
  }
}

namespace {

TFileOnDisk CompareOpened(const std::string& path, const std::optional<TKnownFile>& known,
                          const std::function<std::unique_ptr<TExistingFile>()>& open) {
  try {
    const std::unique_ptr<TExistingFile> file = open();
    const TFileStamp& now = file->Stamp();
    if (now.Size > MaxDocumentFileSize)
      return {true, false,
              TranslateTextWith(N_("%1 is now a file of more than %2, larger than any document."), path,
                                ByteSizeText(MaxDocumentFileSize))};
    if (!known || now.Size != known->Stamp.Size) return {true, false, {}};
    if (now == known->Stamp) return {true, true, {}};
    return {true, DigestOfFile(*file, known->Stamp.Size) == known->Digest, {}};
  } catch (const EvlkNoSuchFile&) {
    return {};
  } catch (const EvlkNotAFile&) {
    // Said as what stands there, not as a failed read: it is asked about.
    return {true, false, TranslateTextWith(N_("%1 is no file but a pipe or a device."), path)};
  } catch (const EvlkFileError& error) {
    return {true, false, error.what()};
  }
}

}  // namespace

TFileOnDisk CompareOnDisk(const std::string& path, const std::optional<TKnownFile>& known) {
  return CompareOpened(path, known, [&] { return std::make_unique<TExistingFile>(path); });
}

TFileOnDisk CompareOnDiskIn(const THeldFolder& folder, const std::string& name, const std::string& path,
                            const std::optional<TKnownFile>& known) {
  return CompareOpened(path, known, [&] { return std::make_unique<TExistingFile>(folder, name, path); });
}

// ---------------------------------------------------------------------------

namespace {

bool CellBefore(const TFitGridData::TCutValue& a, const TFitGridData::TCutValue& b) {
  return std::pair(a.Col, a.Row) < std::pair(b.Col, b.Row);
}

// Kept values as a document stores them are in cell order already: only
// others are sorted.
void SortByCell(std::vector<TFitGridData::TCutValue>& kept) {
  if (!std::is_sorted(kept.begin(), kept.end(), CellBefore)) std::stable_sort(kept.begin(), kept.end(), CellBefore);
}

// Kept values indexed by their cell and captions (a caption by its cell
// alone) in a hash table of positions, so that a document's many kept values
// are merged in time proportional to their number, without a node per value:
// none looks through all the others.
class TKeptValues {
 public:
  // Holds values; of those of one cell and captions the first counts. Room
  // for adding more is made at once.
  TKeptValues(std::vector<TFitGridData::TCutValue> values, std::size_t adding) : values_(std::move(values)) {
    values_.reserve(values_.size() + adding);
    gone_.assign(values_.size(), false);
    gone_.reserve(values_.capacity());
    slots_.assign(SlotCount(values_.capacity()), kFree);
    for (std::size_t i = 0; i < values_.size(); ++i) {
      std::uint32_t& slot = slots_[SlotOf(values_[i])];
      if (slot == kFree)
        slot = static_cast<std::uint32_t>(i);
      else
        gone_[i] = true;
    }
  }

  bool Holds(const TFitGridData::TCutValue& value) const { return slots_[SlotOf(value)] != kFree; }

  // Adds value after those kept, in place of one of its cell and captions.
  void Keep(const TFitGridData::TCutValue& value) {
    if (2 * (values_.size() + 1) > slots_.size()) Rehash(2 * (values_.size() + 1));
    std::uint32_t& slot = slots_[SlotOf(value)];
    if (slot != kFree) gone_[slot] = true;
    slot = static_cast<std::uint32_t>(values_.size());
    values_.push_back(value);
    gone_.push_back(false);
  }

  std::vector<TFitGridData::TCutValue> SortedByCell() && {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < values_.size(); ++i)
      if (!gone_[i]) values_[kept++] = values_[i];
    values_.resize(kept);
    SortByCell(values_);
    return std::move(values_);
  }

 private:
  static constexpr std::uint32_t kFree = UINT32_MAX;

  static std::uint64_t Mix(std::uint64_t bits) {
    bits ^= bits >> 30;
    bits *= 0xbf58476d1ce4e5b9ULL;
    bits ^= bits >> 27;
    bits *= 0x94d049bb133111ebULL;
    return bits ^ (bits >> 31);
  }
  // Captions never hold NaN (it is no value); 0 and -0 are one caption.
  static std::uint64_t CaptionBits(const std::optional<double>& caption) {
    return caption ? std::bit_cast<std::uint64_t>(*caption == 0 ? 0.0 : *caption) : 0x7ff8000000000001ULL;
  }
  static std::uint64_t HashOf(const TFitGridData::TCutValue& value) {
    std::uint64_t hash = Mix(Seed() ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(value.Col)) << 32 |
                                       static_cast<std::uint32_t>(value.Row)));
    if (value.IsCaption()) return hash;
    return Mix(Mix(hash ^ CaptionBits(value.ColCaption)) ^ CaptionBits(value.RowCaption));
  }
  // Per process, so that no document can be made to fill one chain.
  static std::uint64_t Seed() {
    static const std::uint64_t seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    return seed;
  }

  // The slot of value's cell and captions: where it is held, else the free
  // one it would take (open addressing, linear probing, a power of two).
  std::size_t SlotOf(const TFitGridData::TCutValue& value) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = HashOf(value) & mask;; at = (at + 1) & mask) {
      const std::uint32_t held = slots_[at];
      if (held == kFree) return at;
      const TFitGridData::TCutValue& other = values_[held];
      if (other.Col == value.Col && other.Row == value.Row && other.SameCaptions(value)) return at;
    }
  }

  static std::size_t SlotCount(std::size_t values) { return std::bit_ceil(std::max<std::size_t>(16, 2 * values)); }

  void Rehash(std::size_t count) {
    slots_.assign(SlotCount(count), kFree);
    for (std::size_t i = 0; i < values_.size(); ++i)
      if (!gone_[i]) slots_[SlotOf(values_[i])] = static_cast<std::uint32_t>(i);
  }

  std::vector<TFitGridData::TCutValue> values_;
  std::vector<bool> gone_;             // replaced by a later one of its cell and captions
  std::vector<std::uint32_t> slots_;   // positions in values_, kFree where none
};

}  // namespace

std::vector<TFitGridData::TCutValue> TFitGridData::SetSize(int cols, int rows) {
  const int oldCols = cols_, oldRows = rows_;
  Resize(cols, rows);
  return ReturnKeptValues(oldCols, oldRows);
}

void TFitGridData::Resize(int cols, int rows) {
  if (cols < 1 || rows < 1 || cols > MaxGridLines || rows > MaxGridLines ||
      static_cast<long long>(cols) * rows > MaxGridCells)
    throw std::length_error("A data grid holds 1 to " + std::to_string(MaxGridLines) + " rows and columns and at most " +
                            std::to_string(MaxGridCells) + " cells");
  std::vector<double> cells(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), NoValue);
  const auto at = [rows](int c, int r) {
    return static_cast<std::size_t>(c) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(r);
  };
  // Measured data are never lost to a count typed too small: each is kept
  // with the captions it was measured at.
  TKeptValues cut(cut_, 0);
  for (int c = 0; c < cols_; ++c)
    for (int r = 0; r < rows_; ++r) {
      const double value = cells_[Index(c, r)];
      if (c < cols && r < rows)
        cells[at(c, r)] = value;
      else if (!std::isnan(value))
        cut.Keep(CaptionsAt(c, r, value));
    }
  cut_ = std::move(cut).SortedByCell();
  cells_ = std::move(cells);
  cols_ = cols;
  rows_ = rows;
}

std::vector<TFitGridData::TCutValue> TFitGridData::ReturnKeptValues(int oldCols, int oldRows, bool keptCaptions) {
  const auto grownOver = [&](const TCutValue& value) {
    return Inside(value.Col, value.Row) && (value.Col >= oldCols || value.Row >= oldRows);
  };
  // The captions first: a value is compared with those that came back with it.
  std::vector<TCutValue> kept, aside;
  for (const TCutValue& value : cut_)
    if (value.IsCaption() && grownOver(value)) {
      if (keptCaptions && !HasValue(value.Col, value.Row)) SetValue(value.Col, value.Row, value.Value);
    } else {
      kept.push_back(value);
    }
  cut_.clear();
  for (const TCutValue& value : kept) {
    if (!value.IsCaption() && grownOver(value)) {
      if (CaptionsAt(value.Col, value.Row, value.Value).SameCaptions(value)) {
        // Beside its own captions; a value written there since replaces it.
        if (!HasValue(value.Col, value.Row)) SetValue(value.Col, value.Row, value.Value);
        continue;
      }
      aside.push_back(value);
    }
    cut_.push_back(value);
  }
  return aside;
}

TFitGridData::TCutValue TFitGridData::CaptionsAt(int col, int row, double value) const {
  TCutValue captions{col, row, value, std::nullopt, std::nullopt};
  if (!captions.IsCaption()) {
    captions.ColCaption = StoredValue(col, 0);
    captions.RowCaption = StoredValue(0, row);
  }
  return captions;
}

bool TFitGridData::ShownAgainByLargerCounts(const TCutValue& value) const {
  if (value.IsCaption() || Inside(value.Col, value.Row)) return false;
  // A caption cell the counts grow over takes back the caption kept for it.
  const auto captionThen = [this](int col, int row) -> std::optional<double> {
    if (Inside(col, row)) return StoredValue(col, row);
    const TCutValue cell{col, row, 0, std::nullopt, std::nullopt};
    for (auto at = std::lower_bound(cut_.begin(), cut_.end(), cell, CellBefore);
         at != cut_.end() && at->Col == col && at->Row == row; ++at)
      if (at->IsCaption()) return at->Value;
    return std::nullopt;
  };
  const TCutValue then{value.Col, value.Row, value.Value, captionThen(value.Col, 0), captionThen(0, value.Row)};
  return then.SameCaptions(value);
}

std::size_t TFitGridData::Index(int col, int row) const {
  return static_cast<std::size_t>(col) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(row);
}

bool TFitGridData::HasValue(int col, int row) const { return Inside(col, row) && !std::isnan(cells_[Index(col, row)]); }

double TFitGridData::Value(int col, int row) const { return HasValue(col, row) ? cells_[Index(col, row)] : emptyValue_; }

std::optional<double> TFitGridData::StoredValue(int col, int row) const {
  if (!HasValue(col, row)) return std::nullopt;
  return cells_[Index(col, row)];
}

void TFitGridData::SetValue(int col, int row, double value) {
  if (Inside(col, row)) cells_[Index(col, row)] = std::isfinite(value) ? value : NoValue;
}

void TFitGridData::ClearValue(int col, int row) { SetValue(col, row, NoValue); }

void TFitGridData::KeepCutValues(std::vector<TCutValue> values) {
  const auto invalid = [this](const TCutValue& value) {
    return value.Col < 0 || value.Row < 0 || value.Col >= MaxGridLines || value.Row >= MaxGridLines ||
           !std::isfinite(value.Value) || (value.IsCaption() && Inside(value.Col, value.Row));
  };
  if (cut_.empty()) {
    // A document opening: its values are sifted where they are, not copied.
    std::erase_if(values, invalid);
    cut_ = TKeptValues(std::move(values), 0).SortedByCell();
    return;
  }
  TKeptValues kept(std::move(cut_), values.size());
  for (const TCutValue& value : values)
    if (!invalid(value) && !kept.Holds(value)) kept.Keep(value);
  cut_ = std::move(kept).SortedByCell();
}

void TFitGridData::Reset() {
  cols_ = 2;
  rows_ = 2;
  cells_.assign(4, NoValue);
  cut_.clear();
}

bool TFitGridData::operator==(const TFitGridData& other) const {
  if (cols_ != other.cols_ || rows_ != other.rows_ || emptyValue_ != other.emptyValue_) return false;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const bool a = std::isnan(cells_[i]), b = std::isnan(other.cells_[i]);
    if (a != b || (!a && cells_[i] != other.cells_[i])) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------

void PutExtended(std::uint8_t* out, std::optional<double> value) {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  if (!value || !std::isfinite(*value)) {
    significand = 0xC000000000000000ull;  // quiet NaN: the empty cell
    signExponent = 0x7FFF;
  } else if (*value != 0) {
    const auto bits = std::bit_cast<std::uint64_t>(*value);
    const bool negative = bits >> 63;
    int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;
    if (exponent == 0) {  // subnormal double: normalise
      exponent = 1;
      while (!(fraction & (1ull << 52))) {
        fraction <<= 1;
        --exponent;
      }
    } else {
      fraction |= 1ull << 52;
    }
    significand = fraction << 11;
    signExponent = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent - 1023 + 16383));
  } else if (std::signbit(*value)) {
    signExponent = 0x8000;
  }
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  out[8] = static_cast<std::uint8_t>(signExponent);
  out[9] = static_cast<std::uint8_t>(signExponent >> 8);
}

std::optional<double> GetExtended(const std::uint8_t* in) {
  std::uint64_t significand = 0;
  for (int i = 0; i < 8; ++i) significand |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  const int signExponent = in[8] | (in[9] << 8);
  const int exponent = signExponent & 0x7FFF;
  if (exponent == 0x7FFF) return std::nullopt;  // NaN or infinity: no value
  const double magnitude = std::ldexp(static_cast<double>(significand), exponent - 16383 - 63);
  if (!std::isfinite(magnitude)) return std::nullopt;  // beyond the double range
  return (signExponent & 0x8000) ? -magnitude : magnitude;
}

// ---------------------------------------------------------------------------

namespace {

double TruncateToTenths(double value) { return std::trunc(value * 10) / 10; }

}  // namespace

TPlotRange TemperaturePlotRange(double min, double max) {
  const double margin = (max - min) / 10;
  return {std::max(TruncateToTenths(min - margin), -273.0), TruncateToTenths(max + margin)};
}

TPlotRange ConcentrationPlotRange(double min, double max) {
  const double margin = std::fabs(max - min) / 10;
  return {std::max(TruncateToTenths(min - margin), 0.0), std::min(TruncateToTenths(max + margin), 100.0)};
}

// ---------------------------------------------------------------------------

TFitFolders DefaultFitFolders(const std::string& programFolder, const std::string& userDataFolder) {
  TFitFolders folders;
  const std::string program = AddTrailingBackslash(programFolder);
  folders.Program = program;
  folders.ProgramFluids = program + "Fluids/";
  folders.FluidData = program + "Fluids/FluidData/";
  folders.FitFluids = program + "Fluids/";
  if (!IsWritableFolder(folders.FitFluids) && !userDataFolder.empty()) {
    folders.FitFluids = AddTrailingBackslash(userDataFolder) + "Fluids/";
    IsWritableFolder(folders.FitFluids);  // creates it
  }
  if (!IsWritableFolder(folders.FluidData) && !userDataFolder.empty()) {
    folders.FluidData = AddTrailingBackslash(userDataFolder) + "Fluids/FluidData/";
    IsWritableFolder(folders.FluidData);  // creates it
  }
  return folders;
}

namespace {

// A file holding the user's pass phrase is the user's alone; one others may
// read is made so, and when that fails the user is told.
void KeepPassPhraseFilePrivate(const std::string& settingsFile, std::string* notice) {
#ifndef _WIN32
  namespace fs = std::filesystem;
  const fs::path path = PathFromUtf8(settingsFile);
  std::error_code error;
  const fs::perms others = fs::perms::group_all | fs::perms::others_all;
  if ((fs::status(path, error).permissions() & others) == fs::perms::none || error) return;
  fs::permissions(path, others, fs::perm_options::remove, error);
  if (error && notice)
    *notice = TranslateTextWith(N_("The settings file %1 holds the documents' pass phrase and other users may read it; "
                                   "it could not be made private:"),
                                settingsFile) +
              "\n" + error.message();
#else
  (void)settingsFile;
  (void)notice;
#endif
}

}  // namespace

std::string ReadDocumentPassPhrase(const std::string& settingsFile, std::string* notice) {
  std::string phrase;
  try {
    phrase = IniStore::Load(settingsFile).ReadString("Documents", "PassPhrase", "");
  } catch (const EvlkFileError& e) {
    if (notice) *notice = UnreadableSettingsNotice(settingsFile, e.what());
  }
  if (phrase.empty()) return std::string(DefaultDocumentPassPhrase);
  KeepPassPhraseFilePrivate(settingsFile, notice);
  return phrase;
}

std::string FitFoldersNotice(const UserDataFolder& user, const TFitFolders& folders) {
  std::string notice;
  if (user.access == TUserFolderAccess::Unusable)
    notice = UnusableUserFolderProblem(user) + "\n" +
             TranslateText("QuelvorFit starts in the language of the environment, and documents are opened and saved "
                           "with the default pass phrase.");
  if (const int error = MakeWritableFolder(folders.FitFluids); error != 0) {
    if (!notice.empty()) notice += "\n\n";
    notice += WithCause(TranslateTextWith("The folder %1 for fluid files cannot be written", folders.FitFluids),
                        ErrnoText(error)) +
              "\n" + TranslateText("Documents are saved, but no fluid file is written: Quelvor does not list their fluids.");
  }
  return notice;
}

std::string UnreadableSettingsNotice(const std::string& settingsFile, std::string_view cause) {
  return TranslateTextWith("The settings file %1 could not be read:", settingsFile) + "\n" + std::string(cause) +
         "\n" + TranslateText("The program starts with its default settings.");
}

std::string NotEnoughDataMessage(std::string_view gridName) {
  return TranslateText("Not enough data in ") + std::string(gridName) + TranslateText("-grid");
}

// The statistics write numbers with '.'; on screen they take the program's
// separator. A point between two digits is a decimal point, one ending a
// sentence is not.
void ShowDecimalSeparator(std::string& line) {
  const char separator = DecimalSeparator();
  if (separator == '.') return;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 1; i + 1 < line.size(); ++i)
    if (line[i] == '.' && digit(line[i - 1]) && digit(line[i + 1])) line[i] = separator;
}

// Row and column as the grid shows them, counted from 1.
std::string CellName(std::size_t col, std::size_t row) {
  return TranslateTextWith(N_("row %1"), std::to_string(row + 1)) + ", " +
         TranslateTextWith(N_("column %1"), std::to_string(col + 1));
}

namespace {

// The looked-up text with "%1" and "%2" replaced.
std::string TranslateTextWith2(std::string_view text, std::string_view first, std::string_view second) {
  std::string result = TranslateTextWith(text, first);
  if (const std::size_t at = result.find("%2"); at != std::string::npos) result.replace(at, 2, second);
  return result;
}

// "rows 4 to 9" or "row 4", counted from 1 as the paste messages count.
std::string LineRange(const char* one, const char* many, int first, int last) {
  if (first == last) return TranslateTextWith(one, std::to_string(first + 1));
  return TranslateTextWith(many, std::to_string(first + 1), std::to_string(last + 1));
}

// The measured values a grid keeps aside, as a question names them: how
// many, where (beyond the counts), and how many larger counts leave aside
// since they were measured at other captions than the grid shows beside
// their cells.
struct TKeptValuesLine {
  std::string Line;  // empty when the grid keeps no measured value
  std::size_t ShownAgain = 0;
  std::size_t StayAside = 0;
};

TKeptValuesLine CutValuesLine(std::string_view caption, const TFitGridData& grid) {
  TKeptValuesLine kept;
  int firstRow = MaxGridLines, lastRow = -1, firstCol = MaxGridLines, lastCol = -1;
  // Captions are no measured values: they are neither counted nor placed.
  for (const auto& value : grid.CutValues()) {
    if (value.IsCaption()) continue;
    if (value.Row >= grid.RowCount()) {
      firstRow = std::min(firstRow, value.Row);
      lastRow = std::max(lastRow, value.Row);
    }
    if (value.Col >= grid.ColCount()) {
      firstCol = std::min(firstCol, value.Col);
      lastCol = std::max(lastCol, value.Col);
    }
    ++(grid.ShownAgainByLargerCounts(value) ? kept.ShownAgain : kept.StayAside);
  }
  const std::size_t values = kept.ShownAgain + kept.StayAside;
  if (values == 0) return kept;
  std::string where;
  if (lastRow >= 0) where = LineRange(N_("row %1"), N_("rows %1 to %2"), firstRow, lastRow);
  if (lastCol >= 0)
    where += (where.empty() ? "" : ", ") + LineRange(N_("column %1"), N_("columns %1 to %2"), firstCol, lastCol);
  if (kept.StayAside > 0)
    where += (where.empty() ? "" : ", ") +
             (kept.StayAside == 1 ? TranslateText("1 measured at other captions than the grid shows")
                                  : TranslateTextWith(N_("%1 measured at other captions than the grid shows"),
                                                      std::to_string(kept.StayAside)));
  const std::string count =
      values == 1 ? TranslateText("1 value") : TranslateTextWith(N_("%1 values"), std::to_string(values));
  kept.Line = WithCause(caption, count + " (" + where + ")");
  return kept;
}

// What becomes of kept values, as the questions about them say: a larger
// count brings back only those it shows beside their own captions.
std::string KeptValuesNote(std::size_t shownAgain, std::size_t stayAside) {
  if (stayAside == 0)
    return TranslateText("The fits and the fluid file leave them out; the document keeps them, and a larger count "
                         "shows them again beside the captions they were measured at.");
  if (shownAgain == 0)
    return TranslateText("The fits and the fluid file leave them out; the document keeps them, but a larger count "
                         "does not show them again: they were measured at other captions than the grid shows beside "
                         "their cells.");
  return TranslateText("The fits and the fluid file leave them out; the document keeps them. A larger count shows "
                       "those again that were measured at the captions the grid shows beside their cells; the others "
                       "stay aside.");
}

// A caption or a value as the messages show it.
std::string CaptionText(double caption) {
  std::string text = FloatToText(caption);
  ShowDecimalSeparator(text);
  return text;
}

// How a message names a caption that changed. A missing caption is worded
// by its place in the sentence ("keiner" after "bei", "ne ... aucun" in
// French), so each case is a text of its own.
struct TCaptionChangeTexts {
  const char* Both;      // %1 then, %2 now
  const char* FromNone;  // %1 now
  const char* ToNone;    // %1 then
};

// Only for captions that differ: at least one of them is there.
std::string CaptionChange(const TCaptionChangeTexts& texts, std::optional<double> then, std::optional<double> now) {
  if (then && now) return TranslateTextWith2(texts.Both, CaptionText(*then), CaptionText(*now));
  if (now) return TranslateTextWith(texts.FromNone, CaptionText(*now));
  return TranslateTextWith(texts.ToNone, CaptionText(then.value_or(0)));
}

}  // namespace

constexpr std::size_t kListedNotNumbers = 10;

// The cells listed (at most kListedNotNumbers) of count that are no numbers,
// under the heading that says what became of them.
std::string NotNumbersMessage(const std::vector<std::string>& listed, std::size_t count,
                              const char* heading = N_("These pasted cells are not numbers and were left empty:")) {
  if (count == 0) return {};
  std::string text = TranslateText(heading);
  for (const std::string& cell : listed) text += "\n" + cell;
  if (count > listed.size()) text += "\n" + TranslateTextWith(N_("and %1 more"), std::to_string(count - listed.size()));
  return text;
}

namespace {

// Kept values a grid grew over that stay aside: each cell with its value and
// the captions it was measured at where the grid shows others.
std::string KeptAsideMessage(std::string_view pageCaption, const TFitGridData& grid,
                             const std::vector<TFitGridData::TCutValue>& aside) {
  if (aside.empty()) return {};
  std::string text = TranslateTextWith(N_("%1: these kept values were measured at other captions than the grid shows "
                                          "beside their cells, and stay aside:"),
                                       pageCaption);
  for (std::size_t i = 0; i < std::min(aside.size(), kListedNotNumbers); ++i) {
    const auto& value = aside[i];
    const auto now = grid.CaptionsAt(value.Col, value.Row, value.Value);
    std::string captions;
    for (const auto& [then, shown] : {std::pair(value.ColCaption, now.ColCaption), std::pair(value.RowCaption, now.RowCaption)})
      if (then != shown)
        captions += (captions.empty() ? "" : "; ") +
                    CaptionChange({N_("measured at %1, the grid shows %2"),
                                   N_("measured without a caption, the grid shows %1"),
                                   N_("measured at %1, the grid shows no caption")},
                                  then, shown);
    text += "\n" + WithCause(CellName(static_cast<std::size_t>(value.Col), static_cast<std::size_t>(value.Row)),
                             CaptionText(value.Value) + " (" + captions + ")");
  }
  if (aside.size() > kListedNotNumbers)
    text += "\n" + TranslateTextWith(N_("and %1 more"), std::to_string(aside.size() - kListedNotNumbers));
  return text + "\n" +
         TranslateText("The document keeps them; the fits and the fluid file leave them out.");
}

// The measured values of a grid that keep their cells while the captions
// beside them change, from before to after: the page, how many, and each
// caption change ("temperature 10 becomes 20", by the change texts of the
// column and the row captions); empty when none.
std::string RelabelledValuesLine(std::string_view pageCaption, const TFitGridData& before,
                                 const TFitGridData& after, const TCaptionChangeTexts& colChange,
                                 const TCaptionChangeTexts& rowChange) {
  std::size_t count = 0;
  std::vector<std::string> changes;
  const int cols = std::min(before.ColCount(), after.ColCount());
  const int rows = std::min(before.RowCount(), after.RowCount());
  for (int c = 1; c < cols; ++c)
    for (int r = 1; r < rows; ++r) {
      const std::optional<double> value = before.StoredValue(c, r);
      if (!value || after.StoredValue(c, r) != value) continue;
      const auto then = before.CaptionsAt(c, r, *value), now = after.CaptionsAt(c, r, *value);
      if (then.SameCaptions(now)) continue;
      ++count;
      for (const auto& [was, becomes, texts] : {std::tuple(then.ColCaption, now.ColCaption, &colChange),
                                                 std::tuple(then.RowCaption, now.RowCaption, &rowChange)}) {
        if (was == becomes) continue;
        std::string change = CaptionChange(*texts, was, becomes);
        if (std::find(changes.begin(), changes.end(), change) == changes.end()) changes.push_back(std::move(change));
      }
    }
  if (count == 0) return {};
  std::string listed;
  for (std::size_t i = 0; i < std::min(changes.size(), kListedNotNumbers); ++i)
    listed += (listed.empty() ? "" : ", ") + changes[i];
  if (changes.size() > kListedNotNumbers)
    listed += ", " + TranslateTextWith(N_("and %1 more"), std::to_string(changes.size() - kListedNotNumbers));
  const std::string values =
      count == 1 ? TranslateText("1 value") : TranslateTextWith(N_("%1 values"), std::to_string(count));
  return WithCause(pageCaption, values + " (" + listed + ")");
}

// The pasted cells of a table's data rows that lie beyond the columns a
// page takes, as the paste's question names them.
class TCellsLeftOut {
 public:
  void Add(int col) {
    first_ = std::min(first_, col);
    last_ = std::max(last_, col);
    ++count_;
  }
  // Empty when none.
  std::string Line() const {
    if (count_ == 0) return {};
    const std::string cells =
        count_ == 1 ? TranslateText("1 cell") : TranslateTextWith(N_("%1 cells"), std::to_string(count_));
    if (first_ == last_)
      return TranslateTextWith2(N_("This page takes two columns: column %1 of the pasted table is left out (%2)."),
                                std::to_string(first_ + 1), cells);
    return TranslateWith(N_("This page takes two columns: columns %1 to %2 of the pasted table are left out (%3)."),
                         {std::to_string(first_ + 1), std::to_string(last_ + 1), cells});
  }

 private:
  int first_ = MaxGridLines, last_ = -1;
  std::size_t count_ = 0;
};

}  // namespace

std::string ConversionNotPossibleMessage() {
  return TranslateText("Non-critical error:") + "\n" + TranslateText("   Not enough data in Mass to Vol-grid.") + "\n" +
         TranslateText("   Mass to Vol conversion not possible");
}

// ---------------------------------------------------------------------------

TFitDocument::TFitDocument(TFitFolders folders, TFitDocumentPrompts& prompts, std::string passPhrase)
    : folders_(std::move(folders)),
      prompts_(prompts),
      passPhrase_(std::move(passPhrase)),
      fluidFolder_(folders_.FitFluids) {
  for (int k = 0; k < 4; ++k) frames_[k].SetDependentName(PropertyNames[k]);
  frames_[fpMu].SetExponentialForm(true);
  Reset();
}

void TFitDocument::SetText(std::string& field, const std::string& text) {
  if (field == text) return;
  field = text;
  MarkModified();
}

void TFitDocument::SetPureFluid(bool pure) {
  if (pure != header_.PureFluid) AllDataChanged();
  header_.PureFluid = pure;
  ApplyMode();
}

void TFitDocument::DataChanged(TFitPage page) {
  fitCurrent_[page] = false;
  for (int k = 0; k < NumFitFluidFits; ++k)
    if (PageOfFit(static_cast<TFitIndex>(k)) == page) linesCurrent_[k] = false;
  MarkModified();
  if (OnDataChanged) OnDataChanged();
}

void TFitDocument::AllDataChanged() {
  fitCurrent_.fill(false);
  linesCurrent_.fill(false);
  MarkModified();
  if (OnDataChanged) OnDataChanged();
}

std::string TFitDocument::OutOfDateNote(TFitIndex k) const {
  if (linesCurrent_[k] || (summaries_[k].empty() && reports_[k].empty())) return {};
  return TranslateTextWith(N_("Out of date: the data or degrees of the page \"%1\" changed since this fit. Fit it "
                              "again."),
                           PageCaption(PageOfFit(k), header_.ConcUnit));
}

void TFitDocument::ApplyMode() {
  const bool pure = header_.PureFluid;
  for (TPolyFrameModel& frame : frames_) frame.SetTwoVariables(!pure);
  if (pure) {
    for (int k = fpRho; k <= fpMu; ++k) grids_[k].SetColCount(2);
    grids_[fpFreeze].SetRowCount(1);
  } else if (grids_[fpFreeze].RowCount() < 2) {
    grids_[fpFreeze].SetRowCount(2);
  }
  MarkModified();
}

void TFitDocument::SetTempUnit(int index) {
  tempUnit_ = index == 0 ? index : 0;  // degrees Celsius is the only temperature unit
  MarkModified();
}

void TFitDocument::SetConcUnit(int unit) {
  const int concUnit = unit == cuVolume ? cuVolume : cuMass;
  // The unit first: the notes that follow the change name the pages by
  // their captions in it ("Vol to Mass").
  const bool changed = concUnit != header_.ConcUnit;
  header_.ConcUnit = concUnit;
  if (changed) AllDataChanged();
  MarkModified();
}

void TFitDocument::SetUnitIndex(TFitPage page, int index) {
  const int count = page <= fpCond ? 2 : 1;
  const int unitIndex = index >= 0 && index < count ? index : 0;
  if (unitIndex != unitIndex_[page]) DataChanged(page);
  unitIndex_[page] = unitIndex;
  MarkModified();
}

void TFitDocument::SetViscosityUnit(double pascalSeconds) {
  if (std::isfinite(pascalSeconds) && pascalSeconds > 0 && pascalSeconds != viscosityUnit_) {
    viscosityUnit_ = pascalSeconds;
    DataChanged(fpMu);
  }
  MarkModified();
}

double TFitDocument::ScaleFactor(TFitPage page) const {
  const auto index = static_cast<std::size_t>(unitIndex_[page]);
  switch (page) {
    case fpRho:
      return DensityUnits[index].Factor;
    case fpCp:
      return SpecificHeatUnits[index].Factor;
    case fpCond:
      return ConductivityUnits[index].Factor;
    case fpMu:
      return viscosityUnit_ / 0.001;
    default:
      return 1;
  }
}

void TFitDocument::SetFrameDegrees(TFitPage page, int iMax, int jMax, int ijMax) {
  const TPolyDegrees before = frames_[page].Degrees();
  frames_[page].SetSpinValues(ClampSpin(iMax), ClampSpin(jMax), ClampSpin(ijMax));
  const TPolyDegrees after = frames_[page].Degrees();
  if (!(before == after)) DataChanged(page);
  MarkModified();
}

void TFitDocument::SetGroupDegree(TOneIndepGroup group, int degree) {
  int& stored = groupDegrees_[static_cast<std::size_t>(group)];
  if (stored != ClampSpin(degree))
    DataChanged(group == TOneIndepGroup::TfOfX || group == TOneIndepGroup::XOfTf ? fpFreeze : fpConversion);
  stored = ClampSpin(degree);
  MarkModified();
}

void TFitDocument::SetCell(TFitPage page, int col, int row, double value) {
  grids_[page].SetValue(col, row, value);
  DataChanged(page);
}

void TFitDocument::ClearCell(TFitPage page, int col, int row) {
  grids_[page].ClearValue(col, row);
  DataChanged(page);
}

std::string TFitDocument::SetConcentrationCount(TFitPage page, int n) {
  const auto aside = grids_[page].SetColCount(n + 1);
  DataChanged(page);
  return KeptAsideMessage(PageCaption(page, header_.ConcUnit), grids_[page], aside);
}

std::string TFitDocument::SetTemperatureCount(TFitPage page, int m) {
  const auto aside = grids_[page].SetRowCount(m + 1);
  DataChanged(page);
  return KeptAsideMessage(PageCaption(page, header_.ConcUnit), grids_[page], aside);
}

std::string TFitDocument::SameTAndX() {
  // Built aside: the user may keep the pages as they are.
  std::array<TFitGridData, NumFitPages> grids = grids_;
  const TFitGridData& density = grids[fpRho];
  const int cols = density.ColCount(), rows = density.RowCount();
  // An empty header cell of the density grid empties the copy too.
  const auto copy = [&](TFitGridData& to, int toCol, int toRow, int col, int row) {
    if (const auto value = density.StoredValue(col, row))
      to.SetValue(toCol, toRow, *value);
    else
      to.ClearValue(toCol, toRow);
  };
  // The captions are copied before kept values come back, so that these
  // come back only beside the captions they were measured at.
  std::string message;
  const auto resized = [&](TFitPage page, int newCols, int newRows, const auto& copyCaptions) {
    TFitGridData& grid = grids[page];
    const int oldCols = grid.ColCount(), oldRows = grid.RowCount();
    grid.Resize(newCols, newRows);
    copyCaptions(grid);
    const std::string aside =
        KeptAsideMessage(PageCaption(page, header_.ConcUnit), grid, grid.ReturnKeptValues(oldCols, oldRows, false));
    if (!aside.empty()) message += (message.empty() ? "" : "\n\n") + aside;
  };
  for (int k = fpCp; k <= fpMu; ++k)
    resized(static_cast<TFitPage>(k), cols, rows, [&](TFitGridData& grid) {
      for (int c = 1; c < cols; ++c) copy(grid, c, 0, c, 0);
      for (int r = 1; r < rows; ++r) copy(grid, 0, r, 0, r);
    });
  resized(fpFreeze, grids[fpFreeze].ColCount(), cols, [&](TFitGridData& grid) {
    for (int c = 1; c < cols; ++c) copy(grid, 0, c, c, 0);
  });

  // Measured values that would stand beside other captions are the user's
  // to give up, as a paste asks.
  std::string relabelled;
  for (int k = fpCp; k <= fpFreeze; ++k) {
    const auto page = static_cast<TFitPage>(k);
    // The property grids have the concentrations in their first row and the
    // temperatures in their first column; the freezing-point grid has its
    // concentrations in the first column.
    const bool freezing = page == fpFreeze;
    const TCaptionChangeTexts concentration{N_("concentration %1 becomes %2"), N_("empty concentration becomes %1"),
                                            N_("concentration %1 becomes empty")};
    const TCaptionChangeTexts temperature{N_("temperature %1 becomes %2"), N_("empty temperature becomes %1"),
                                          N_("temperature %1 becomes empty")};
    const TCaptionChangeTexts caption{N_("%1 becomes %2"), N_("empty caption becomes %1"), N_("%1 becomes empty")};
    if (const std::string line =
            RelabelledValuesLine(PageCaption(page, header_.ConcUnit), grids_[page], grids[page],
                                 freezing ? caption : concentration, freezing ? concentration : temperature);
        !line.empty())
      relabelled += "\n" + line;
  }
  if (!relabelled.empty() &&
      !prompts_.Confirm(TranslateText("\"Same T& X\" gives the other pages the concentrations and temperatures of the "
                                      "density page. Measured values there would then stand beside other captions "
                                      "than they were measured at:") +
                        relabelled + "\n" + TranslateText("Change the captions all the same?")))
    return {};
  grids_ = std::move(grids);
  for (int k = fpCp; k <= fpFreeze; ++k) DataChanged(static_cast<TFitPage>(k));
  return message;
}

TPasteOutcome TFitDocument::PasteText(TFitPage page, std::string_view text) {
  // Measured and checked first, and built aside: a table the page does not
  // take leaves the grid as it was.
  const TPastedShape shape = MeasurePastedTable(text);
  const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
  // The first row of the curve pages and of a pure fluid's grids, and the
  // corner of the others, hold captions the fits never read; a first line of
  // numbers there is data, and the table starts below the captions.
  const bool captionRow = page == fpFreeze || page == fpConversion || header_.PureFluid;
  const int firstRow = captionRow && IsDataLine(firstLine) ? 1 : 0;
  // A single line of numbers is a table there too, and as bounded.
  if (shape.Rows + static_cast<std::size_t>(firstRow) >= 2) CheckPastedShape(shape);
  const auto rows = static_cast<int>(shape.Rows) + firstRow;
  const auto isCaption = [&](int c, int r) { return firstRow == 0 && r == 0 && (captionRow || c == 0); };
  // The curve pages are a concentration and its freezing point or other
  // unit: they keep their two columns, and what lies beyond is named.
  const bool twoCols = page >= fpFreeze;
  TFitGridData grid(grids_[page].EmptyValue());
  // The first cells that are no numbers are named, the others only counted.
  std::vector<std::string> refused;
  std::size_t refusedCount = 0;
  TCellsLeftOut leftOut;
  if (rows >= 2) {
    grid.SetSize(twoCols ? 2 : static_cast<int>(std::max<std::size_t>(shape.Cols, 2)), rows);
    int row = firstRow;
    ForEachTextLine(text, [&](std::string_view line) {
      int col = 0;
      ForEachTabField(line, [&](std::string_view field) {
        if (col >= grid.ColCount()) {
          // Captions beyond are no data, and the page keeps its own.
          if (!field.empty() && !isCaption(col, row)) leftOut.Add(col);
        } else if (const auto value = UserTextToFloat(field, DecimalSeparator())) {
          grid.SetValue(col, row, *value);
        } else if (!field.empty() && !isCaption(col, row)) {
          if (refused.size() < kListedNotNumbers)
            refused.push_back(WithCause(CellName(static_cast<std::size_t>(col), static_cast<std::size_t>(row)),
                                        "\"" + std::string(field) + "\""));
          ++refusedCount;
        }
        ++col;
      });
      ++row;
    });
  }
  if (!KeepValuesOutside(page, grid, leftOut.Line()))
    return {.Message = {}, .CellsRefused = false, .Taken = false};
  grids_[page] = std::move(grid);
  if (header_.PureFluid) ApplyMode();
  DataChanged(page);

  TPasteOutcome outcome;
  std::vector<std::string> notes;
  if (rows < 2 && !firstLine.empty())
    notes.push_back(TranslateTextWith(N_("A single line is no table and was not taken: %1"), QuotedLine(firstLine)));
  else if (captionRow && firstRow == 0 && !firstLine.empty())
    notes.push_back(TranslateTextWith(N_("Line 1 was taken as the captions, not as data: %1"), QuotedLine(firstLine)));
  if (refusedCount > 0) {
    notes.push_back(NotNumbersMessage(refused, refusedCount));
    outcome.CellsRefused = true;
  }
  for (const std::string& note : notes) outcome.Message += (outcome.Message.empty() ? "" : "\n") + note;
  return outcome;
}

// The table becomes the page's data; what the page holds outside it stays
// the page's, as a lowered count keeps it, once the user agrees to see it go.
bool TFitDocument::KeepValuesOutside(TFitPage page, TFitGridData& table, const std::string& cellsLeftOut) {
  const TFitGridData& old = grids_[page];
  const auto outside = [&](int col, int row) { return col >= table.ColCount() || row >= table.RowCount(); };
  std::vector<TFitGridData::TCutValue> kept, shown;
  // Kept values stay kept, each with its captions; the table replaces those
  // it measured again (a value at the same cell and captions) and brings its
  // own captions.
  for (const auto& value : old.CutValues()) {
    const bool remeasured = table.HasValue(value.Col, value.Row) &&
                            (value.IsCaption() || table.CaptionsAt(value.Col, value.Row, value.Value).SameCaptions(value));
    if (outside(value.Col, value.Row) || !(value.IsCaption() || remeasured)) kept.push_back(value);
  }
  for (int c = 0; c < old.ColCount(); ++c)
    for (int r = 0; r < old.RowCount(); ++r)
      if (const auto value = old.StoredValue(c, r); value && outside(c, r)) shown.push_back(old.CaptionsAt(c, r, *value));
  if (!shown.empty() || !cellsLeftOut.empty()) {
    // The captions' row and column are no data.
    const int rows = table.RowCount() - 1, cols = table.ColCount() - 1;
    std::string question =
        TranslateTextWith2(N_("The pasted table becomes the page's data: %1 and %2 of values."),
                           rows == 1 ? TranslateText("1 row") : TranslateTextWith(N_("%1 rows"), std::to_string(rows)),
                           cols == 1 ? TranslateText("1 column")
                                     : TranslateTextWith(N_("%1 columns"), std::to_string(cols)));
    if (!cellsLeftOut.empty()) question += "\n" + cellsLeftOut;
    if (!shown.empty()) {
      // The table with its captions, keeping what it leaves out: what larger
      // counts would bring back.
      TFitGridData where = table;
      where.KeepCutValues(shown);
      const TKeptValuesLine outside = CutValuesLine(PageCaption(page, header_.ConcUnit), where);
      question += "\n" + TranslateText("Values of the page lie outside it:") + "\n" + outside.Line + "\n" +
                  KeptValuesNote(outside.ShownAgain, outside.StayAside);
    }
    if (!prompts_.Confirm(question + "\n" + TranslateText("Paste all the same?"))) return false;
  }
  // The values shown until now before those kept earlier: the first of a
  // cell and its captions counts.
  shown.insert(shown.end(), kept.begin(), kept.end());
  table.KeepCutValues(shown);
  return true;
}

bool TFitDocument::IsEditableCell(TFitPage page, int col, int row) const {
  const bool pure = header_.PureFluid;
  if (page <= fpMu) return !(row == 0 && (col == 0 || (pure && col == 1)));
  if (page == fpFreeze) return row > 0 || (pure && col == 1);
  return row > 0;
}

TPasteOutcome TFitDocument::PasteBlock(TFitPage page, int col, int row, std::string_view text) {
  const TPastedShape shape = MeasurePastedTable(text);
  if (shape.Filled == 0)
    return {.Message = TranslateText("The clipboard holds no text to paste."), .CellsRefused = true, .Taken = false};
  CheckPastedShape(shape);
  // A pure fluid's grids and the curve pages keep their columns, a pure
  // fluid's freezing point its single row.
  const bool twoCols = header_.PureFluid || page >= fpFreeze;
  const bool oneRow = header_.PureFluid && page == fpFreeze;
  TFitGridData grid = grids_[page];
  const auto reach = [](int from, std::size_t count) {
    return static_cast<int>(std::min<long long>(from + static_cast<long long>(count), MaxGridLines));
  };
  const int oldCols = grid.ColCount(), oldRows = grid.RowCount();
  grid.Resize(twoCols ? grid.ColCount() : std::max(grid.ColCount(), reach(col, shape.Cols)),
              oneRow ? grid.RowCount() : std::max(grid.RowCount(), reach(row, shape.Rows)));
  std::vector<std::string> refused, outside;
  std::size_t refusedCount = 0, outsideCount = 0;
  const auto name = [](std::vector<std::string>& list, std::size_t& count, int c, int r, std::string_view field) {
    if (list.size() < kListedNotNumbers)
      list.push_back(
          WithCause(CellName(static_cast<std::size_t>(c), static_cast<std::size_t>(r)), "\"" + std::string(field) + "\""));
    ++count;
  };
  bool took = false;
  int r = row;
  ForEachTextLine(text, [&](std::string_view line) {
    int c = col;
    ForEachTabField(line, [&](std::string_view field) {
      if (c >= grid.ColCount() || r >= grid.RowCount() || !IsEditableCell(page, c, r)) {
        if (!field.empty()) name(outside, outsideCount, c, r, field);
      } else if (const auto value = UserTextToFloat(field, DecimalSeparator())) {
        grid.SetValue(c, r, *value);
        took = true;
      } else if (field.empty()) {
        grid.ClearValue(c, r);
        took = true;
      } else {
        // A stray word in a copied block never costs a measured value.
        name(refused, refusedCount, c, r, field);
      }
      ++c;
    });
    ++r;
  });
  // Kept values come back into the cells grown over that the block left
  // empty, beside the captions it may have brought.
  const auto aside = took ? grid.ReturnKeptValues(oldCols, oldRows) : std::vector<TFitGridData::TCutValue>{};
  TPasteOutcome outcome;
  // A block that took no cell, or gave every cell what it held, leaves the
  // page as it was: not grown, and its fit still current.
  outcome.Taken = took && !(grid == grids_[page]);
  if (outcome.Taken) {
    grids_[page] = std::move(grid);
    DataChanged(page);
  }
  outcome.Message = NotNumbersMessage(refused, refusedCount,
                                     N_("These pasted cells are not numbers and were not taken; each cell keeps "
                                        "what it held:"));
  outcome.CellsRefused = refusedCount > 0 || outsideCount > 0;
  if (outsideCount > 0) {
    std::string note = TranslateText("These pasted cells fall outside the cells this page takes and were not taken:");
    for (const std::string& cell : outside) note += "\n" + cell;
    if (outsideCount > outside.size())
      note += "\n" + TranslateTextWith(N_("and %1 more"), std::to_string(outsideCount - outside.size()));
    outcome.Message += (outcome.Message.empty() ? "" : "\n") + note;
  }
  if (const std::string note = KeptAsideMessage(PageCaption(page, header_.ConcUnit), grids_[page], aside); !note.empty())
    outcome.Message += (outcome.Message.empty() ? "" : "\n") + note;
  return outcome;
}

// ---------------------------------------------------------------------------

namespace {

// A fit that could not be made says why and what to change, beside the grid
// where the user looks, not only in the report.
std::vector<std::string> FailureLines(const std::string& reason, const std::string& advice,
                                      const std::string& prefix) {
  std::vector<std::string> lines{prefix + TranslateText("Failure")};
  if (!reason.empty()) lines.push_back(prefix + reason + ".");
  if (!advice.empty()) lines.push_back(prefix + advice);
  return lines;
}

// A measured value as a fit reads it, with the captions of its row and
// column.
struct TGridPoint {
  double RowCaption;
  std::optional<double> ColCaption;
  double Value;
};

// How every fit reads a grid, and what it leaves out. A measured value is a
// cell of column 1 above the grid's empty value where two columns are read
// (a property grid of one concentration or of a pure fluid, and the curve
// pages), else any cell above 0 (the fits take no property of 0). It is a
// point beside the caption of its row and, where more columns are read, of
// its column; without either it is left out, and its row or column is named
// with the number of values it leaves out there.
struct TGridReading {
  std::vector<TGridPoint> Points;
  std::vector<int> RowsWithoutCaption;  // counted from 0, ascending
  std::vector<int> ColsWithoutCaption;
  std::size_t LeftOutOfRows = 0;  // values in RowsWithoutCaption
  std::size_t LeftOutOfCols = 0;
};

TGridReading ReadGrid(const TFitGridData& grid, bool twoColumns) {
  TGridReading reading;
  if (twoColumns) {
    for (int r = 1; r < grid.RowCount(); ++r) {
      if (!(grid.Value(1, r) > grid.EmptyValue())) continue;
      if (grid.HasValue(0, r))
        reading.Points.push_back({grid.Value(0, r), grid.StoredValue(1, 0), grid.Value(1, r)});
      else
        reading.RowsWithoutCaption.push_back(r);
    }
    reading.LeftOutOfRows = reading.RowsWithoutCaption.size();
    return reading;
  }
  std::vector<bool> rowLeftOut(static_cast<std::size_t>(grid.RowCount()), false);
  for (int c = 1; c < grid.ColCount(); ++c) {
    const bool colCaption = grid.HasValue(c, 0);
    for (int r = 1; r < grid.RowCount(); ++r) {
      if (!(grid.Value(c, r) > 0)) continue;
      const bool rowCaption = grid.HasValue(0, r);
      if (rowCaption && colCaption) reading.Points.push_back({grid.Value(0, r), grid.Value(c, 0), grid.Value(c, r)});
      if (!rowCaption) {
        rowLeftOut[static_cast<std::size_t>(r)] = true;
        ++reading.LeftOutOfRows;
      }
      if (!colCaption) {
        if (reading.ColsWithoutCaption.empty() || reading.ColsWithoutCaption.back() != c)
          reading.ColsWithoutCaption.push_back(c);
        ++reading.LeftOutOfCols;
      }
    }
  }
  for (int r = 1; r < grid.RowCount(); ++r)
    if (rowLeftOut[static_cast<std::size_t>(r)]) reading.RowsWithoutCaption.push_back(r);
  return reading;
}

// Rows or columns as the grid shows them, counted from 1: "3, 5, 8", the
// first kListedNotNumbers of them.
std::string LineList(const std::vector<int>& lines) {
  std::string list;
  for (std::size_t i = 0; i < std::min(lines.size(), kListedNotNumbers); ++i)
    list += (list.empty() ? "" : ", ") + std::to_string(lines[i] + 1);
  if (lines.size() > kListedNotNumbers)
    list += ", " + TranslateTextWith(N_("and %1 more"), std::to_string(lines.size() - kListedNotNumbers));
  return list;
}

}  // namespace

// The curve pages read their first two columns; a property page reads two
// where it has two (one concentration, or a pure fluid).
bool TFitDocument::ReadsTwoColumns(TFitPage page) const {
  return page >= fpFreeze || grids_[page].ColCount() == 2;
}

void TFitDocument::RecordFit(TFitIndex k) {
  linesCurrent_[k] = true;
  summaries_[k].clear();
  reports_[k].clear();
  const TVlkPolyFit& fit = builder_->Fit(k);
  if (fit.Succeeded())
    fit.WriteSummary(summaries_[k], " ");
  else
    summaries_[k] = FailureLines(builder_->Error(k), builder_->Advice(k), " ");
  if (fit.GetNumPoints() > 0) {
    if (fit.HasIndepRange(1)) {
      const bool concentration = k == fiTf || k == fiMass || k == fiVol;
      plotRanges_[k] = (concentration ? ConcentrationPlotRange : TemperaturePlotRange)(fit.GetIndepMin(1),
                                                                                       fit.GetIndepMax(1));
    }
    fit.WriteReport(reports_[k], "  ", true, true);
  } else if (!fit.Succeeded()) {
    // A fault cleared the fit, or the grid held no data point: the reason is all there is to report.
    reports_[k] = FailureLines(builder_->Error(k), builder_->Advice(k), "  ");
  }
  for (auto* lines : {&reports_[k], &summaries_[k]})
    for (std::string& line : *lines) ShowDecimalSeparator(line);
}

std::string TFitDocument::RunPropertyFit(TFitPage page) {
  MarkModified();
  const TFitGridData& grid = grids_[page];
  if (grid.RowCount() < 3) {
    RefuseFitsOf(page, NotEnoughDataMessage(PropertyNames[page]));
    return NotEnoughDataMessage(PropertyNames[page]);
  }
  fitCurrent_[page] = true;
  const double scale = ScaleFactor(page);
  std::vector<TPropertyPoint> points;
  // One concentration needs no caption of its column; a pure fluid has none.
  for (const TGridPoint& point : ReadGrid(grid, ReadsTwoColumns(page)).Points)
    points.push_back({point.RowCaption, header_.PureFluid ? 0 : point.ColCaption.value_or(0), scale * point.Value});
  builder_->Header = header_;
  const auto k = static_cast<TFitIndex>(page);
  builder_->FitProperty(k, frames_[page].Degrees(), points);
  RecordFit(k);
  return {};
}

std::string TFitDocument::LeftOutValuesNote(TFitPage page) const {
  // A pure fluid's curve pages are read for no point.
  if (page >= fpFreeze && header_.PureFluid) return {};
  const TGridReading reading = ReadGrid(grids_[page], ReadsTwoColumns(page));
  const std::string caption = PageCaption(page, header_.ConcUnit);
  std::string note;
  // Singular where a single value is left out, whatever the grid's width.
  if (const auto& rows = reading.RowsWithoutCaption; !rows.empty()) {
    const bool oneValue = reading.LeftOutOfRows == 1;
    const char* text = nullptr;
    if (page == fpFreeze)
      text = oneValue ? N_("%1: the freezing point of row %2 has no concentration and is left out of the fits")
                      : N_("%1: the freezing points of rows %2 have no concentration and are left out of the fits");
    else if (page == fpConversion)
      text = oneValue ? N_("%1: the value of row %2 has no concentration in %3 and is left out of the fits")
                      : N_("%1: the values of rows %2 have no concentration in %3 and are left out of the fits");
    else if (oneValue)
      text = N_("%1: the value of row %2 has no temperature and is left out of the fit");
    else if (rows.size() == 1)
      text = N_("%1: the values of row %2 have no temperature and are left out of the fit");
    else
      text = N_("%1: the values of rows %2 have no temperature and are left out of the fit");
    // The conversion page's first column holds the document's unit.
    const std::string unit = TranslateText(header_.ConcUnit == cuVolume ? "Vol%" : "Mass%");
    note = TranslateWith(text, {caption, LineList(rows), unit});
  }
  if (const auto& cols = reading.ColsWithoutCaption; !cols.empty())
    note += (note.empty() ? "" : "\n") +
            TranslateTextWith2(
                reading.LeftOutOfCols == 1
                    ? N_("%1: the value of column %2 has no concentration and is left out of the fit")
                : cols.size() == 1
                    ? N_("%1: the values of column %2 have no concentration and are left out of the fit")
                    : N_("%1: the values of columns %2 have no concentration and are left out of the fit"),
                caption, LineList(cols));
  return note;
}

std::string TFitDocument::FitProperty(TFitPage page) {
  if (page > fpMu) throw std::invalid_argument("Not a property page");
  return RunPropertyFit(page);
}

std::string TFitDocument::FitFreezingCurve() {
  MarkModified();
  const TFitGridData& grid = grids_[fpFreeze];
  if (!header_.PureFluid && grid.RowCount() < 3) {
    RefuseFitsOf(fpFreeze, NotEnoughDataMessage("TFreeze"));
    return NotEnoughDataMessage("TFreeze");
  }
  fitCurrent_[fpFreeze] = true;
  std::vector<TCurvePoint> points;
  if (!header_.PureFluid)
    for (const TGridPoint& point : ReadGrid(grid, ReadsTwoColumns(fpFreeze)).Points)
      points.push_back({point.RowCaption, point.Value});
  builder_->Header = header_;
  builder_->FitFreezingCurve(GroupDegree(TOneIndepGroup::TfOfX), GroupDegree(TOneIndepGroup::XOfTf), points);
  RecordFit(fiTf);
  RecordFit(fiX);
  return {};
}

std::string TFitDocument::FitConversion() {
  MarkModified();
  const TFitGridData& grid = grids_[fpConversion];
  if (grid.RowCount() <= 2) {
    RefuseFitsOf(fpConversion, NotEnoughDataMessage("Mass to Vol"));
    return ConversionNotPossibleMessage();
  }
  fitCurrent_[fpConversion] = true;
  // Column 0 holds the document's unit, column 1 the other one.
  const bool volumeFirst = header_.ConcUnit == cuVolume;
  std::vector<TCurvePoint> massVol;
  for (const TGridPoint& point : ReadGrid(grid, ReadsTwoColumns(fpConversion)).Points)
    massVol.push_back(volumeFirst ? TCurvePoint{point.Value, point.RowCaption} : TCurvePoint{point.RowCaption, point.Value});
  builder_->FitConversion(GroupDegree(TOneIndepGroup::VolOfMass), GroupDegree(TOneIndepGroup::MassOfVol), massVol);
  RecordFit(fiMass);
  RecordFit(fiVol);
  return {};
}

std::vector<std::string> TFitDocument::FitAll() {
  std::vector<std::string> messages;
  const auto keep = [&](std::string message) {
    if (!message.empty()) messages.push_back(std::move(message));
  };
  // What a fit that ran left out is named after it.
  const auto fit = [&](TFitPage page, std::string message) {
    if (message.empty()) message = LeftOutValuesNote(page);
    keep(std::move(message));
  };
  for (int k = fpRho; k <= fpMu; ++k) fit(static_cast<TFitPage>(k), FitProperty(static_cast<TFitPage>(k)));
  fit(fpFreeze, FitFreezingCurve());
  if (!header_.PureFluid) fit(fpConversion, FitConversion());
  return messages;
}

TFitPlotRequest TFitDocument::PlotRequest(TFitIndex k) const {
  TFitPlotRequest request;
  const TVlkPolyFit& fit = builder_->Fit(k);
  if (fit.GetNumPoints() <= 2) {
    request.Error = TranslateText("Fit data before trying to plot");
    return request;
  }
  // A fit of data the grid no longer shows (a count lowered, a cell typed,
  // other degrees) is not drawn as if it were the grid's.
  if (!fitCurrent_[PageOfFit(k)]) {
    request.Error = TranslateTextWith(N_("The data or degrees of the page \"%1\" changed since its fit. Fit it again "
                                         "to plot the fit of the data shown."),
                                      PageCaption(PageOfFit(k), header_.ConcUnit));
    return request;
  }
  request.Fit = k;
  request.TradeName = header_.TradeName;
  request.Reference = header_.Reference;
  const bool pure = header_.PureFluid;
  const TPlotRange& range = plotRanges_[k];
  request.XFrom = range.From;
  request.XTo = range.To;
  const std::string massConc = TranslateText("Concentration [Mass %]");
  const std::string volConc = TranslateText("Concentration [Vol %]");
  const std::string docConc = header_.ConcUnit == cuVolume ? volConc : massConc;
  const std::string freezing = TranslateText("Freezing point temperature [°C]");
  switch (k) {
    case fiRho:
    case fiCp:
    case fiCond:
    case fiMu: {
      // The values are in the fit's units whatever the page shows.
      static constexpr std::array<const char*, 4> titles{N_("Density [kg/m^3]"), N_("Specific heat [J/kg-K]"),
                                                         N_("Conductivity [W/m-K]"), N_("Dynamic viscosity [mPa*s]")};
      request.XTitle = TranslateText("Temperature [°C]");
      request.YTitle = TranslateText(titles[k]);
      if (!pure) {
        request.FreezeFit = fiTf;
        request.XFrom = request.XTo = -400;
        request.Reference += TranslateText(". Concentration in ") +
                             (header_.ConcUnit == cuVolume ? TranslateText("vol %") : TranslateText("mass %"));
      }
      break;
    }
    case fiTf:
      request.XTitle = docConc;
      request.YTitle = freezing;
      break;
    case fiX:
      request.XTitle = freezing;
      request.YTitle = docConc;
      break;
    case fiMass:
      request.XTitle = massConc;
      request.YTitle = volConc;
      break;
    case fiVol:
      request.XTitle = volConc;
      request.YTitle = massConc;
      break;
  }
  return request;
}

// ---------------------------------------------------------------------------

std::string TFitDocument::FitFluidPath() const { return FitFluidPathFor(fileName_); }

std::string TFitDocument::FitFluidPathFor(const std::string& documentPath) const {
  return AddTrailingBackslash(folders_.FitFluids) + FitFluidNameFor(documentPath);
}

std::string TFitDocument::FitFluidNameFor(const std::string& documentPath) {
  return Utf8FromPath(PathFromUtf8(documentPath).stem()) + ".quelvorfit";
}

void TFitDocument::Reset() {
  for (TFitGridData& grid : grids_) grid.Reset();
  header_.FluidName.clear();
  header_.CASNr.clear();
  header_.TradeName.clear();
  header_.Reference.clear();
  builder_ = std::make_unique<TFitFluidBuilder>(header_);
  for (auto& lines : summaries_) lines.clear();
  for (auto& lines : reports_) lines.clear();
  plotRanges_.fill({});
  fitCurrent_.fill(false);
  acceptedTradeName_.clear();
  acceptedCut_.clear();
  emptyTypeAccepted_ = false;
  fileName_ = UnsavedDocumentName;
  documentId_ = NewDocumentId();
  formerId_.clear();
  formerPlaceKnown_ = true;
  documentKnown_.reset();
  fluidKnown_.reset();
  documentPlace_ = {};
  ApplyMode();
  modified_ = false;
}

std::string TFitDocument::DisplayName() const {
  return Named() ? fileName_ : TranslateText(UnsavedDocumentName);
}

bool TFitDocument::AskToSaveChanges() {
  if (!modified_) return true;
  switch (prompts_.AskSaveChanges(DisplayName())) {
    case TSaveAnswer::Yes:
      return Save();
    case TSaveAnswer::No:
      return true;
    case TSaveAnswer::Cancel:
      break;
  }
  return false;
}

bool TFitDocument::New() {
  if (!AskToSaveChanges()) return false;
  Reset();
  Release();
  return true;
}

void TFitDocument::Release() {
  documentPlace_ = {};
  openMark_.Release();
}

void TFitDocument::Close() {
  Release();
  fluidFolder_.Release();
}

bool TFitDocument::CanClose() { return AskToSaveChanges(); }

bool TFitDocument::Open() {
  if (!AskToSaveChanges()) return false;
  const std::string path = prompts_.AskOpenFileName(folders_.FluidData);
  return !path.empty() && LoadPath(path);
}

bool TFitDocument::OpenFile(const std::string& path) { return AskToSaveChanges() && LoadPath(path); }

bool TFitDocument::Save() {
  if (!Named()) return SaveAs();
  TFileChange change;
  try {
    change = documentPlace_.Aim(fileName_);
    // What stands at the name that no save replaces is said at once.
    documentPlace_.RefuseWhatNoSaveCarriesOut(fileName_);
  } catch (const EvlkFileError& e) {
    prompts_.ShowError(e.what());
    return false;
  }
  if (!change.movedTo.empty()) {
    // Renamed or moved by the user since: no second copy at the old name unasked.
    const std::string question = documentPlace_.Question(fileName_);
    const TMovedAnswer answer = change.nameLost
                                    ? (prompts_.Confirm(question) ? TMovedAnswer::KeepWhereItIs : TMovedAnswer::Cancel)
                                    : prompts_.AskMovedDocument(question);
    if (answer == TMovedAnswer::Cancel) return false;
    if (answer == TMovedAnswer::KeepWhereItIs) {
      std::string now = documentPlace_.AimWhereItIs();
      if (now.empty()) return false;
      fileName_ = std::move(now);
      change = TFileChange();
    }
  }
  return WriteFiles(fileName_, documentPlace_, &change);
}

bool TFitDocument::SaveAs() {
  const std::string proposed =
      header_.TradeName.empty() ? TranslateText(UnsavedDocumentName)
                                : FileNameFromTitle(header_.TradeName) + std::string(DocumentExtension);
  TChosenFileName chosen = prompts_.AskSaveFileName(folders_.FluidData, proposed);
  std::string path = std::move(chosen.Path);
  if (path.empty()) return false;
  if (!PathFromUtf8(path).has_extension()) path += DocumentExtension;
  // The place of a name given without the dialog is taken now.
  if (!chosen.Place.AimedAt(path)) {
    std::string question;
    try {
      question = chosen.Place.Choose(path);
    } catch (const EvlkFileError& refusal) {
      prompts_.ShowError(refusal.what());
      return false;
    }
    if (!question.empty() && !prompts_.Confirm(question)) return false;
  }
  return WriteFiles(path, chosen.Place, nullptr);
}

namespace {

// Captions of the fits as the report pages show them.
constexpr std::array<const char*, NumFitFluidFits> FitCaptions{
    N_("Density"),           N_("Specific heat"), N_("Conductivity"),  N_("Dynamic viscosity"),
    N_("Freezing point [°C]"), N_("Freezing conc [%]"), N_("Mass% to Vol%"), N_("Vol% to Mass%")};

std::string FitList(const std::vector<TFitIndex>& fits) {
  std::string list;
  for (const TFitIndex k : fits) list += (list.empty() ? "" : ", ") + TranslateText(FitCaptions[k]);
  return list;
}


}  // namespace

// A count lowered (one arrow press too many) hides measured values: they are
// kept, but the fits and the fluid file leave them out, so the save says so.
bool TFitDocument::MayLeaveCutValuesOut() {
  std::string lines;
  std::size_t shownAgain = 0, stayAside = 0;
  for (int k = 0; k < NumFitPages; ++k) {
    const TKeptValuesLine kept = CutValuesLine(PageCaption(static_cast<TFitPage>(k), header_.ConcUnit), grids_[k]);
    if (!kept.Line.empty()) lines += "\n" + kept.Line;
    shownAgain += kept.ShownAgain;
    stayAside += kept.StayAside;
  }
  if (lines.empty() || lines == acceptedCut_) return true;
  if (!prompts_.Confirm(TranslateText("Measured values are kept aside in these grids:") + lines + "\n" +
                        KeptValuesNote(shownAgain, stayAside) + "\n" + TranslateText("Save all the same?")))
    return false;
  acceptedCut_ = lines;
  return true;
}

TFitDocument::TFluidFileChoice TFitDocument::AskFluidFileChoice(const std::string& question) {
  switch (prompts_.AskReplaceFluidFile(
      question + "\n" + TranslateText("Replace it, or save the document alone and leave the fluid file as it is?"))) {
    case TSaveAnswer::Yes:
      return TFluidFileChoice::Write;
    case TSaveAnswer::No:
      return TFluidFileChoice::DocumentOnly;
    case TSaveAnswer::Cancel:
      break;
  }
  return TFluidFileChoice::Refuse;
}

bool TFitDocument::OfEarlierBuild(const TExistingFitFile& fluidFile) const {
  return !fluidFile.DocumentId.empty() && fluidFile.DocumentId == formerId_ && !formerPlaceKnown_;
}

TFitDocument::TFluidFileChoice TFitDocument::MayReplaceFluidFile(const std::string& fluidPath,
                                                                 const std::string& documentPath,
                                                                 const std::string& documentId,
                                                                 bool otherSaveAccepted, TDocumentPlace& fluidPlace) {
  // The fluid file's place in the folder held for fluid files; a folder not
  // there yet is made when the fluid file is written.
  const THeldFolder* folder = fluidFolder_.Find();
  if (folder == nullptr) return TFluidFileChoice::Write;
  try {
    fluidPlace.ChooseIn(*folder, FitFluidNameFor(documentPath), fluidPath);
  } catch (const EvlkFileError& refusal) {
    // Nothing a Replace could carry out: said at once.
    prompts_.ShowError(std::string(refusal.what()) + "\n" + TranslateText("Save the document under another name."));
    return TFluidFileChoice::Refuse;
  }
  const TFileSpot& spot = *fluidPlace.AimOf(fluidPath);
  const TExistingFitFile existing = InspectFitFileIn(spot.folder, Utf8FromPath(spot.name), fluidPath);
  if (!existing.Exists) return TFluidFileChoice::Write;
  // Named with where a link leads: that file is the one a save replaces.
  const std::string shown = NameWithLinkTarget(fluidPath);
  if (WrittenByDocument(existing, documentId, documentPath)) {
    // This document's own file, as this window left it, or replaced by a
    // save of the same document in another window.
    if (otherSaveAccepted) return TFluidFileChoice::Write;
    const TFileOnDisk now = CompareOnDiskIn(spot.folder, Utf8FromPath(spot.name), fluidPath, fluidKnown_);
    if (now.Same) return TFluidFileChoice::Write;
    return AskFluidFileChoice(
        TranslateTextWith(N_("The fluid file %1 was changed since this window opened or saved the document, by another "
                             "window or program."),
                          shown) +
        (now.What.empty() ? std::string() : "\n" + now.What));
  }
  if (!existing.FluidFile)
    return AskFluidFileChoice(TranslateTextWith(N_("The file %1 is no fluid file QuelvorFit can read."), shown));
  const std::string fluid =
      existing.TradeName.empty() ? Utf8FromPath(PathFromUtf8(fluidPath).stem()) : existing.TradeName;
  if (existing.Shipped) {
    prompts_.ShowError(TranslateTextWith2("The fluid file %1 holds \"%2\", one of the program's own fluids, and is not "
                                          "replaced.",
                                          shown, fluid) +
                       "\n" + TranslateText("Save the document under another name."));
    return TFluidFileChoice::Refuse;
  }
  if (OfEarlierBuild(existing))
    return AskFluidFileChoice(
        TranslateTextWith2(N_("The fluid file %1 holds \"%2\", written for this document's identifier by an earlier "
                              "version of QuelvorFit, which kept no note of where the document was saved."),
                           shown, fluid) +
        "\n" +
        TranslateText("It is this document's own fluid file, unless this document is a copy of another one or was "
                      "moved here from elsewhere."));
  // Files of older builds name their document by path.
  std::string writer;
  if (!existing.DocumentPath.empty() && existing.DocumentId.empty())
    writer = existing.DocumentPath;
  else if (existing.DocumentId.empty())
    writer = TranslateText("another document or program");
  else if (existing.DocumentId == documentId_)  // saved under another file now
    writer = TranslateTextWith("%1, the file this document was saved as until now", fileName_);
  else if (existing.DocumentId == formerId_)
    writer = TranslateText("the document this one is a copy of, or this one before it was moved");
  else
    writer = TranslateText("another document");
  return AskFluidFileChoice(
      TranslateTextWith2("The fluid file %1 holds \"%2\", which this document did not write.", shown, fluid) +
      "\n" + TranslateTextWith("It was written by %1.", writer));
}

// Whose window has the document open: another user's is named.
std::string TFitDocument::OpenElsewhereText(const std::string& path, const TDocumentOpenMark& mark) {
  if (!mark.OtherUser().empty())
    return TranslateTextWith(N_("The document %1 is open in QuelvorFit of the user %2."), path, mark.OtherUser());
  return TranslateTextWith(N_("The document %1 is open in another QuelvorFit window."), path);
}

// The question about a name that now leads elsewhere, naming also what is
// there when it is no document (a pipe or a device is never read).
namespace {

std::string PlaceQuestion(const std::string& path, const TDocumentPlace& place) {
  std::string question = place.Question(path);
  const TFileSpot* spot = place.AimOf(path);
  const std::string what = (spot != nullptr ? CompareOnDiskIn(spot->folder, Utf8FromPath(spot->name), path, std::nullopt)
                                            : CompareOnDisk(path, std::nullopt))
                               .What;
  if (const auto lastLine = question.rfind('\n'); !what.empty() && lastLine != std::string::npos)
    question.insert(lastLine, "\n" + what);
  return question;
}

}  // namespace

// A save over a document that changed on disk since this window read or
// wrote it (another window with the same document, another program) asks
// first; so does a save over one another window has open.
bool TFitDocument::MayReplaceDocument(const std::string& path, TDocumentPlace& place, const TFileChange* aimed,
                                      bool& otherSaveAccepted) {
  otherSaveAccepted = false;
  const bool sameDocument = Named() && SamePath(fileName_, path);
  if (sameDocument && &place == &documentPlace_) {
    // A path no save follows is refused before any question; a name that
    // now leads to another place or owner is asked about naming it, not
    // taken for a change on disk. A rename or move was asked about already.
    TFileChange change;
    try {
      change = aimed != nullptr ? *aimed : place.Aim(path);
      // What stands there that no save replaces is said at once, not asked about.
      place.RefuseWhatNoSaveCarriesOut(path);
    } catch (const EvlkFileError& e) {
      prompts_.ShowError(e.what());
      return false;
    }
    if (change.OfPlace() && change.movedTo.empty()) return prompts_.Confirm(PlaceQuestion(path, place));
  }
  // Compared where the save writes.
  const std::optional<TKnownFile>& known = sameDocument ? documentKnown_ : std::nullopt;
  const TFileSpot* spot = place.AimOf(path);
  const TFileOnDisk now = spot != nullptr ? CompareOnDiskIn(spot->folder, Utf8FromPath(spot->name), path, known)
                                          : CompareOnDisk(path, known);
  if (!now.Exists) return true;  // not there (any more): nothing to lose
  std::string question;
  if (sameDocument) {
    if (now.Same) return true;
    question = TranslateTextWith(N_("The document %1 was changed on disk since this window opened or saved it, by "
                                    "another window or program."),
                                 path);
    if (!now.What.empty()) question += "\n" + now.What;
  } else if (marksOpenDocument_ && !openMark_.Holds(path)) {
    TDocumentOpenMark probe;
    if (probe.Take(path) != TOpenMarkState::HeldElsewhere) return true;
    question = OpenElsewhereText(path, probe);
  } else {
    return true;
  }
  if (!prompts_.Confirm(question + "\n" + TranslateText("Replace it with what this window shows?") + "\n" +
                        TranslateText("No leaves it as it is; Save Fluid As saves this window's data under another "
                                      "name.")))
    return false;
  otherSaveAccepted = true;
  return true;
}

bool TFitDocument::MayLeaveFluidTypeEmpty() {
  if (!IsBlank(header_.FluidName) || emptyTypeAccepted_) return true;
  if (!prompts_.Confirm(TranslateText("The fluid type is empty: Quelvor lists this fluid under no type.") + "\n" +
                        TranslateText("Save without a fluid type?")))
    return false;
  emptyTypeAccepted_ = true;
  return true;
}

std::vector<TFluidFolderRead> TFitDocument::FluidFoldersToRead() {
  std::vector<TFluidFolderRead> folders;
  if (const THeldFolder* held = fluidFolder_.Find(); held != nullptr)
    folders.push_back({held->Duplicate(), fluidFolder_.Path()});
  if (!folders_.ProgramFluids.empty() && !SamePath(folders_.ProgramFluids, folders_.FitFluids)) {
    TFitFluidFolder program(folders_.ProgramFluids);
    if (const THeldFolder* held = program.Find(); held != nullptr)
      folders.push_back({held->Duplicate(), folders_.ProgramFluids});
  }
  return folders;
}

bool TFitDocument::MayUseTradeName(const std::string& fluidPath) {
  const std::string& name = header_.TradeName;
  if (name.empty() || (!acceptedTradeName_.empty() && SameText(acceptedTradeName_, name))) return true;
  const auto owner = FindTradeNameOwner(name, FluidFoldersToRead(), builtInTradeNames_, fluidPath);
  if (!owner) return true;
  const std::string clash =
      owner->File.empty()
          ? TranslateTextWith("The trade name \"%1\" is already the name of a fluid built into Quelvor.",
                              owner->TradeName)
          : TranslateTextWith2("The trade name \"%1\" is already the name of the fluid in %2.", owner->TradeName,
                               owner->File);
  if (!prompts_.Confirm(clash + "\n" + TranslateText("Quelvor shows only one fluid of a name.") + "\n" +
                        TranslateText("Save under this trade name all the same?")))
    return false;
  acceptedTradeName_ = name;
  return true;
}

// A page whose data changed since its fit (a paste, an edit, other degrees)
// is fitted again, so the fluid file never carries a fit of earlier data.
TFitDocument::TFitsOnSaving TFitDocument::FitWhatIsNotCurrent() {
  TFitsOnSaving fitted;
  // Messages such as "Not enough data" are left out: the report names what
  // could not be fitted. What a fit that ran left out is named.
  const auto fitOnce = [&](TFitPage page, const auto& fit, std::initializer_list<TFitIndex> fits) {
    if (fitCurrent_[page]) return;
    const bool hadFit = std::any_of(fits.begin(), fits.end(),
                                    [&](TFitIndex k) { return HasUsableResult(builder_->Fit(k)); });
    if (!fit().empty()) {
      if (hadFit) ClearFitsOf(page);
    } else if (std::string note = LeftOutValuesNote(page); !note.empty()) {
      fitted.LeftOut.push_back(std::move(note));
    }
    for (const TFitIndex k : fits)
      if (HasUsableResult(builder_->Fit(k))) fitted.Fitted.push_back(k);
  };
  for (int k = fpRho; k <= fpMu; ++k) {
    const auto page = static_cast<TFitPage>(k);
    fitOnce(page, [&] { return RunPropertyFit(page); }, {static_cast<TFitIndex>(k)});
  }
  if (!header_.PureFluid) {
    fitOnce(fpFreeze, [&] { return FitFreezingCurve(); }, {fiTf, fiX});
    fitOnce(fpConversion, [&] { return FitConversion(); }, {fiMass, fiVol});
  }
  return fitted;
}

// Too little data for a fit: the fit of the data there was before is dropped.
void TFitDocument::ClearFitsOf(TFitPage page) {
  switch (page) {
    case fpFreeze:
      builder_->FitFreezingCurve(GroupDegree(TOneIndepGroup::TfOfX), GroupDegree(TOneIndepGroup::XOfTf), {});
      RecordFit(fiTf);
      RecordFit(fiX);
      break;
    case fpConversion:
      builder_->FitConversion(GroupDegree(TOneIndepGroup::VolOfMass), GroupDegree(TOneIndepGroup::MassOfVol), {});
      RecordFit(fiMass);
      RecordFit(fiVol);
      break;
    default:
      builder_->FitProperty(static_cast<TFitIndex>(page), frames_[page].Degrees(), {});
      RecordFit(static_cast<TFitIndex>(page));
  }
}

void TFitDocument::RefuseFitsOf(TFitPage page, const std::string& reason) {
  ClearFitsOf(page);
  const auto refuse = [&](TFitIndex k) {
    summaries_[k] = FailureLines(reason, {}, " ");
    reports_[k] = FailureLines(reason, {}, "  ");
  };
  switch (page) {
    case fpFreeze:
      refuse(fiTf);
      refuse(fiX);
      break;
    case fpConversion:
      refuse(fiMass);
      refuse(fiVol);
      break;
    default: refuse(static_cast<TFitIndex>(page));
  }
}

void TFitDocument::ReportFluidFile(const std::string& fluidPath, const TFitsOnSaving& fittedOnSaving) {
  std::vector<TFitIndex> withoutFit;
  const int last = header_.PureFluid ? fiMu : fiVol;
  for (int k = fiRho; k <= last; ++k)
    if (!HasUsableResult(builder_->Fit(static_cast<TFitIndex>(k)))) withoutFit.push_back(static_cast<TFitIndex>(k));
  const bool unlisted = IsBlank(header_.TradeName);
  if (fittedOnSaving.Fitted.empty() && fittedOnSaving.LeftOut.empty() && withoutFit.empty() && !unlisted) return;
  std::string text = TranslateTextWith("The fluid file %1 was written.", fluidPath);
  if (unlisted)
    text += "\n" + TranslateText("It has no trade name, so Quelvor does not list it: give the fluid a trade name and "
                                  "save again.");
  if (!fittedOnSaving.Fitted.empty())
    text += "\n" + TranslateText("Fitted from the document's data on saving:") + " " + FitList(fittedOnSaving.Fitted);
  for (const std::string& note : fittedOnSaving.LeftOut) text += "\n" + note;
  if (!withoutFit.empty())
    text += "\n" + TranslateText("Written without a fit, not available in Quelvor:") + " " + FitList(withoutFit);
  prompts_.ShowInformation(text);
}

bool TFitDocument::WriteFiles(const std::string& path, TDocumentPlace& place, const TFileChange* aimed) {
  const std::string fluidPath = FitFluidPathFor(path);
  // A save under another file makes another document: the fluid file of the
  // one it came from is not its own.
  const std::string id = Named() && !SamePath(fileName_, path) ? NewDocumentId() : documentId_;
  bool otherSaveAccepted = false;
  if (!MayReplaceDocument(path, place, aimed, otherSaveAccepted) || !MayLeaveCutValuesOut() ||
      !MayLeaveFluidTypeEmpty())
    return false;
  TDocumentPlace fluidPlace;
  const TFluidFileChoice choice = MayReplaceFluidFile(fluidPath, path, id, otherSaveAccepted, fluidPlace);
  if (choice == TFluidFileChoice::Refuse) return false;
  const bool writeFluid = choice == TFluidFileChoice::Write;
  // The fluid file where its place was taken: none when nothing is there yet.
  const TFileSpot* fluidSpot = fluidPlace.AimOf(fluidPath);
  // Leaving an earlier build's fluid file as it is settles nothing: the
  // document keeps that build's identifier without a place, so every later
  // save, here or after reopening, asks the same question again.
  const bool ownerOpen = !writeFluid && fluidSpot != nullptr &&
                         OfEarlierBuild(InspectFitFileIn(fluidSpot->folder, Utf8FromPath(fluidSpot->name), fluidPath));
  if (writeFluid && !MayUseTradeName(fluidPath)) return false;
  const TFitsOnSaving fittedOnSaving = writeFluid ? FitWhatIsNotCurrent() : TFitsOnSaving{};
  std::optional<TKnownFile> written;
  try {
    // Sections of the stored document that this program does not write stay
    // (read where the save writes); a file that is no readable document is
    // replaced.
    std::unique_ptr<TvlkIniFile> ini;
    try {
      ini = std::make_unique<TvlkIniFile>(path, passPhrase_, TDocumentStart::LoadFile, place.AimOf(path));
      if (ini->TextMode()) ini.reset();
    } catch (const std::runtime_error&) {
      ini.reset();
    }
    if (!ini) ini = std::make_unique<TvlkIniFile>(path, passPhrase_, TDocumentStart::Empty);
    ini->Cipher = true;
    ini->Place = &place;
    Store(*ini);
    if (ownerOpen) {
      ini->WriteString("General", "DocumentId", formerId_);
      ini->DeleteKey("General", "SavedAt");
    } else {
      ini->WriteString("General", "DocumentId", id);
      ini->WriteString("General", "SavedAt", PlaceCheck(id, path));
    }
    ini->UpdateFile();
    written = ini->Known();
  } catch (const std::exception& e) {
    prompts_.ShowError(e.what());
    return false;
  }
  // Where the name no longer leads to the file written (its folder renamed
  // or moved while it was written) the user is told once where it went. The
  // document keeps the place the writer left and the name it was given, not
  // a name its folder had for a moment: the next save asks only where the
  // name then leads elsewhere.
  const std::string elsewhere = place.WrittenElsewhereNote(path);
  if (!Named() || !SamePath(fileName_, path))
    fluidKnown_ = fluidSpot == nullptr ? std::nullopt
                                       : KnowFileIn(fluidSpot->folder, Utf8FromPath(fluidSpot->name), fluidPath);
  fileName_ = path;
  documentId_ = id;
  if (!ownerOpen) {
    formerId_.clear();
    formerPlaceKnown_ = true;
  }
  documentKnown_ = std::move(written);
  if (&place != &documentPlace_) documentPlace_ = std::move(place);
  if (marksOpenDocument_ && !openMark_.Holds(fileName_)) openMark_.Take(fileName_);
  if (!elsewhere.empty()) prompts_.ShowError(elsewhere);
  if (!writeFluid) {
    modified_ = false;
    const std::string documentNow = elsewhere.empty() ? std::string() : documentPlace_.MovedTo(fileName_);
    prompts_.ShowInformation(
        TranslateTextWith2(N_("The document %1 was saved; the fluid file %2 was left as it is, so Quelvor goes on "
                              "showing the fluid it holds."),
                           documentNow.empty() ? fileName_ : documentNow, fluidPath) +
        "\n" + TranslateText("Save Fluid As under another name gives this document a fluid file of its own."));
    return true;
  }
  try {
    WriteFluidFile(fluidPath, FitFluidNameFor(path), fluidPlace);
  } catch (const std::exception& e) {
    prompts_.ShowError(TranslateText("The document was saved, but the fluid file could not be written:") + "\n" +
                       e.what());
    return false;  // still modified: the fluid file is missing
  }
  modified_ = false;
  // Written whole into the folder held for fluid files: said once where it
  // went when its name no longer leads there, as for the document.
  const std::string fluidElsewhere = fluidPlace.WrittenElsewhereNote(fluidPath);
  if (!fluidElsewhere.empty()) prompts_.ShowError(fluidElsewhere);
  const std::string fluidNow = fluidElsewhere.empty() ? std::string() : fluidPlace.MovedTo(fluidPath);
  ReportFluidFile(fluidNow.empty() ? fluidPath : fluidNow, fittedOnSaving);
  return true;
}

// The fluid file is read and written in the folder held for fluid files
// (made when missing), at the place taken before the document was saved.
void TFitDocument::WriteFluidFile(const std::string& fluidPath, const std::string& name, TDocumentPlace& fluidPlace) {
  if (!fluidPlace.AimedAt(fluidPath)) fluidPlace.ChooseIn(fluidFolder_.Make(fluidPath), name, fluidPath);
  const TFileSpot& spot = *fluidPlace.AimOf(fluidPath);
  IniStore fluid;
  try {
    fluid = IniStore::LoadIn(spot.folder, Utf8FromPath(spot.name), fluidPath);
  } catch (const EvlkNoSuchFile&) {
    // A new fluid file.
  }
  builder_->Header = header_;
  builder_->TFreeze = header_.PureFluid ? grids_[fpFreeze].Value(1, 0) : EmptyFreezingPoint;
  builder_->FillFitFile(fluid, documentId_);
  const std::string text = fluid.Serialize();
  WriteFileAtomically(fluidPath, text, true, TFileAccess::Inherit, &fluidPlace);
  fluidKnown_ = KnownWritten(fluidPlace, text);
}

// ---------------------------------------------------------------------------

namespace {

constexpr std::array<const char*, NumFitPages> SectionNames{"Rho", "Cp", "Cond", "Mu", "Tf", "MV"};

// Values a smaller count cut off are the user's measurements all the same:
// the document keeps them (column, row, value per cell) for when the count
// grows again. Builds that do not know the key pass it over.
constexpr const char* kCutValuesKey = "CutValues";
constexpr std::size_t kCutValueSize = 4 + 4 + ExtendedSize;
// The captions each was measured at, in the same order: the column's and the
// row's (an empty one as an empty cell is stored).
constexpr const char* kCutCaptionsKey = "CutCaptions";
constexpr std::size_t kCutCaptionsSize = 2 * ExtendedSize;

void PutInt32(std::uint8_t* out, int value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

int GetInt32(const std::uint8_t* in) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return static_cast<int>(bits);
}

void StoreCutValues(TvlkIniFile& ini, const char* section, const TFitGridData& grid) {
  const auto& cut = grid.CutValues();
  if (cut.empty()) {
    ini.DeleteKey(section, kCutValuesKey);  // an earlier save's
    ini.DeleteKey(section, kCutCaptionsKey);
    return;
  }
  std::vector<std::uint8_t> bytes(cut.size() * kCutValueSize), captions(cut.size() * kCutCaptionsSize);
  std::uint8_t* at = bytes.data();
  std::uint8_t* captionsAt = captions.data();
  for (const auto& value : cut) {
    PutInt32(at, value.Col);
    PutInt32(at + 4, value.Row);
    PutExtended(at + 8, value.Value);
    PutExtended(captionsAt, value.ColCaption);
    PutExtended(captionsAt + ExtendedSize, value.RowCaption);
    at += kCutValueSize;
    captionsAt += kCutCaptionsSize;
  }
  ini.WriteBinary(section, kCutValuesKey, bytes);
  ini.WriteBinary(section, kCutCaptionsKey, captions);
}

// A document of a build that kept no captions: each value is taken as
// measured at the captions its cell has in the document, in the grid or kept.
void InferCaptions(const TFitGridData& grid, std::vector<TFitGridData::TCutValue>& cut) {
  // The first kept value of each caption cell, found by its cell.
  std::map<std::pair<int, int>, double> keptCaptions;
  for (const auto& value : cut)
    if (value.IsCaption()) keptCaptions.emplace(std::pair(value.Col, value.Row), value.Value);
  const auto captionAt = [&](int col, int row) -> std::optional<double> {
    if (col < grid.ColCount() && row < grid.RowCount()) return grid.StoredValue(col, row);
    const auto kept = keptCaptions.find(std::pair(col, row));
    return kept == keptCaptions.end() ? std::nullopt : std::optional<double>(kept->second);
  };
  for (auto& value : cut)
    if (!value.IsCaption()) {
      value.ColCaption = captionAt(value.Col, 0);
      value.RowCaption = captionAt(0, value.Row);
    }
}

void LoadCutValues(const TvlkIniFile& ini, const char* section, TFitGridData& grid) {
  const std::span<const std::uint8_t> bytes = ini.BinaryView(section, kCutValuesKey);
  const std::span<const std::uint8_t> captions = ini.BinaryView(section, kCutCaptionsKey);
  const std::size_t count = bytes.size() / kCutValueSize;  // within MaxGridCells (StoredGridSize)
  if (count == 0) return;
  const bool withCaptions = captions.size() == count * kCutCaptionsSize;
  std::vector<TFitGridData::TCutValue> cut;
  cut.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* at = bytes.data() + i * kCutValueSize;
    const auto value = GetExtended(at + 8);
    if (!value) continue;
    TFitGridData::TCutValue kept{GetInt32(at), GetInt32(at + 4), *value, std::nullopt, std::nullopt};
    if (withCaptions) {
      kept.ColCaption = GetExtended(captions.data() + i * kCutCaptionsSize);
      kept.RowCaption = GetExtended(captions.data() + i * kCutCaptionsSize + ExtendedSize);
    }
    cut.push_back(kept);
  }
  if (!withCaptions) InferCaptions(grid, cut);
  grid.KeepCutValues(std::move(cut));
}

void StoreGrid(TvlkIniFile& ini, const char* section, const TFitGridData& grid) {
  ini.WriteInteger(section, "NRow", grid.RowCount());
  ini.WriteInteger(section, "NCol", grid.ColCount());
  std::vector<std::uint8_t> values(static_cast<std::size_t>(grid.RowCount()) *
                                   static_cast<std::size_t>(grid.ColCount()) * ExtendedSize);
  std::size_t at = 0;
  for (int c = 0; c < grid.ColCount(); ++c)
    for (int r = 0; r < grid.RowCount(); ++r, at += ExtendedSize) PutExtended(values.data() + at, grid.StoredValue(c, r));
  ini.WriteBinary(section, "Values", values);
  StoreCutValues(ini, section, grid);
}

// The grid's counts in a document, checked against the program's limits and
// against the values the document holds, so that a few bytes cannot ask for
// millions of cells; throws EvlkDocumentError.
std::pair<int, int> StoredGridSize(const TvlkIniFile& ini, const char* section, const TFitGridData& grid) {
  const int cols = ini.ReadInteger(section, "NCol", grid.ColCount());
  const int rows = ini.ReadInteger(section, "NRow", 2);
  const std::string size = std::to_string(cols) + " x " + std::to_string(rows);
  if (cols < 1 || rows < 1 || cols > MaxGridLines || rows > MaxGridLines ||
      static_cast<long long>(cols) * rows > MaxGridCells)
    throw EvlkDocumentError(TranslateTextWith(N_("The document \"%1\" holds a %2 grid of more cells than this program can hold"),
                                              ini.Path(), section) +
                            " (" + size + ")");
  const auto stored = static_cast<long long>(ini.BinaryView(section, "Values").size() / ExtendedSize);
  if (static_cast<long long>(cols) * rows > std::max(stored, kEmptyCellAllowance))
    throw EvlkDocumentError(TranslateTextWith(N_("The document \"%1\" is damaged: its %2 grid declares more cells than it holds values"),
                                              ini.Path(), section) +
                            " (" + size + ", " + std::to_string(stored) + ")");
  const std::size_t kept = ini.BinaryView(section, kCutValuesKey).size() / kCutValueSize;
  if (kept > static_cast<std::size_t>(MaxGridCells))
    throw EvlkDocumentError(TranslateTextWith(N_("The document \"%1\" keeps more values aside in its %2 grid than a grid can hold"),
                                              ini.Path(), section) +
                            " (" + std::to_string(kept) + ", " + std::to_string(MaxGridCells) + ")");
  return {cols, rows};
}

void LoadGrid(const TvlkIniFile& ini, const char* section, TFitGridData& grid) {
  const auto [cols, rows] = StoredGridSize(ini, section, grid);
  grid.Reset();
  grid.SetSize(cols, rows);
  const std::span<const std::uint8_t> values = ini.BinaryView(section, "Values");
  // Cells the item does not cover stay empty.
  std::size_t at = 0;
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows && at + ExtendedSize <= values.size(); ++r, at += ExtendedSize)
      if (const auto value = GetExtended(values.data() + at)) grid.SetValue(c, r, *value);
  LoadCutValues(ini, section, grid);
}

}  // namespace

void TFitDocument::Store(TvlkIniFile& ini) const {
  ini.WriteString("General", "FluidName", header_.FluidName);
  ini.WriteString("General", "CASNr", header_.CASNr);
  ini.WriteString("General", "TradeName", header_.TradeName);
  ini.WriteString("General", "Reference", header_.Reference);
  ini.WriteString("General", "Formula", header_.Formula);
  ini.WriteBool("General", "PureFluid", header_.PureFluid);
  ini.WriteInteger("General", "TempUnit", tempUnit_);
  ini.WriteInteger("General", "ConcUnit", header_.ConcUnit);
  for (int k = fpRho; k <= fpMu; ++k) {
    const char* section = SectionNames[k];
    ini.WriteInteger(section, "Temp", frames_[k].IMaxSpin());
    ini.WriteInteger(section, "Conc", frames_[k].JMaxSpin());
    ini.WriteInteger(section, "Max", frames_[k].IJMaxSpin());
    StoreGrid(ini, section, grids_[k]);
    if (k == fpMu)
      ini.WriteFloat(section, "Units", viscosityUnit_);
    else
      ini.WriteInteger(section, "Units", unitIndex_[k]);
  }
  ini.WriteInteger("Tf", "TMax", GroupDegree(TOneIndepGroup::TfOfX));
  ini.WriteInteger("Tf", "XMax", GroupDegree(TOneIndepGroup::XOfTf));
  ini.WriteInteger("Tf", "Units", unitIndex_[fpFreeze]);
  StoreGrid(ini, "Tf", grids_[fpFreeze]);
  ini.WriteInteger("MV", "MMax", GroupDegree(TOneIndepGroup::VolOfMass));
  ini.WriteInteger("MV", "VMax", GroupDegree(TOneIndepGroup::MassOfVol));
  StoreGrid(ini, "MV", grids_[fpConversion]);
}

void TFitDocument::Load(const TvlkIniFile& ini) {
  header_.FluidName = ini.ReadString("General", "FluidName", "");
  header_.CASNr = ini.ReadString("General", "CASNr", "");
  header_.TradeName = ini.ReadString("General", "TradeName", "");
  header_.Reference = ini.ReadString("General", "Reference", "");
  header_.Formula = ini.ReadString("General", "Formula", "");
  header_.PureFluid = ini.ReadBool("General", "PureFluid", false);
  // Documents of older builds have none: they get one, kept from their next
  // save. One opened from another file than it was saved as (a copy, or one
  // moved, or one of a build that kept no place) is another document.
  const std::string storedId = ini.ReadString("General", "DocumentId", "");
  documentId_ = NewDocumentId();
  formerId_.clear();
  formerPlaceKnown_ = true;
  if (IsDocumentId(storedId)) {
    const std::string savedAt = ini.ReadString("General", "SavedAt", "");
    if (savedAt == PlaceCheck(storedId, ini.Path())) {
      documentId_ = storedId;
    } else {
      formerId_ = storedId;
      formerPlaceKnown_ = !savedAt.empty();  // an earlier build kept no place
    }
  }
  tempUnit_ = 0;
  header_.ConcUnit = ini.ReadInteger("General", "ConcUnit", header_.ConcUnit) == cuVolume ? cuVolume : cuMass;
  for (int k = fpRho; k <= fpMu; ++k) {
    const char* section = SectionNames[k];
    TPolyFrameModel& frame = frames_[k];
    frame.SetSpinValues(ClampSpin(ini.ReadInteger(section, "Temp", frame.IMaxSpin())),
                        ClampSpin(ini.ReadInteger(section, "Conc", frame.JMaxSpin())),
                        ClampSpin(ini.ReadInteger(section, "Max", frame.IJMaxSpin())));
    LoadGrid(ini, section, grids_[k]);
    if (k == fpMu) {
      const double unit = ini.ReadFloat(section, "Units", viscosityUnit_);
      if (std::isfinite(unit) && unit > 0) viscosityUnit_ = unit;
    } else {
      const int index = ini.ReadInteger(section, "Units", unitIndex_[k]);
      unitIndex_[k] = index == 0 || index == 1 ? index : 0;
    }
  }
  groupDegrees_[0] = ClampSpin(ini.ReadInteger("Tf", "TMax", groupDegrees_[0]));
  groupDegrees_[1] = ClampSpin(ini.ReadInteger("Tf", "XMax", groupDegrees_[1]));
  unitIndex_[fpFreeze] = 0;  // degrees Celsius only
  LoadGrid(ini, "Tf", grids_[fpFreeze]);
  groupDegrees_[2] = ClampSpin(ini.ReadInteger("MV", "MMax", groupDegrees_[2]));
  groupDegrees_[3] = ClampSpin(ini.ReadInteger("MV", "VMax", groupDegrees_[3]));
  LoadGrid(ini, "MV", grids_[fpConversion]);
  ApplyMode();
}

void TFitDocument::SetMarksOpenDocument(bool on) {
  marksOpenDocument_ = on;
  if (!on)
    openMark_.Release();
  else if (Named())
    openMark_.Take(fileName_);
}

bool TFitDocument::MayOpenWhereMarked(const std::string& path, TDocumentOpenMark& mark) {
  if (!marksOpenDocument_ || openMark_.Holds(path) || mark.Take(path) != TOpenMarkState::HeldElsewhere) return true;
  return prompts_.Confirm(OpenElsewhereText(path, mark) + "\n" +
                          TranslateText("A save in one window replaces what the other saved; each asks before it "
                                        "does.") +
                          "\n" + TranslateText("Open it here all the same?"));
}

bool TFitDocument::LoadPath(const std::string& path) {
  bool weakForm = false;
  TDocumentOpenMark mark;
  std::optional<TKnownFile> known;
  TDocumentPlace readFrom;
  try {
    // A name where no file is opens nothing: the open document stays.
    TvlkIniFile ini(path, passPhrase_, TDocumentStart::OpenFile);
    known = ini.Known();
    readFrom = ini.TakePlace();
    // Check every grid's size before anything changes, so a refused document
    // leaves the open one as it was.
    for (int k = 0; k < NumFitPages; ++k) StoredGridSize(ini, SectionNames[k], grids_[k]);
    if (!MayOpenWhereMarked(path, mark)) return false;
    Reset();
    Load(ini);
    weakForm = IsOwnPassPhrase(passPhrase_) && ini.Origin() != TDocumentOrigin::Sealed &&
               ini.Origin() != TDocumentOrigin::NewFile;
  } catch (const std::exception& e) {
    prompts_.ShowError(e.what());
    return false;
  }
  fileName_ = path;
  if (!openMark_.Holds(path)) openMark_ = std::move(mark);
  documentKnown_ = std::move(known);
  documentPlace_ = std::move(readFrom);
  const THeldFolder* fluidFolder = fluidFolder_.Find();
  fluidKnown_ = fluidFolder == nullptr ? std::nullopt : KnowFileIn(*fluidFolder, FitFluidNameFor(path), FitFluidPath());
  modified_ = false;
  if (weakForm)
    prompts_.ShowInformation(TranslateTextWith(
        N_("The document %1 was not protected by your pass phrase; it will be from its next save."), path));
  return true;
}

bool TFitDocument::SameContent(const TFitDocument& other) const {
  const auto spins = [](const TPolyFrameModel& f) { return std::array{f.IMaxSpin(), f.JMaxSpin(), f.IJMaxSpin()}; };
  for (std::size_t k = 0; k < frames_.size(); ++k)
    if (spins(frames_[k]) != spins(other.frames_[k])) return false;
  const TFitFluidHeader &a = header_, &b = other.header_;
  return a.FluidName == b.FluidName && a.CASNr == b.CASNr && a.TradeName == b.TradeName &&
         a.Reference == b.Reference && a.Formula == b.Formula && a.PureFluid == b.PureFluid &&
         a.ConcUnit == b.ConcUnit && tempUnit_ == other.tempUnit_ && unitIndex_ == other.unitIndex_ &&
         viscosityUnit_ == other.viscosityUnit_ && groupDegrees_ == other.groupDegrees_ && grids_ == other.grids_;
}

}  // namespace quelvor
