#pragma once
// "Existing fluid types": the pick list of the fluid types that fit-fluid
// files already name, so that a new file reuses a type's name, CAS number and
// formula. Its rules (one row per name, letter case ignored; rows in name
// order) live in TFluidTypeList, which tests drive without a display.

#include <QDialog>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "fit/vlkFitFluidFiles.h"

class QPushButton;
class QTableWidget;

namespace quelvor {

class TAddFluidDlg;

struct TFluidType {
  QString Name;
  QString CASNr;
  QString Formula;
  bool operator==(const TFluidType&) const = default;
};

class TFluidTypeList {
 public:
  // False (and nothing added) when a row of that name exists, letter case ignored.
  bool Add(const TFluidType& type);
  // Rows sorted by name (letter case ignored), as the list view shows them.
  const std::vector<TFluidType>& Rows() const { return rows_; }

 private:
  std::vector<TFluidType> rows_;
};

// [General] "FluidName", "CASNr" and "Formula" of every *.quelvorfit file in
// the folder held (not its sub-folders) whose "FluidName" is not empty, in
// file-name order, each read in that folder; unreadable files are skipped.
std::vector<TFluidType> ReadFluidTypes(const TFluidFolderRead& folder);

class TFluidNamesDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TFluidNamesDlg(QWidget* parent = nullptr);
  ~TFluidNamesDlg() override;

  void AddFluid(const QString& name, const QString& casNr, const QString& formula);
  // The selected row's texts; empty when no row is selected.
  QString GetFluidName() const;
  QString GetCASNr() const;
  QString GetFormula() const;

  // "Add": the "Add fluid type" dialog with empty name and CAS number (the
  // formula kept from last time); on OK its texts become a row.
  void AddBtnClick();
  // Shows the add dialog modally; tests replace it.
  std::function<bool(TAddFluidDlg&)> RunAddDialog;

  const TFluidTypeList& Types() const { return types_; }
  QTableWidget* ListView() const { return list_; }
  TAddFluidDlg& AddDialog() const { return *addDialog_; }

  void BuildTexts();

 private:
  QString SelectedText(int column) const;
  void ShowRows();
  void FitColumns();

  TFluidTypeList types_;
  QTableWidget* list_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  TAddFluidDlg* addDialog_ = nullptr;
};

}  // namespace quelvor
