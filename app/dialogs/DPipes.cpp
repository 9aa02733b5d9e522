/*
 * Lets the user choose a catalogue pipe, set a length and edit fittings for a pipe line.
 * SetPipeLine copies the line's pipe, length and fittings into member state and then builds one
 * tab per catalogue category, up to MaxPipeCategoryTabs, from the user or shipped file.
 * StorePipeLine writes that state back into a line; it is used to check the input before OK
 * accepts and to save default fittings. OKBtnClick replaces the remembered pipe only when a row is
 * highlighted in the current tab; otherwise the line keeps its own pipe. SetPipeLine must run
 * before the tabs exist or units are set, since the constructor builds neither.
 */
#include "app/dialogs/DPipes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "app/widgets/UEditValues.h"
#include "controls/CvlkItemGrid.h"
#include "controls/CvlkNumInp.h"
#include "controls/CvlkSpin.h"
#include "controls/vlkDialogButtons.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {
namespace {

QPushButton* MakeButton(const char* name, const char* caption) {
  auto* button = new QPushButton(Tr(caption));
  button->setObjectName(name);
  return button;
}

// Text that does not parse as a number in the current decimal separator reads as 0, including an
// "NA" cell.
double ShownNumber(const QString& text) { return TextToFloat(ToUtf8(text), DecimalSeparator()).value_or(0); }

}  // namespace

// A tab page holding only a type list, without margins.
TLVTabSheet::TLVTabSheet(QWidget* parent) : QWidget(parent), listView_(new QTreeWidget) {
  listView_->setObjectName("LVPipeTypes");
  listView_->setRootIsDecorated(false);
  listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(listView_);
}

