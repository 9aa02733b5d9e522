/*
 * Reads a column data file into header names and values per column, and bundles that reader with
 * two modal dialogs into the import set the page plot control uses to load curves.
 * ReadImportColumns raises an error only for a file too large for a plot and returns nothing for
 * every other failure. DataFileCurveImport's dialog callbacks capture parent, so it must outlive
 * the returned set.
 */
#include "fit/UvlkCurveFiles.h"

#include "core/vlkFileUtil.h"
#include "core/vlkTranslate.h"
#include "fit/CvlkDatafile.h"
#include "fit/DvlkDataColSelect.h"
#include "fit/DvlkDataXCol.h"

namespace quelvor {

std::optional<std::vector<TImportColumn>> ReadImportColumns(const std::string& fileName) {
  TvlkDataFile file;
  if (!file.LoadFromFile(fileName)) {
    // Only the too-large status throws, with the point and number limits; any other failed load
    // returns nothing.
    if (file.Status() == TvlkDataFile::dsTooLarge)
      throw EvlkFileError(TranslateTextWith(N_("Cannot load \"%1\": the file holds more data than a plot takes"), fileName) +
                          " (" +
                          TranslateTextWith(N_("at most %1 points and %2 numbers"), std::to_string(TvlkDataFile::MaxPoints),
                                            std::to_string(TvlkDataFile::MaxValues)) +
                          ")");
    return std::nullopt;
  }
  const int count = file.GetColumnCount();
  // No columns, or fewer stored columns than counted, returns nothing, so the loop below never
  // indexes past the stored list.
  if (count < 1 || file.Columns().GetCount() < count) return std::nullopt;
  std::vector<TImportColumn> columns;
  for (int n = 0; n < count; ++n) {
    const TvlkColumn& column = file.Columns().Items()[static_cast<std::size_t>(n)];
    columns.push_back({column.HeaderNames(), column.Values()});
  }
  return columns;
}

TCurveFileImport DataFileCurveImport(QWidget* parent) {
  TCurveFileImport import;
  import.ReadColumns = ReadImportColumns;
  import.SelectColumns = [parent](const std::string& fileName, const std::vector<TImportColumn>& columns) {
    TvlkDataColSelectDlg dialog(parent);
    dialog.SetColumns(fileName, columns);
    dialog.exec();
    return dialog.GetColumns();
  };
  import.SpecifyXValues = [parent](const std::string& fileName) {
    TvlkDataXColDlg dialog(parent);
    dialog.SetFileName(fileName);
    dialog.exec();
    return std::pair(dialog.GetStart(), dialog.GetStep());
  };
  return import;
}

}  // namespace quelvor
