#pragma once
// "Save curve to ASCII-file": the file, the separator between x and y, and
// the characters and decimals of the numbers.

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "plot/vlkCurveText.h"

class QButtonGroup;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QSpinBox;
class QTreeView;

namespace quelvor {

// The name part of a file name with every blank removed, when it is a name a
// file can have: not empty, none of \ / : * ? " < > |, and a base name left
// when the extension is removed. Empty otherwise.
std::string ValidCurveFileName(const std::string& name);

class TvlkSeperatorDlg : public QDialog {
 public:
  explicit TvlkSeperatorDlg(QWidget* parent = nullptr);

  // "Description|mask|Description|mask..." into the file-type list.
  void SetFilter(const std::string& filter);
  void SetFolder(const std::string& folder);
  // The chosen folder, "/" and the name typed.
  std::string GetFileName() const;
  TCurveTextFormat Format() const;
  void SetSeparatorCode(int code);

  // Ask before an existing file is replaced.
  bool ReplaceCheck = true;
  // The question before a file at the name is replaced (Yes true), naming
  // whose it is and where a link leads; the desktop's warning box unless
  // replaced.
  std::function<bool(const std::string& question)> AskReplace;
  // Names a typed path that cannot be used; the desktop's warning box unless replaced.
  std::function<void(const QString& text)> ShowProblem;

  QLineEdit& FileNameEdit() { return *nameEdit_; }
  QLineEdit& OtherEdit() { return *otherEdit_; }
  QSpinBox& CharactersSpin() { return *characters_; }
  QSpinBox& DecimalsSpin() { return *decimals_; }
  QComboBox& FilterCombo() { return *filterCombo_; }

  // OK: the name is checked and its place taken (what no write there could
  // carry out is named, and the replace question asked); a refused name
  // keeps the dialog open.
  void accept() override;
  // After OK: the place of the file chosen, where the curve is written.
  TDocumentPlace TakePlace() { return std::move(place_); }

 private:
  void FolderChosen(const QString& folder);
  bool TakeTypedPath();
  void ApplyMask();

  QLineEdit* nameEdit_;
  QListView* fileList_;
  QTreeView* folderTree_;
  QLabel* folderLabel_;
  QComboBox* filterCombo_;
  QButtonGroup* separators_;
  QLineEdit* otherEdit_;
  QSpinBox* characters_;
  QSpinBox* decimals_;
  QFileSystemModel* files_;
  QFileSystemModel* folders_;
  std::string folder_;
  TDocumentPlace place_;
};

// The dialog with the data-file filter, the replace check on and "Space"
// chosen; the file and format when confirmed.
std::optional<TCurveTextExport> AskCurveTextExportWithDialog(QWidget* parent);

}  // namespace quelvor