TPipesDlg::TPipesDlg(const TPipeDialogEnvironment& environment, QWidget* parent)
    : QDialog(parent),
      environment_(environment),
      pcPipeTypes_(new QTabWidget),
      lblPipeLength_(new QLabel),
      editLength_(new TvlkNumInp),
      sgPipeLine_(new TvlkItemGrid) {
  setObjectName("PipesDlg");
  setWindowTitle(Tr("Pipes"));
  if (!environment_.Confirm) environment_.Confirm = ConfirmWithBox;
  if (environment_.Boxes == nullptr) environment_.Boxes = &PlatformMessageBoxes();
  pcPipeTypes_->setObjectName("PCPipeTypes");
  pcPipeTypes_->setUsesScrollButtons(true);
  lblPipeLength_->setObjectName("LblPipeLength");
  editLength_->setObjectName("EditLength");
  editLength_->SetNumericType(TNumericType::ntFixed);
  editLength_->SetDecimals(2);
  editLength_->SetValidate(TValidate::vaMessage);
  sgPipeLine_->setObjectName("SGPipeLine");
  // Column 0 is the fitting name, column 1 the loss coefficient as a float and column 2 the count
  // as an integer. Row 0 is a fixed caption row.
  TColumnKinds kinds;
  kinds.SetKind(0, {ceText, erDataRows, 0});
  kinds.SetKind(1, {ceFloat, erDataRows, 1});
  kinds.SetKind(2, {ceInteger, erDataRows, 1});
  sgPipeLine_->SetColumnKinds(kinds);
  sgPipeLine_->SetColCount(3);
  sgPipeLine_->SetFixedCols(0);
  sgPipeLine_->SetFixedRows(1);
  // The only integer column is the count: one outside its range is named when left.
  sgPipeLine_->IntEditor()->SetMinValue(0);
  sgPipeLine_->IntEditor()->SetMaxValue(MaxFittingNumber);
  sgPipeLine_->SetMessageBoxes(*environment_.Boxes);
  sgPipeLine_->IntEditor()->SetMessageBoxes(*environment_.Boxes);
  sgPipeLine_->FloatEditor()->SetMessageBoxes(*environment_.Boxes);
  editLength_->SetMessageBoxes(*environment_.Boxes);
  sgPipeLine_->setMinimumHeight(160);

  QPushButton* addFittingBtn = MakeButton("AddFittingBtn", N_("Add fitting"));
  QPushButton* saveDefFittings = MakeButton("SaveDefFittings", N_("Save as default fittings"));
  QPushButton* okBtn = MakeButton("OKBtn", N_("OK"));
  QPushButton* cancelBtn = MakeButton("CancelBtn", N_("Cancel"));
  AbandonInputsOnClick(*cancelBtn);
  QPushButton* editPipeBtn = MakeButton("EditPipeBtn", N_("Edit pipes"));
  okBtn->setDefault(true);
  // With a read-only reason, the two commands that write user files are disabled and the reason
  // becomes their tooltip; their handlers also check it.
  if (!environment_.ReadOnlyReason.empty()) {
    for (QPushButton* button : {saveDefFittings, editPipeBtn}) {
      button->setEnabled(false);
      button->setToolTip(ToQString(environment_.ReadOnlyReason));
    }
  }

  auto* length = new QHBoxLayout;
  length->addWidget(lblPipeLength_);
  length->addWidget(editLength_);
  length->addStretch(1);
  length->addWidget(editPipeBtn);
  auto* fittingButtons = new QHBoxLayout;
  fittingButtons->addWidget(addFittingBtn);
  fittingButtons->addWidget(saveDefFittings);
  fittingButtons->addStretch(1);
  fittingButtons->addWidget(okBtn);
  fittingButtons->addWidget(cancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pcPipeTypes_, 3);
  layout->addLayout(length);
  layout->addWidget(sgPipeLine_, 2);
  layout->addLayout(fittingButtons);

  connect(addFittingBtn, &QPushButton::clicked, this, &TPipesDlg::AddFittingBtnClick);
  connect(saveDefFittings, &QPushButton::clicked, this, &TPipesDlg::SaveDefFittingsClick);
  connect(editPipeBtn, &QPushButton::clicked, this, &TPipesDlg::EditPipeBtnClick);
  connect(okBtn, &QPushButton::clicked, this, &TPipesDlg::OKBtnClick);
  connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Every column of a type list in view, and every button's text (an
  // explicit least width would otherwise squeeze the button rows).
  setMinimumWidth(std::max(5 * PipeValueColumnWidth(*this) + 60, layout->minimumSize().width()));
  resize(minimumWidth() + 40, 520);
}

void TPipesDlg::SetPipeLine(const TvlkPipeLine& line, ConvTypeNumber diameterUnit, ConvTypeNumber roughnessUnit,
                            ConvTypeNumber lengthUnit, bool linePipeShown) {
  diameterUnit_ = diameterUnit;
  roughnessUnit_ = roughnessUnit;
  lengthUnit_ = lengthUnit;
  // The line's pipe indexes and names are remembered, so OK without a highlighted row stores them
  // unchanged.
  selectedKind_ = line.PipeKind;
  selectedType_ = line.PipeType;
  // Until a pipe is chosen, the line keeps its own.
  selectedDiameter_ = line.Diameter;
  selectedRoughness_ = line.Roughness;
  selectedTypeName_ = line.TypeName;
  selectedKindName_ = line.KindName;
  // The line's pipe is highlighted in its tab only when the caller says it is a catalogue pipe.
  highlightLinePipe_ = linePipeShown;
  pipeChosen_ = false;
  shownTypeName_ = line.TypeName;
  shownKindName_ = line.KindName;
  // Shown anew in the unit; the line's own number stays as it was given.
  givenLength_ = line.Length;
  // When the length cannot be expressed in lengthUnit, the edit keeps its previous text.
  if (const std::optional<double> length = line.Length.In(lengthUnit)) ShowEditValue(*editLength_, *length);
  // Records what the edit now shows, so StorePipeLine can tell an untouched length from an edited
  // one.
  lengthShown_ = EditValue(*editLength_);
  lblPipeLength_->setText(Tr("Selected pipe length") + ": " + ToQString(ConvTypeBracketSymbol(lengthUnit)));
  FillFittingsGrid(line);
  // The tabs are loaded after the units are set, because their rows are converted into
  // diameterUnit_ and roughnessUnit_.
  LoadPipeTabs();
}

