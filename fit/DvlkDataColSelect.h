#pragma once
// "Select columns": which columns of a column data file are x and y.

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

#include "plot/CvlkPagePlotControl.h"

class QComboBox;
class QLabel;

namespace quelvor {


class TvlkDataColSelectDlg : public QDialog {
 public:
  explicit TvlkDataColSelectDlg(QWidget* parent = nullptr);

  // The file name (lower case, shortened to its label), one entry per column
  // (its first header name, else its number), x on the first and y on the
  // second column.
  void SetColumns(const std::string& fileName, const std::vector<TImportColumn>& columns);
  // Column numbers held within 1..count; nothing chosen, or a typed y text
  // that is no entry, gives column 1.
  std::pair<int, int> GetColumns() const;

  QComboBox& XColumn() { return *xColumn_; }
  QComboBox& YColumn() { return *yColumn_; }

 private:
  QLabel* heading_;
  QLabel* fileLabel_;
  QComboBox* xColumn_;
  QComboBox* yColumn_;
  int count_ = 0;
};

// A path shortened with an ellipsis in its middle to fit width pixels of the
// label's font, its letters as they are: a path differing in case is another
// file.
QString ShortFileName(const QLabel& label, const std::string& fileName, int width);

}  // namespace quelvor
