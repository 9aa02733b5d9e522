/*
 * Turns the workbook data into an .xlsx file through libxlsxwriter. Save makes a scratch folder
 * beside the target and a Writer opens the workbook inside it. Each sheet's plain cells go out as
 * numbers, blanks or strings with cached formats, then its merged ranges follow, and the finished
 * file is renamed onto the target. WorkbookNumber decides which cell texts become numbers. When
 * anything throws, the Writer's destructor closes the library's workbook and the scratch folder
 * goes away with the partial file in it.
 */
#include "controls/vlkXlsxWorkbook.h"

#include <xlsxwriter.h>

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <tuple>

#include "controls/vlkQtText.h"
#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {
namespace {

// The most characters one cell holds, counted here in the UTF-16 units of a QString.
constexpr std::size_t kMaxCellCharacters = 32767;

// Valid UTF-8 of at most the cell limit: a file with broken text would not open.
std::string CellText(const std::string& text) {
  QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (static_cast<std::size_t>(q.size()) > kMaxCellCharacters) {
    qsizetype cut = static_cast<qsizetype>(kMaxCellCharacters);
    // A cut between a surrogate pair would leave half a character; dropping the high half keeps
    // 32766 units instead.
    if (q.at(cut - 1).isHighSurrogate()) --cut;
    q.truncate(cut);
  }
  return q.toStdString();
}

// An estimated column width in characters: a bold 10-character text gives 10 * 1.2 + 1 = 13, a
// plain one 12. Characters are counted in UTF-16 units.
double DisplayWidth(const TvlkXlsxCell& cell) {
  const double characters = static_cast<double>(QString::fromStdString(cell.Text).size());
  return characters * (cell.Bold ? 1.2 : 1.1) + 1.0;
}

// Everything a cell format depends on, so that cells with the same styling share one library
// format.
struct FormatKey {
  bool bold, italic;
  std::optional<std::uint32_t> fill;
  std::optional<std::int32_t> align;
  auto Tie() const { return std::tie(bold, italic, fill, align); }
  bool operator<(const FormatKey& other) const { return Tie() < other.Tie(); }
};

class Writer {
 public:
  explicit Writer(const std::string& path) {
    lxw_workbook_options options{};
    folder_ = std::filesystem::path(path).parent_path().string();
    // The library's own temporary files go into the scratch folder too. folder_ is a member so
    // that the pointer handed over stays valid for the workbook's whole life.
    options.tmpdir = folder_.empty() ? nullptr : folder_.data();
    workbook_ = workbook_new_opt(path.c_str(), &options);
    if (!workbook_) Fail("the workbook could not be made");
  }
  ~Writer() {
    if (workbook_) {
      workbook_close(workbook_);  // frees it; the partial file goes with its folder
    }
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void AddSheet(const TvlkXlsxSheet& sheet) {
    // A null name lets the library name the sheet itself.
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook_, sheet.Name.empty() ? nullptr : sheet.Name.c_str());
    if (!worksheet) Fail("the sheet name \"" + sheet.Name + "\" is not valid");
    const std::vector<TvlkCellRange> merges = UsableMerges(sheet);
    const auto mergedAt = [&](std::int32_t row, std::int32_t col) {
      return std::any_of(merges.begin(), merges.end(), [&](const TvlkCellRange& m) { return m.Contains(col, row); });
    };
    std::map<std::int32_t, double> widths;
    // Cells come in (row, column) order. Cells inside a usable merge are skipped here and add no
    // width, so a wide merged title does not widen its first column.
    for (const auto& [at, cell] : sheet.Cells) {
      const auto [row, col] = at;
      if (row < 0 || col < 0) continue;
      // Negative positions are skipped above, but a position past the sheet's limits stops the
      // whole save.
      if (row >= LXW_ROW_MAX || col >= LXW_COL_MAX) Fail("the table has more rows or columns than a sheet holds");
      if (!mergedAt(row, col)) widths[col] = std::max(widths[col], DisplayWidth(cell));
      else continue;  // written with its range below
      WriteCell(worksheet, row, col, cell, Format(cell, std::nullopt));
    }
    for (const TvlkCellRange& m : merges) {
      const auto found = sheet.Cells.find({m.Top, m.Left});
      // A range whose top-left cell has no entry still merges, as an empty centred cell.
      const TvlkXlsxCell cell = found == sheet.Cells.end() ? TvlkXlsxCell{} : found->second;
      lxw_format* format = Format(cell, caCenter);
      // The merge writes an empty string over the range; the top-left cell is then written again
      // so a number keeps its number type.
      Check(worksheet_merge_range(worksheet, static_cast<lxw_row_t>(m.Top), static_cast<lxw_col_t>(m.Left),
                                  static_cast<lxw_row_t>(m.Bottom), static_cast<lxw_col_t>(m.Right), "", format));
      WriteCell(worksheet, m.Top, m.Left, cell, format);
    }
    // Only columns wider than 8.43 characters get a width, capped at 255; the others keep the
    // sheet's default.
    for (const auto& [col, width] : widths)
      if (width > 8.43)
        Check(worksheet_set_column(worksheet, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col),
                                   std::min(width, 255.0), nullptr));
  }

  void Close() {
    // The pointer is taken first, so the destructor does not close the workbook a second time even
    // when this close reports an error.
    lxw_workbook* workbook = std::exchange(workbook_, nullptr);
    Check(workbook_close(workbook));
  }