void TPipesDlg::ShowLength(const TPipeQuantity& length) {
  ShowPipeQuantity(*editLength_, length, lengthUnit_);
  // The given length is replaced only when the quantity has a value. lengthShown_ is refreshed
  // either way, so an untouched edit stores givenLength_.
  if (length.Value) givenLength_ = {*length.Value, length.Unit};
  lengthShown_ = EditValue(*editLength_);
}

void TPipesDlg::FillFittingsGrid(const TvlkPipeLine& line) {
  // A snapshot of the shown fittings, used by StorePipeLine to carry each row's Standard flag.
  shownFittings_ = line.Fittings();
  sgPipeLine_->Clear();
  // Row 0 holds the captions, and there is always at least one data row. For example, 3 fittings
  // give 4 rows, and none give 2.
  sgPipeLine_->SetRowCount(std::max(line.Count() + 1, 2));
  sgPipeLine_->SetCells(0, 0, ToUtf8(Tr("Fitting")));
  sgPipeLine_->SetCells(1, 0, ToUtf8(Tr("Loss coefficient")));
  sgPipeLine_->SetCells(2, 0, ToUtf8(Tr("Number")));
  for (int i = 0; i < line.Count(); ++i) {
    const TFitting& fitting = line.GetFitting(i);
    sgPipeLine_->SetText(0, i + 1, ShownFittingName(fitting.Name));
    sgPipeLine_->SetFloat(1, i + 1, fitting.KValue);
    sgPipeLine_->SetInt(2, i + 1, fitting.Number);
  }
  sgPipeLine_->SetDefaultRowHeight(QFontMetrics(sgPipeLine_->font()).height() + 6);
  sgPipeLine_->AutoSizeColumns();
}

void TPipesDlg::LoadPipeTabs() {
  // Old tabs are deleted and the catalogue is reread on every call, so edits saved by the Edit
  // Pipes dialog appear here.
  while (pcPipeTypes_->count() > 0) {
    QWidget* tab = pcPipeTypes_->widget(0);
    pcPipeTypes_->removeTab(0);
    delete tab;
  }
  std::vector<std::string> problems =
      pipes_.LoadFromFileOrShipped(environment_.UserPipes, environment_.ProgramPipes, environment_.LanguageCode);
  const int shown = std::min(pipes_.Count(), MaxPipeCategoryTabs);
  // When categories are cut off, a note saying so is put first among the problems.
  if (shown < pipes_.Count())
    problems.insert(problems.begin(), TranslateTextWith(N_("The pipe catalogue holds %1 categories; the first %2 are shown."),
                                         std::to_string(pipes_.Count()), std::to_string(shown)));
  if (!problems.empty()) {
    QStringList lines;
    for (const std::string& problem : ShortenedProblemList(std::move(problems))) lines << ToQString(problem);
    environment_.Boxes->Error(this, lines.join(QStringLiteral("\n\r")));
  }
  for (int i = 0; i < shown; ++i) AddCategoryTab(pipes_.GetCategory(i));
  // The tabs' lists come first on Tab, as they stand at the top.
  QWidget* previous = pcPipeTypes_;
  for (int i = 0; i < pcPipeTypes_->count(); ++i) {
    QWidget* list = static_cast<TLVTabSheet*>(pcPipeTypes_->widget(i))->ListView();
    QWidget::setTabOrder(previous, list);
    previous = list;
  }
  // Nothing to select without tabs; this also keeps the clamp below from getting an upper bound
  // under its lower one.
  if (pcPipeTypes_->count() == 0) return;
  // A remembered kind beyond the tabs falls on the last tab. For example, kind 7 with 3 tabs gives
  // 2.
  const int kind = std::clamp(selectedKind_, 0, pcPipeTypes_->count() - 1);
  pcPipeTypes_->setCurrentIndex(kind);
  QTreeWidget* list = static_cast<TLVTabSheet*>(pcPipeTypes_->widget(kind))->ListView();
  // A typed diameter is no catalogue pipe: nothing is highlighted for OK to take.
  if (highlightLinePipe_ && selectedType_ >= 0 && selectedType_ < list->topLevelItemCount())
    list->setCurrentItem(list->topLevelItem(selectedType_));
}

