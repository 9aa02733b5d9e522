/*
 * Edits a working copy of the pipe catalogue, pipes_, with categories in a list on the left and
 * the selected category's types in a tree on the right. The constructor loads the copy from the
 * user file or the shipped one. Every change is made to pipes_ first and only then mirrored into
 * the widgets, and the user file is written only by OKBtnClick; Cancel discards everything.
 * Changes that can be refused go through TryEdit, which reports an EPipeDataError and leaves the
 * widgets untouched. Widget updates made by code run under QSignalBlocker and then call LBCatClick
 * or UpdateButtons once, explicitly. The free helpers here, which convert catalogue values into
 * shown units and build type rows, are shared with the pipe selection dialog.
 */
#include "app/dialogs/DEditPipe.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

#include "app/dialogs/DAddPipeCat.h"
#include "app/dialogs/DAddPipeType.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

// Messages of several parts are joined by a line feed and a carriage return.
const QString kLineBreak = QStringLiteral("\n\r");

// Each button gets an object name so it can be found by name, and a caption translated through Tr.
QPushButton* MakeButton(const char* name, const char* caption) {
  auto* button = new QPushButton(Tr(caption));
  button->setObjectName(name);
  return button;
}

// The row to select after row `deleted` of a list now `count` long went.
int RowAfterDelete(int deleted, int count) { return count == 0 ? -1 : std::min(deleted, count - 1); }

}  // namespace

