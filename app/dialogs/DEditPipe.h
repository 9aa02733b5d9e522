#pragma once
// "Edit Pipes": the per-user pipe catalogue's categories and their types,
// added, edited and deleted, or replaced by the shipped catalogue; written
// to "Pipes.dat" only on OK.

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "app/engine/CvlkPipeLine.h"

class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quelvor {

class TvlkMessageBoxes;

// A catalogue value converted from its category's unit into a shown unit,
// at full precision; nothing when it cannot be converted.
std::optional<double> PipeValueIn(double value, ConvTypeNumber from, ConvTypeNumber to);
// The same formatted; "NA" when it cannot be converted.
std::string PipeValueText(double value, ConvTypeNumber from, ConvTypeNumber to);

// A list of pipe types: the column captions with the shown units, and one
// row per type (its name and values converted as PipeValueText does).
void SetPipeTypeColumns(QTreeWidget* list, ConvTypeNumber diameterUnit, ConvTypeNumber roughnessUnit);
// The least width of a column of such a list, in its font.
int PipeValueColumnWidth(const QWidget& list);
QTreeWidgetItem* AddPipeTypeRow(QTreeWidget* list, const TPipeTypes& category, int index,
                                ConvTypeNumber diameterUnit, ConvTypeNumber roughnessUnit);

// Where the pipe dialogs read and write, and how they ask and report.
struct TPipeDialogEnvironment {
  std::string UserPipes;     // the per-user "Pipes.dat"
  std::string ProgramPipes;  // the shipped one
  std::string Fittings;      // the per-user "Fittings.dat"
  std::string LanguageCode;  // of the catalogue's descriptions
  // Set when the per-user files cannot be written: why the commands that
  // would save them ("Edit pipes", "Save as default fittings") are off.
  std::string ReadOnlyReason;
  TvlkMessageBoxes* Boxes = nullptr;
  // A Yes/No question; true for Yes.
  std::function<bool(QWidget* parent, const QString& question)> Confirm;
};

// The desktop's Yes/No question box.
bool ConfirmWithBox(QWidget* parent, const QString& question);

class TEditPipeDlg : public QDialog {
  Q_OBJECT

 public:
  TEditPipeDlg(const TPipeDialogEnvironment& environment, ConvTypeNumber diameterUnit, ConvTypeNumber roughnessUnit,
               QWidget* parent = nullptr);

  const TPipes& Catalogue() const { return pipes_; }

  // The handlers of the buttons and lists.
  void LBCatClick();
  void AddCatBtnClick();
  void EditCatBtnClick();
  void DeleteCatBtnClick();
  void AddTypeBtnClick();
  void EditTypeBtnClick();
  void DeleteTypeBtnClick();
  void LoadDefBtnClick();
  void OKBtnClick();

 private:
  void ListCategories();
  void SelectCategory(int index);
  void UpdateButtons();
  void AddTypeFromDialog(const class TAddPipeTypeDlg& dialog);
  void ReportProblems(const std::vector<std::string>& problems);
  TPipeTypes* SelectedCategory();
  // Runs an edit of the catalogue; a refused value is reported.
  template <class Edit>
  bool TryEdit(Edit&& edit);

  TPipeDialogEnvironment environment_;
  ConvTypeNumber diameterUnit_;
  ConvTypeNumber roughnessUnit_;
  TPipes pipes_;
  QListWidget* lbCat_;
  QTreeWidget* lvTypes_;
  QPushButton* addCatBtn_;
  QPushButton* editCatBtn_;
  QPushButton* deleteCatBtn_;
  QPushButton* addTypeBtn_;
  QPushButton* editTypeBtn_;
  QPushButton* deleteTypeBtn_;
  QPushButton* loadDefBtn_;
};

}  // namespace quelvor