 private:
  [[noreturn]] static void Fail(const std::string& why) { throw EvlkFileError("Cannot write the workbook: " + why); }
  static void Check(lxw_error error) {
    if (error != LXW_NO_ERROR) Fail(lxw_strerror(error));
  }

  // Ranges inside the sheet, of more than one cell, not overlapping an earlier one.
  static std::vector<TvlkCellRange> UsableMerges(const TvlkXlsxSheet& sheet) {
    std::vector<TvlkCellRange> usable;
    for (const TvlkCellRange& m : sheet.Merges) {
      const bool inside = m.Left >= 0 && m.Top >= 0 && m.Left <= m.Right && m.Top <= m.Bottom &&
                          m.Bottom < LXW_ROW_MAX && m.Right < LXW_COL_MAX;
      const bool single = m.Left == m.Right && m.Top == m.Bottom;
      // Two ranges overlap when they meet on both axes: columns 0–1 and 1–2 of row 0 share a cell,
      // so the later range is dropped.
      const bool overlaps = std::any_of(usable.begin(), usable.end(), [&](const TvlkCellRange& u) {
        return m.Left <= u.Right && u.Left <= m.Right && m.Top <= u.Bottom && u.Top <= m.Bottom;
      });
      if (inside && !single && !overlaps) usable.push_back(m);
    }
    return usable;
  }

  lxw_format* Format(const TvlkXlsxCell& cell, std::optional<std::int32_t> align) {
    // For a merged range the centring replaces the cell's own alignment.
    const FormatKey key{cell.Bold, cell.Italic, cell.Fill, align ? align : cell.Align};
    // A cell with no styling uses the library's default format, passed as a null pointer.
    if (!key.bold && !key.italic && !key.fill && !key.align) return nullptr;
    // The workbook owns the formats; a key seen before returns the format already made.
    auto& format = formats_[key];
    if (format) return format;
    format = workbook_add_format(workbook_);
    if (!format) Fail("out of memory");
    if (key.bold) format_set_bold(format);
    if (key.italic) format_set_italic(format);
    if (key.fill) {
      format_set_pattern(format, LXW_PATTERN_SOLID);
      format_set_bg_color(format, *key.fill);
    }
    if (key.align == caLeft) format_set_align(format, LXW_ALIGN_LEFT);
    else if (key.align == caRight) format_set_align(format, LXW_ALIGN_RIGHT);
    else if (key.align == caCenter) format_set_align(format, LXW_ALIGN_CENTER);
    return format;
  }

  static void WriteCell(lxw_worksheet* worksheet, std::int32_t row, std::int32_t col, const TvlkXlsxCell& cell,
                        lxw_format* format) {
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(col);
    // A text that reads as a number is stored as one, so "007" becomes 7. An empty text becomes a
    // blank cell that still carries the format.
    if (const auto number = WorkbookNumber(cell.Text)) Check(worksheet_write_number(worksheet, r, c, *number, format));
    else if (cell.Text.empty()) Check(worksheet_write_blank(worksheet, r, c, format));
    else Check(worksheet_write_string(worksheet, r, c, CellText(cell.Text).c_str(), format));
  }

  std::string folder_;
  lxw_workbook* workbook_ = nullptr;
  std::map<FormatKey, lxw_format*> formats_;
};

}  // namespace

// Leading or trailing whitespace keeps the text a string. The whole text is tried in the C form
// first, then in the locale's form with its decimal separator. "inf" and "nan" parse but fail the
// finite test, so they stay text.
std::optional<double> WorkbookNumber(const std::string& text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) ||
      std::isspace(static_cast<unsigned char>(text.back())))
    return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  bool ok = error == std::errc() && end == text.data() + text.size();
  if (!ok) {
    const auto shown = TextToFloat(text, DecimalSeparator());
    ok = shown.has_value();
    if (ok) value = *shown;
  }
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

void TvlkXlsxWorkbook::Save(const std::string& path) const {
  // The library opens its output by name, following links and replacing what
  // is there: it writes inside a folder of its own that no one else can
  // enter, made beside the file so that the finished workbook is renamed.
  const std::filesystem::path target = PathFromUtf8(path);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // The folder name follows the target, such as ".report.xlsx.tmpXXXXXX" with the X's filled in by
  // QTemporaryDir. The folder and its contents are removed when scratch goes out of scope.
  QTemporaryDir scratch(QString::fromStdString(Utf8FromPath(folder / ("." + Utf8FromPath(target.filename()) + ".tmpXXXXXX"))));
  if (!scratch.isValid())
    throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot write \"%1\""), path), ToUtf8(scratch.errorString())));
  const std::string partial = ToUtf8(scratch.filePath(QStringLiteral("workbook.xlsx")));
  // Only filesystem errors are rewrapped below; the Writer already throws EvlkFileError.
  try {
    Writer writer(partial);
    // A workbook without sheets gets a single empty sheet with the library's default name.
    if (Sheets.empty()) writer.AddSheet({});
    for (const TvlkXlsxSheet& sheet : Sheets) writer.AddSheet(sheet);
    writer.Close();
    // The rename stays within one folder and replaces the target in one step; the scratch folder,
    // now without the workbook, is removed afterwards.
    std::filesystem::rename(PathFromUtf8(partial), target);
  } catch (const std::filesystem::filesystem_error& error) {
    throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot write \"%1\""), path), error.what()));
  }
}

}  // namespace quelvor
