#pragma once
// A workbook as plain data (sheets of cells with bold, italic, fill and
// alignment, merged ranges) and its writer to an .xlsx file. The exports fill
// the data while they report progress; the file is written in one step.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/CvlkGridModel.h"

namespace quelvor {

struct TvlkXlsxCell {
  std::string Text;
  bool Bold = false;
  bool Italic = false;
  std::optional<std::uint32_t> Fill;  // 0xRRGGBB
  std::optional<std::int32_t> Align;  // a TvlkCellAlignment
};

struct TvlkXlsxSheet {
  std::string Name;  // empty: "Sheet" and its position
  std::map<std::pair<std::int32_t, std::int32_t>, TvlkXlsxCell> Cells;  // (row, column) from 0
  std::vector<TvlkCellRange> Merges;                                   // Left/Right columns, Top/Bottom rows, from 0

  TvlkXlsxCell& Cell(std::int32_t row, std::int32_t col) { return Cells[{row, col}]; }
};

struct TvlkXlsxWorkbook {
  std::vector<TvlkXlsxSheet> Sheets;  // in the order the file lists them

  // Writes the workbook (a temporary file in the same folder renamed over
  // path). A cell is a number only when its whole text reads as one, never a
  // formula. Merged ranges are centred; a range that overlaps an earlier one or
  // covers a single cell is not merged. Columns are as wide as their texts.
  // Throws EvlkFileError; the old file is left as it was.
  void Save(const std::string& path) const;
};

// The whole text as a finite number, in the C form or the locale's.
std::optional<double> WorkbookNumber(const std::string& text);

}  // namespace quelvor