void TPipesDlg::AddCategoryTab(const TPipeTypes& category) {
  auto* sheet = new TLVTabSheet;
  QTreeWidget* list = sheet->ListView();
  SetPipeTypeColumns(list, diameterUnit_, roughnessUnit_);
  for (int i = 0; i < category.Count(); ++i) AddPipeTypeRow(list, category, i, diameterUnit_, roughnessUnit_);
  // A double-click on a type acts as OK.
  connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OKBtnClick(); });
  pcPipeTypes_->addTab(sheet, ToQString(category.Caption()));
}

bool TPipesDlg::LineAcceptable() {
  try {
    // Builds a throwaway line only to run StorePipeLine's checks; its refusal is reported and OK
    // is abandoned.
    TvlkPipeLine check;
    StorePipeLine(check, false);
    return true;
  } catch (const EPipeDataError& error) {
    environment_.Boxes->Error(this, ToQString(error.what()));
    return false;
  }
}

void TPipesDlg::OKBtnClick() {
  // A cell still being typed into counts: stored, or named and OK refused.
  if (!sgPipeLine_->EndEditing() || !LineAcceptable()) return;
  auto* sheet = static_cast<TLVTabSheet*>(pcPipeTypes_->currentWidget());
  // The highlighted pipe: a list given the focus has a current row that is
  // not highlighted, and no choice.
  const QList<QTreeWidgetItem*> highlighted =
      sheet != nullptr ? sheet->ListView()->selectedItems() : QList<QTreeWidgetItem*>{};
  // Only the first highlighted item counts, and only in the current tab.
  QTreeWidgetItem* item = highlighted.isEmpty() ? nullptr : highlighted.first();
  pipeChosen_ = item != nullptr;
  // Without a choice the line keeps its pipe, and the fields what they show.
  if (item != nullptr) {
    const int kind = pcPipeTypes_->currentIndex();
    const int type = sheet->ListView()->indexOfTopLevelItem(item);
    const std::string typeName = ToUtf8(item->text(0));
    // The line's own pipe keeps its caption, in the language it was chosen in.
    const bool samePipe =
        !shownKindName_.empty() && kind == selectedKind_ && type == selectedType_ && typeName == shownTypeName_;
    selectedKind_ = kind;
    selectedType_ = type;
    // The catalogue's own dimensions, whatever unit and decimals the list shows them in.
    const TPipeTypes& category = pipes_.GetCategory(kind);
    const TPipeTypeInfo& info = category.GetTypeInfo(type);
    // Each conversion is tried only to see whether it succeeds.
    const std::optional<double> diameter = PipeValueIn(info.Din, category.Units, diameterUnit_);
    const std::optional<double> roughness = PipeValueIn(info.Eps, category.Units, roughnessUnit_);
    // When the value converts, the catalogue's own number and unit are stored, so no rounding from
    // the list's display is kept. Otherwise the shown text is parsed in the shown unit, which
    // gives 0 for an unparsable cell.
    selectedDiameter_ = diameter ? TLineDimension{info.Din, category.Units}
                                 : TLineDimension{ShownNumber(item->text(1)), diameterUnit_};
    selectedRoughness_ = roughness ? TLineDimension{info.Eps, category.Units}
                                   : TLineDimension{ShownNumber(item->text(4)), roughnessUnit_};
    selectedTypeName_ = typeName;
    // A different pipe takes the current tab's caption as its kind name.
    selectedKindName_ = samePipe ? shownKindName_ : ToUtf8(pcPipeTypes_->tabText(kind));
  }
  accept();
}