// Any std::exception thrown by ConvertValue is turned into an empty result instead of propagating.
std::optional<double> PipeValueIn(double value, ConvTypeNumber from, ConvTypeNumber to) {
  try {
    return ConvertValue(value, from, to);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// NAValue marks a failed conversion for FormatNumberNA.
std::string PipeValueText(double value, ConvTypeNumber from, ConvTypeNumber to) {
  return FormatNumberNA(PipeValueIn(value, from, to).value_or(NAValue));
}

// Five columns: the type name, then Di, Do and t in the diameter unit and Eps in the roughness
// unit. Rows from AddPipeTypeRow must keep that order.
void SetPipeTypeColumns(QTreeWidget* list, ConvTypeNumber diameterUnit, ConvTypeNumber roughnessUnit) {
  const QString d = ToQString(ConvTypeBracketSymbol(diameterUnit));
  list->setHeaderLabels({Tr("Type"), "Di " + d, "Do " + d, "t " + d, "Eps " + ToQString(ConvTypeBracketSymbol(roughnessUnit))});
  // Each number under its caption: the headers stand right as the numbers
  // do, and the last column is no wider than the others.
  for (int column = 1; column < 5; ++column)
    list->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  // Columns are sized to their contents rather than stretched. The least section size below keeps
  // narrow numbers from packing together.
  list->header()->setStretchLastSection(false);
  list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Room between the columns at any font size.
  list->header()->setMinimumSectionSize(PipeValueColumnWidth(*list));
}

// The least width of one value column is 14 average characters of the widget's font. Both the
// dialogs' minimum widths and the header's least section size use it.
int PipeValueColumnWidth(const QWidget& list) { return list.fontMetrics().averageCharWidth() * 14; }

// Appends a row at the end of the list; values are converted from the category's own unit into the
// shown units. The item is returned so callers can move it.
QTreeWidgetItem* AddPipeTypeRow(QTreeWidget* list, const TPipeTypes& category, int index,
                                ConvTypeNumber diameterUnit, ConvTypeNumber roughnessUnit) {
  const TPipeTypeInfo& info = category.GetTypeInfo(index);
  auto* item = new QTreeWidgetItem(list, {ToQString(category.TypeName(index)),
                                          ToQString(PipeValueText(info.Din, category.Units, diameterUnit)),
                                          ToQString(PipeValueText(info.Dout, category.Units, diameterUnit)),
                                          ToQString(PipeValueText(info.t, category.Units, diameterUnit)),
                                          ToQString(PipeValueText(info.Eps, category.Units, roughnessUnit))});
  for (int column = 1; column < 5; ++column) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// Shows a box with an empty title; the result is true only when Yes is pressed.
bool ConfirmWithBox(QWidget* parent, const QString& question) {
  return QMessageBox::question(parent, QString(), question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

TEditPipeDlg::TEditPipeDlg(const TPipeDialogEnvironment& environment, ConvTypeNumber diameterUnit,
                           ConvTypeNumber roughnessUnit, QWidget* parent)
    : QDialog(parent),
      environment_(environment),
      diameterUnit_(diameterUnit),
      roughnessUnit_(roughnessUnit),
      lbCat_(new QListWidget),
      lvTypes_(new QTreeWidget),
      addCatBtn_(MakeButton("AddCatBtn", N_("Add"))),
      editCatBtn_(MakeButton("EditCatBtn", N_("Edit"))),
      deleteCatBtn_(MakeButton("DeleteCatBtn", N_("Delete"))),
      addTypeBtn_(MakeButton("AddTypeBtn", N_("Add"))),
      editTypeBtn_(MakeButton("EditTypeBtn", N_("Edit"))),
      deleteTypeBtn_(MakeButton("DeleteTypeBtn", N_("Delete"))),
      loadDefBtn_(MakeButton("LoadDefBtn", N_("Load default pipes"))) {
  setObjectName("EditPipeDlg");
  setWindowTitle(Tr("Edit Pipes"));
  // Defaults are supplied only when the environment brings none, so a caller may inject its own
  // question and message handlers. All later code calls them without checking.
  if (!environment_.Confirm) environment_.Confirm = ConfirmWithBox;
  if (environment_.Boxes == nullptr) environment_.Boxes = &PlatformMessageBoxes();
  lbCat_->setObjectName("LBCat");
  lvTypes_->setObjectName("LVTypes");
  lvTypes_->setRootIsDecorated(false);
  lvTypes_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvTypes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SetPipeTypeColumns(lvTypes_, diameterUnit_, roughnessUnit_);
  // Every column in view.
  lvTypes_->setMinimumWidth(5 * PipeValueColumnWidth(*lvTypes_) + 2 * lvTypes_->frameWidth() +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // The type list is made tall enough for about 16 text lines.
  lvTypes_->setMinimumHeight(lvTypes_->fontMetrics().height() * 16);

  auto* catButtons = new QHBoxLayout;
  for (QPushButton* button : {addCatBtn_, editCatBtn_, deleteCatBtn_}) catButtons->addWidget(button);
  auto* typeButtons = new QHBoxLayout;
  for (QPushButton* button : {addTypeBtn_, editTypeBtn_, deleteTypeBtn_}) typeButtons->addWidget(button);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(Tr("Categories:")), 0, 0);
  grid->addWidget(lbCat_, 1, 0);
  grid->addLayout(catButtons, 2, 0);
  grid->addWidget(new QLabel(Tr("Pipe types:")), 0, 1);
  grid->addWidget(lvTypes_, 1, 1);
  grid->addLayout(typeButtons, 2, 1);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(0, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(loadDefBtn_);
  bottom->addStretch(1);
  QPushButton* okBtn = MakeButton("OKBtn", N_("OK"));
  QPushButton* cancelBtn = MakeButton("CancelBtn", N_("Cancel"));
  okBtn->setDefault(true);
  bottom->addWidget(okBtn);
  bottom->addWidget(cancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(bottom);

  // A change of category row rebuilds the type list; double-clicks act as the Edit buttons.
  connect(lbCat_, &QListWidget::currentRowChanged, this, [this] { LBCatClick(); });
  connect(lbCat_, &QListWidget::itemDoubleClicked, this, [this] { EditCatBtnClick(); });
  connect(lvTypes_, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
  connect(lvTypes_, &QTreeWidget::itemDoubleClicked, this, [this] { EditTypeBtnClick(); });
  connect(addCatBtn_, &QPushButton::clicked, this, &TEditPipeDlg::AddCatBtnClick);
  connect(editCatBtn_, &QPushButton::clicked, this, &TEditPipeDlg::EditCatBtnClick);
  connect(deleteCatBtn_, &QPushButton::clicked, this, &TEditPipeDlg::DeleteCatBtnClick);
  connect(addTypeBtn_, &QPushButton::clicked, this, &TEditPipeDlg::AddTypeBtnClick);
  connect(editTypeBtn_, &QPushButton::clicked, this, &TEditPipeDlg::EditTypeBtnClick);
  connect(deleteTypeBtn_, &QPushButton::clicked, this, &TEditPipeDlg::DeleteTypeBtnClick);
  connect(loadDefBtn_, &QPushButton::clicked, this, &TEditPipeDlg::LoadDefBtnClick);
  connect(okBtn, &QPushButton::clicked, this, &TEditPipeDlg::OKBtnClick);
  connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  // Loading runs only after every widget and connection exists, because ListCategories drives the
  // handlers directly.
  ReportProblems(
      pipes_.LoadFromFileOrShipped(environment_.UserPipes, environment_.ProgramPipes, environment_.LanguageCode));
  ListCategories();
}

// Nothing is shown for an empty list. Otherwise the list passes through ShortenedProblemList and
// is joined into a single error box.
void TEditPipeDlg::ReportProblems(const std::vector<std::string>& problems) {
  if (problems.empty()) return;
  QStringList lines;
  for (const std::string& problem : ShortenedProblemList(problems)) lines << ToQString(problem);
  environment_.Boxes->Error(this, lines.join(kLineBreak));
}

// Only EPipeDataError is caught and reported, with false returned; any other exception propagates
// to the caller.
template <class Edit>
bool TEditPipeDlg::TryEdit(Edit&& edit) {
  try {
    edit();
    return true;
  } catch (const EPipeDataError& error) {
    environment_.Boxes->Error(this, ToQString(error.what()));
    return false;
  }
}

void TEditPipeDlg::ListCategories() {
  // Signals are blocked so clearing and refilling does not run LBCatClick for each row;
  // SelectCategory then runs it once.
  const QSignalBlocker blocker(lbCat_);
  lbCat_->clear();
  for (int i = 0; i < pipes_.Count(); ++i) lbCat_->addItem(ToQString(pipes_.GetCategory(i).Caption()));
  // Every category's name read whole.
  lbCat_->setMinimumWidth(lbCat_->sizeHintForColumn(0) + 2 * lbCat_->frameWidth() +
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // Selects the first category, or none (-1) when the catalogue is empty.
  SelectCategory(pipes_.Count() > 0 ? 0 : -1);
}

// The row is set silently and LBCatClick is then called directly. The type list is therefore
// refreshed exactly once, even when the row did not change and currentRowChanged would not fire.
void TEditPipeDlg::SelectCategory(int index) {
  {
    const QSignalBlocker blocker(lbCat_);
    lbCat_->setCurrentRow(index);
  }
  LBCatClick();
}

// Returns null when nothing is selected (row -1) or when the row lies outside pipes_.
TPipeTypes* TEditPipeDlg::SelectedCategory() {
  const int row = lbCat_->currentRow();
  return row >= 0 && row < pipes_.Count() ? &pipes_.GetCategory(row) : nullptr;
}

void TEditPipeDlg::LBCatClick() {
  {
    // Blocking keeps currentItemChanged from running UpdateButtons for each inserted row; it runs
    // once after the block.
    const QSignalBlocker blocker(lvTypes_);
    lvTypes_->clear();
    if (const TPipeTypes* category = SelectedCategory()) {
      for (int i = 0; i < category->Count(); ++i) AddPipeTypeRow(lvTypes_, *category, i, diameterUnit_, roughnessUnit_);
      // The first type becomes current, so Edit and Delete are usable at once.
      if (lvTypes_->topLevelItemCount() > 0) lvTypes_->setCurrentItem(lvTypes_->topLevelItem(0));
    }
  }
  UpdateButtons();
}

// Adding a type needs only a category; editing or deleting one also needs a current type row.
void TEditPipeDlg::UpdateButtons() {
  const bool category = SelectedCategory() != nullptr;
  const bool type = category && lvTypes_->currentItem() != nullptr;
  editCatBtn_->setEnabled(category);
  deleteCatBtn_->setEnabled(category);
  addTypeBtn_->setEnabled(category);
  editTypeBtn_->setEnabled(type);
  deleteTypeBtn_->setEnabled(type);
}

// ---- Categories -----------------------------------------------------------------

void TEditPipeDlg::AddCatBtnClick() {
  // The new category's unit starts as the dialog's diameter unit.
  TAddPipeCatDlg dialog(Tr("Add Pipe Category"), this);
  dialog.SetUnit(diameterUnit_);
  if (dialog.exec() != QDialog::Accepted) return;
  TPipeTypes category;
  category.SectionName = dialog.Name();
  category.Description = dialog.Description();
  category.Units = dialog.GetUnit();
  // When Add refuses the category, the list stays as it was.
  if (!TryEdit([&] { pipes_.Add(category); })) return;
  // The appended list item and the selection of Count() - 1 both take the new category to be the
  // last one in pipes_.
  lbCat_->addItem(ToQString(category.Caption()));
  SelectCategory(pipes_.Count() - 1);
}

void TEditPipeDlg::EditCatBtnClick() {
  // The row is read before SelectedCategory validates it; an invalid row returns there.
  const int row = lbCat_->currentRow();
  if (SelectedCategory() == nullptr) return;
  // A copy is edited, so pipes_ is untouched if the dialog is cancelled or the change is refused.
  TPipeTypes changed = pipes_.GetCategory(row);
  TAddPipeCatDlg dialog(Tr("Edit Pipe Category"), this);
  dialog.SetName(changed.SectionName);
  dialog.SetDescription(changed.Description);
  dialog.SetUnit(changed.Units);
  if (dialog.exec() != QDialog::Accepted) return;
  // The types keep their stored numbers: they are read in the new unit.
  changed.SectionName = dialog.Name();
  changed.Description = dialog.Description();
  changed.Units = dialog.GetUnit();
  // Builds a fresh catalogue by adding every category in order, with the changed one in its place.
  // The changed category goes through the same checks Add applies, and pipes_ is replaced only
  // when every Add succeeds.
  TPipes edited;
  const bool done = TryEdit([&] {
    for (int i = 0; i < pipes_.Count(); ++i) edited.Add(i == row ? changed : pipes_.GetCategory(i));
  });
  if (!done) return;
  pipes_ = std::move(edited);
  // SelectCategory also refills the type list, whose rows are read in the category's possibly new
  // unit.
  lbCat_->item(row)->setText(ToQString(changed.Caption()));
  SelectCategory(row);
}

void TEditPipeDlg::DeleteCatBtnClick() {
  const int row = lbCat_->currentRow();
  if (SelectedCategory() == nullptr) return;
  // Nothing is deleted unless the injected Confirm returns true; the question names the category
  // by its list text.
  if (!environment_.Confirm(this, Tr("Are you sure you want to delete") + kLineBreak + lbCat_->item(row)->text()))
    return;
  // The catalogue entry goes first, then the matching list item. Signals stay blocked during
  // removal so no handler sees the list and pipes_ out of step.
  pipes_.Delete(row);
  {
    const QSignalBlocker blocker(lbCat_);
    delete lbCat_->takeItem(row);
  }
  // The selection moves to the row now in that place, or to the new last row. For example,
  // deleting row 2 of 3 leaves 2 categories and selects row 1; deleting the only category selects
  // none.
  SelectCategory(RowAfterDelete(row, pipes_.Count()));
}

// ---- Types ----------------------------------------------------------------------

void TEditPipeDlg::AddTypeFromDialog(const TAddPipeTypeDlg& dialog) {
  TPipeTypes* category = SelectedCategory();
  if (category == nullptr) return;
  const bool added = TryEdit(
      [&] { category->AddType(dialog.TypeName(), MakePipeTypeInfo(dialog.Din(), dialog.Dout(), dialog.Eps())); });
  // The new type is taken to be the category's last one, matching the appended row.
  if (added) AddPipeTypeRow(lvTypes_, *category, category->Count() - 1, diameterUnit_, roughnessUnit_);
}

void TEditPipeDlg::AddTypeBtnClick() {
  TPipeTypes* category = SelectedCategory();
  if (category == nullptr) return;
  // The callback needs the dialog itself, which does not exist yet when the lambda is built. The
  // pointer is filled in right after construction, so the callback must not run during the
  // dialog's constructor.
  TAddPipeTypeDlg* shown = nullptr;
  TAddPipeTypeDlg dialog(Tr("Add Pipe Type"), [this, &shown] { AddTypeFromDialog(*shown); }, this);
  shown = &dialog;
  dialog.SetUnit(category->Units);
  if (dialog.exec() != QDialog::Accepted) return;
  // After OK, the fields are added only when the dialog reports them Modified.
  if (dialog.Modified()) AddTypeFromDialog(dialog);
  // The last row, normally the newest type, becomes current.
  if (lvTypes_->topLevelItemCount() > 0)
    lvTypes_->setCurrentItem(lvTypes_->topLevelItem(lvTypes_->topLevelItemCount() - 1));
}

void TEditPipeDlg::EditTypeBtnClick() {
  TPipeTypes* category = SelectedCategory();
  QTreeWidgetItem* item = lvTypes_->currentItem();
  if (category == nullptr || item == nullptr) return;
  // Tree rows are built in catalogue order, so the row index is the type index.
  const int index = lvTypes_->indexOfTopLevelItem(item);
  const TPipeTypeInfo& info = category->GetTypeInfo(index);
  // The edit dialog gets no callback; its result is applied only after OK.
  TAddPipeTypeDlg dialog(Tr("Edit Pipe Type"), {}, this);
  dialog.SetUnit(category->Units);
  dialog.SetTypeName(category->TypeName(index));
  dialog.SetDin(info.Din);
  dialog.SetDout(info.Dout);
  dialog.SetEps(info.Eps);
  if (dialog.exec() != QDialog::Accepted) return;
  // ReplaceType may refuse the values; the tree is then left as it was.
  const bool replaced = TryEdit([&] {
    category->ReplaceType(index, dialog.TypeName(), MakePipeTypeInfo(dialog.Din(), dialog.Dout(), dialog.Eps()));
  });
  if (!replaced) return;
  // The row is rebuilt from the catalogue, so it shows the stored values converted just as the
  // other rows are. Signals are blocked while the old item is deleted and the new one moved.
  const QSignalBlocker blocker(lvTypes_);
  delete item;
  AddPipeTypeRow(lvTypes_, *category, index, diameterUnit_, roughnessUnit_);
  // AddPipeTypeRow appended the row: it goes back into its place.
  QTreeWidgetItem* row = lvTypes_->takeTopLevelItem(lvTypes_->topLevelItemCount() - 1);
  lvTypes_->insertTopLevelItem(index, row);
  lvTypes_->setCurrentItem(row);
}

void TEditPipeDlg::DeleteTypeBtnClick() {
  TPipeTypes* category = SelectedCategory();
  QTreeWidgetItem* item = lvTypes_->currentItem();
  if (category == nullptr || item == nullptr) return;
  const int index = lvTypes_->indexOfTopLevelItem(item);
  if (!environment_.Confirm(this, Tr("Are you sure you want to delete") + kLineBreak +
                                      ToQString(category->TypeName(index))))
    return;
  // The catalogue entry is removed first, so RowAfterDelete sees the new count.
  category->Delete(index);
  {
    const QSignalBlocker blocker(lvTypes_);
    delete item;
    const int next = RowAfterDelete(index, category->Count());
    if (next >= 0) lvTypes_->setCurrentItem(lvTypes_->topLevelItem(next));
  }
  // Called explicitly because the block above silenced currentItemChanged. For example, deleting
  // the only type leaves next at -1, and Edit and Delete become disabled.
  UpdateButtons();
}

// ---- Whole catalogue ------------------------------------------------------------

void TEditPipeDlg::LoadDefBtnClick() {
  if (!environment_.Confirm(this, Tr("Are you sure you want to load default pipes?") + kLineBreak +
                                      Tr("This will delete all pipes you have added yourself!")))
    return;
  // LoadFromFile can both return problems and throw; both kinds are reported the same way.
  try {
    ReportProblems(pipes_.LoadFromFile(environment_.ProgramPipes, environment_.LanguageCode));
  } catch (const std::exception& error) {
    ReportProblems({error.what()});
  }
  // The lists are rebuilt even after a failure, so they show whatever pipes_ now holds.
  ListCategories();
}

void TEditPipeDlg::OKBtnClick() {
  try {
    // The dialog is accepted only after the user file has been written successfully.
    pipes_.SaveToFile(environment_.UserPipes, environment_.LanguageCode);
  } catch (const std::exception& error) {
    // The old file stays; the dialog stays open with the edits.
    environment_.Boxes->Error(this, ToQString(error.what()));
    return;
  }
  accept();
}

}  // namespace quelvor
