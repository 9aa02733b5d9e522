#pragma once
// The data-fit program's part in loading curves from column data files on
// its page plot control: the column reader and the dialogs that choose the
// columns or give the x values of a single column.

#include <optional>
#include <string>
#include <vector>

#include "plot/CvlkPagePlotControl.h"

class QWidget;

namespace quelvor {

// The columns of a column data file, as many as its last line counts;
// nothing when it cannot be read as columns (also a missing file, one whose
// reading stopped at a line that is no data, and one of header lines only).
// Throws EvlkFileError, saying why, for a file that cannot be read or holds
// more data than a plot takes.
std::optional<std::vector<TImportColumn>> ReadImportColumns(const std::string& fileName);

// The reader and the "Select columns" and "Specify x-values" dialogs over
// parent, for TvlkPagePlotControl::CurveImport.
TCurveFileImport DataFileCurveImport(QWidget* parent);

}  // namespace quelvor