void TPipesDlg::StorePipeLine(TvlkPipeLine& line, bool fittingsOnly) const {
  line.Clear();
  // Default fittings carry no pipe, no length and, below, zero counts.
  if (fittingsOnly) {
    line.Diameter = line.Roughness = line.Length = {};
    line.PipeKind = line.PipeType = 0;
    line.TypeName.clear();
    line.KindName.clear();
  } else {
    line.Diameter = selectedDiameter_;
    line.Roughness = selectedRoughness_;
    const std::optional<double> length = EditValue(*editLength_);
    // An untouched length keeps its original number and unit exactly. For example, a given 3.456 m
    // shown as "3.46" stays 3.456 m. An edited length is stored as typed in lengthUnit_, falling
    // back to GetValue when the edit yields no value.
    if (length && length == lengthShown_)
      line.Length = givenLength_;
    else
      line.Length = {length.value_or(static_cast<double>(editLength_->GetValue())), lengthUnit_};
    // A document would keep it and name it damaged when opened.
    if (!(line.Length.Value >= 0) || !std::isfinite(line.Length.Value))
      throw EPipeDataError(TranslateTextWith(N_("The pipe length must be a number not below zero: %1 %2"),
                                             ToUtf8(editLength_->text()), ConvTypeSymbol(lengthUnit_)));
    line.PipeKind = selectedKind_;
    line.PipeType = selectedType_;
    line.TypeName = selectedTypeName_;
    line.KindName = selectedKindName_;
  }
  // Row 0 holds captions; rows whose name is blank after trimming are skipped.
  for (int row = 1; row < sgPipeLine_->RowCount(); ++row) {
    std::string name = sgPipeLine_->GetText(0, row);
    TrimLeadingSpaces(TrimTrailingSpaces(name));
    if (name.empty()) continue;
    TFitting fitting;
    fitting.Name = StoredFittingName(name);
    fitting.KValue = static_cast<double>(sgPipeLine_->GetFloat(1, row));
    // A count outside its range is refused by AddFitting, not taken as another.
    fitting.Number = fittingsOnly ? 0 : sgPipeLine_->GetInt(2, row);
    // Rows are only ever added: row r shows fitting r - 1 of the line.
    const auto shown = static_cast<std::size_t>(row - 1);
    // The Standard flag is carried over only when the row still holds the name of the fitting it
    // was filled with.
    if (shown < shownFittings_.size() && shownFittings_[shown].Name == fitting.Name)
      fitting.Standard = shownFittings_[shown].Standard;
    line.AddFitting(fitting);
  }
}

void TPipesDlg::AddFittingBtnClick() {
  // Adds one empty row at the end and fills it with the grid's defaults.
  sgPipeLine_->SetRowCount(sgPipeLine_->RowCount() + 1);
  sgPipeLine_->FillDefaults();
}

void TPipesDlg::SaveDefFittingsClick() {
  if (!environment_.ReadOnlyReason.empty()) return;
  try {
    TvlkPipeLine defaults;
    // Stores fittings only, so the pipe, the length and every count are left empty or zero.
    StorePipeLine(defaults, true);
    SaveDefaultFittings(environment_.Fittings, defaults);
  } catch (const std::exception& error) {
    // Any std::exception from building or saving the defaults is shown; the dialog stays open.
    environment_.Boxes->Error(this, ToQString(error.what()));
  }
}

void TPipesDlg::EditPipeBtnClick() {
  if (!environment_.ReadOnlyReason.empty()) return;
  // The sub-dialog gets the same environment, so it uses the same files and message handlers. The
  // tabs are rebuilt only when it was accepted, that is, after it saved.
  TEditPipeDlg dialog(environment_, diameterUnit_, roughnessUnit_, this);
  if (dialog.exec() == QDialog::Accepted) LoadPipeTabs();
}

}  // namespace quelvor
