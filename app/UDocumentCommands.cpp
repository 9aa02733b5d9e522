#include "app/UDocumentCommands.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>

#include <algorithm>
#include <exception>

#include "app/engine/UFluidLists.h"
#include "app/MQuelvor.h"
#include "app/pages/UPressureDropPage.h"
#include "app/widgets/UEditValues.h"
#include "controls/CvlkNumInp.h"
#include "controls/CvlkNumInpModel.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "core/CvlkBinaryIniFile.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"
#include "core/vlkUserNumber.h"

namespace quelvor {
namespace {

// The page controls whose page in front a document keeps; the compare ones
// exist once the compare pages are built.
QTabWidget* Pages(const TFormQuelvor& window, const char* name) { return window.findChild<QTabWidget*>(name); }

int PageIndex(const TFormQuelvor& window, const char* name) {
  const QTabWidget* pages = Pages(window, name);
  return pages != nullptr ? std::max(pages->currentIndex(), 0) : 0;
}

void ShowPageIndex(const TFormQuelvor& window, const char* name, int index) {
  QTabWidget* pages = Pages(window, name);
  if (pages != nullptr && index >= 0 && index < pages->count()) pages->setCurrentIndex(index);
}

// The quantity an edit holds at full precision, not its rounded text; empty
// for an empty edit and for the "-" of a counterpart the page has none for.
std::optional<double> HeldNumber(const TvlkNumInpModel& model) {
  const std::optional<long double> number = model.Number();
  return number ? std::optional<double>(static_cast<double>(*number)) : std::nullopt;
}

// The text an edit shows its number with, as a document keeps it.
TShownText HeldText(const TvlkNumInpModel& model) { return {model.Number() ? model.SavedText() : std::string()}; }

// A document's number into a properties edit as the user gave it, shown as
// its field showed it; no number leaves it empty.
void TypeSaved(TPropertiesPage& page, TPropEdit edit, std::optional<double> number, const TShownText& shown) {
  if (number)
    page.TypeNumber(edit, *number, shown.Text);
  else
    page.TypeText(edit, {});
}

// The properties inputs that belong to the fluid; the pipe's do not.
template <class Info>
auto FluidInputs(Info& info) {
  return std::tie(info.TradeName, info.T, info.Tf, info.Conc, info.ConcUnit, info.ConcValue, info.Shown.T,
                  info.Shown.Tf, info.Shown.ConcValue);
}

}  // namespace

TDocumentCommands::TDocumentCommands(TFormQuelvor& window)
    : QObject(&window), window_(window), handler_(std::make_unique<TvlkOpenSaveHandler>(dialogs_)) {
  handler_->SetDefaultExt(ToQString(InputFileExtension.substr(1)));
  handler_->OnNewFile = [this] {
    ResetInputs(true);
    MarkUnchanged();
  };
  handler_->OnOpenFile = [this](const QStringList& files) {
    if (files.isEmpty()) return;
    LoadInputFile(files.first());
    MarkUnchanged();
  };
  handler_->OnSaveFile = [this](const QString& fileName) {
    SaveInputFile(fileName);
    MarkUnchanged();
  };
  handler_->OnFileNameChange = [this] {
    named_ = true;
    ShowCaption();
  };

  QMenu* menu = window_.FileMenu();
  QAction* before = menu->actions().isEmpty() ? nullptr : menu->actions().first();
  const auto add = [&](const char* name, QKeySequence shortcut, void (TDocumentCommands::*command)()) {
    auto* action = new QAction(menu);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, command);
    menu->insertAction(before, action);
    return action;
  };
  newAction_ = add("FileNewCmd", QKeySequence(Qt::CTRL | Qt::Key_N), &TDocumentCommands::FileNew);
  openAction_ = add("FileOpenCmd", QKeySequence(Qt::CTRL | Qt::Key_O), &TDocumentCommands::FileOpen);
  saveAction_ = add("FileSaveCmd", QKeySequence(Qt::CTRL | Qt::Key_S), &TDocumentCommands::FileSave);
  saveAsAction_ = add("FileSaveAsCmd", QKeySequence(), &TDocumentCommands::FileSaveAs);
  menu->insertSeparator(saveAction_);
  menu->insertSeparator(before);
  RetranslateUi();
}

TDocumentCommands::~TDocumentCommands() = default;

void TDocumentCommands::RetranslateUi() {
  handler_->RetranslateUntitled();
  handler_->Filter = Tr("Input files (*.quelvor)|*.quelvor");
  const std::pair<QAction*, std::pair<const char*, const char*>> actions[] = {
      {newAction_, {N_("New"), N_("New inputs")}},
      {openAction_, {N_("Open..."), N_("Open inputs")}},
      {saveAction_, {N_("Save"), N_("Save inputs")}},
      {saveAsAction_, {N_("Save As..."), N_("Save inputs as")}}};
  for (const auto& [action, texts] : actions) {
    action->setText(Tr(texts.first));
    action->setToolTip(Tr(texts.second));
    action->setStatusTip(Tr(texts.second));
  }
  ShowCaption();
}

void TDocumentCommands::ShowCaption() {
  // Until the first New, Open or Save As the window keeps its own caption.
  if (named_) window_.setWindowTitle(Tr("Secondary Refrigerants [") + handler_->FileName() + "]");
}

// ---- Commands -------------------------------------------------------------------

template <class Command>
void TDocumentCommands::Run(Command&& command) {
  try {
    command();
  } catch (const std::exception& error) {
    window_.MessageBoxes().Error(&window_, ToQString(error.what()));
  }
}

// The handler asks "Save changes to ...?" when its document is modified:
// that is when the inputs differ from those last opened, saved or made new.
void TDocumentCommands::FileNew() {
  Run([this] {
    if (MayLeave()) handler_->New();
  });
}

void TDocumentCommands::FileOpen() {
  Run([this] {
    if (MayLeave()) handler_->Open();
  });
}

// A shortcut or the menu leaves the focus in the field typed into, and a
// field left with a text that is no number may sit on a hidden page: such a
// text is named, so that no earlier value or a prefix of it ("-3" of "-3O")
// is saved in silence.
void TDocumentCommands::FileSave() {
  if (CheckNumberFields(window_)) Run([this] { handler_->Save(); });
}
void TDocumentCommands::FileSaveAs() {
  if (CheckNumberFields(window_)) Run([this] { handler_->SaveAs(); });
}

bool TDocumentCommands::CanClose() {
  bool canClose = false;
  Run([&] { canClose = MayLeave() && handler_->CheckSave(); });
  // Leaving: the document's folder and file are let go before the exit's own saves.
  if (canClose) handler_->Release();
  return canClose;
}

// A field that holds a text that is no number cannot be saved, but the user
// can always leave the document without saving: asked whether to save, Yes
// names the field and stays, No goes on.
bool TDocumentCommands::MayLeave() {
  if (FieldWithoutNumber(window_) == nullptr) {
    if (!CheckFocusedNumber(window_)) return false;
    handler_->SetModified(Changed());
    return true;
  }
  switch (handler_->AskSave()) {
    case TvlkSaveAnswer::Yes:
      CheckNumberFields(window_);
      return false;
    case TvlkSaveAnswer::No:
      handler_->SetModified(false);
      return true;
    case TvlkSaveAnswer::Cancel:
      break;
  }
  return false;
}

std::vector<std::uint8_t> TDocumentCommands::InputsImage() const {
  TInputDocument document = DocumentOfWindow();
  TPropInputInfo& pages = document.PropInputs;
  pages.MainPage = pages.PropPage = pages.CompPage = pages.PropCat = pages.CompCat = 0;
  return InputFileImage(document);
}

void TDocumentCommands::MarkUnchanged() { unchangedImage_ = InputsImage(); }

bool TDocumentCommands::Changed() const { return InputsImage() != unchangedImage_; }

// ---- Reset, load and save -------------------------------------------------------

void TDocumentCommands::ResetInputs(bool clearNotepad) {
  keptPropFluid_.reset();
  keptCompFluid_.reset();
  keptReference_.reset();
  InputMemory().ClearCompPlots();
  if (clearNotepad) window_.ClearNotePad();
  if (comparePages_ != nullptr) comparePages_->ClearComparePlots();
  // The property plots and tables are built again when shown.
  emit window_.FluidViewChanged();
}

TInputDocument TDocumentCommands::DocumentOfWindow() const {
  TInputDocument document;
  document.Memory = InputMemory();
  document.PropPipeLine = window_.PropPipeLine();
  document.CompPipeLine = window_.CompPipeLine();
  document.CurrentCompPlot = comparePages_ != nullptr ? comparePages_->GetCompPlotInputs() : keptCompPlot_;
  document.CurrentCompTable = comparePages_ != nullptr ? comparePages_->GetCompTableInputs() : keptCompTable_;
  document.PropInputs = GetPropInputs();
  // What stands in for a fluid not installed is none of the document's.
  if (keptPropFluid_ && FluidInputs(document.PropInputs) == FluidInputs(keptPropFluid_->Shown))
    FluidInputs(document.PropInputs) = FluidInputs(keptPropFluid_->Document);
  if (keptCompFluid_ && document.CurrentCompPlot == keptCompFluid_->Shown)
    document.CurrentCompPlot = keptCompFluid_->Document;
  if (keptReference_ && document.CurrentCompTable.RefTName == keptReference_->Shown)
    document.CurrentCompTable.RefTName = keptReference_->Document;
  const QStringList lines = window_.NotePad()->toPlainText().split('\n');
  if (!window_.NotePad()->toPlainText().isEmpty())
    for (const QString& line : lines) document.NotePad.push_back(ToUtf8(line));
  document.Units = window_.Units();
  return document;
}

void TDocumentCommands::ConfirmReplacingKeptInputs() {
  const auto confirm = [this](auto& kept, const auto& shown, const std::string& shownName) {
    if (!kept || shown == kept->Shown) return;
    const QString question = ToQString(TranslateTextWith(
        N_("The fluid \"%1\" of this document is not installed. Replace its inputs in the document by those "
           "shown for \"%2\"?"),
        kept->Document.TradeName, shownName));
    if (dialogs_.AskReplace(question))
      kept.reset();
    else
      kept->Shown = shown;  // the document's stay, whatever is shown now
  };
  TPropInputInfo shownProp = GetPropInputs();
  if (keptPropFluid_) {
    // Only the fluid's inputs stand in; the pipe's are the document's anyway.
    TPropInputInfo shown = keptPropFluid_->Shown;
    FluidInputs(shown) = FluidInputs(shownProp);
    confirm(keptPropFluid_, shown, shownProp.TradeName);
  }
  if (keptCompFluid_ && comparePages_ != nullptr) {
    const TCompPlotInfo shown = comparePages_->GetCompPlotInputs();
    confirm(keptCompFluid_, shown, shown.TradeName);
  }
}

void TDocumentCommands::SaveInputFile(const QString& fileName) {
  ConfirmReplacingKeptInputs();
  quelvor::SaveInputFile(ToUtf8(fileName), DocumentOfWindow(), handler_->PlaceOf(fileName));
}

std::pair<TInputDocument, std::vector<std::string>> TDocumentCommands::ReadInputFile(const QString& fileName,
                                                                                    TDocumentPlace& readFrom) {
  // The defaults a document starts from: the window's units, the program's
  // start pipe line, the pages in front; the start values of every other
  // input come with the document's units.
  TInputDocument document;
  document.Units = window_.Units();
  document.PropPipeLine = window_.StartPipeLine();
  document.CompPipeLine = window_.StartPipeLine();
  document.PropInputs.MainPage = PageIndex(window_, "PCMain");
  document.PropInputs.PropPage = PageIndex(window_, "PCProperties");
  document.PropInputs.CompPage = PageIndex(window_, "PCCompare");
  document.PropInputs.PropCat = PageIndex(window_, "PCQuelvor");
  document.PropInputs.CompCat = PageIndex(window_, "PCQuelvorComp");
  try {
    std::vector<std::string> problems = quelvor::LoadInputFile(ToUtf8(fileName), document, &readFrom);
    return {std::move(document), std::move(problems)};
  } catch (const EvlkNotBinaryIniFile&) {
    throw EvlkFileError(TranslateTextWith(N_("Cannot open \"%1\": the file is damaged or not an input file"),
                                          ToUtf8(fileName)));
  }
}

// What the window shows of a document, taken whole so that an Open that
// fails part way puts it back: the document as Save would write it, the
// fluids that stand in for ones not installed, and each number field as it
// was (its text, who gave it, what was typed in each unit).
struct TDocumentCommands::TWindowState {
  TInputDocument Document;
  std::optional<TKeptRecord<TPropInputInfo>> KeptPropFluid;
  std::optional<TKeptRecord<TCompPlotInfo>> KeptCompFluid;
  std::optional<TKeptRecord<std::string>> KeptReference;
  std::optional<TCompPlotInfo> KeptCompPlot;
  TCompTableInfo KeptCompTable;
  QString NotePad;
  TPipeGeometry Geometry;
  struct TField {
    QPointer<TvlkNumInp> Edit;
    TvlkNumInpModel Model;
    std::vector<std::pair<QByteArray, QVariant>> Properties;
  };
  std::vector<TField> Fields;
};

TDocumentCommands::TWindowState TDocumentCommands::WindowState() const {
  TWindowState state{DocumentOfWindow(), keptPropFluid_, keptCompFluid_, keptReference_, keptCompPlot_,
                     keptCompTable_,     window_.NotePad()->toPlainText(), window_.PipeGeometry(), {}};
  for (TvlkNumInp* edit : window_.findChildren<TvlkNumInp*>()) {
    TWindowState::TField field{edit, edit->ModelState(), {}};
    for (const QByteArray& name : edit->dynamicPropertyNames()) field.Properties.emplace_back(name, edit->property(name));
    state.Fields.push_back(std::move(field));
  }
  return state;
}

void TDocumentCommands::RestoreWindowState(const TWindowState& state) {
  std::vector<std::string> ignored;
  // The document the window showed, in its units: every page's own state follows.
  ApplyDocument(state.Document, ignored);
  keptPropFluid_ = state.KeptPropFluid;
  keptCompFluid_ = state.KeptCompFluid;
  keptReference_ = state.KeptReference;
  keptCompPlot_ = state.KeptCompPlot;
  keptCompTable_ = state.KeptCompTable;
  window_.NotePad()->setPlainText(state.NotePad);
  // Then each field exactly as it was, with what it remembers.
  for (const TWindowState::TField& field : state.Fields) {
    if (field.Edit.isNull()) continue;
    field.Edit->RestoreModelState(field.Model);
    for (const QByteArray& name : field.Edit->dynamicPropertyNames()) field.Edit->setProperty(name, QVariant());
    for (const auto& [name, value] : field.Properties) field.Edit->setProperty(name, value);
  }
  window_.SetPipeGeometry(state.Geometry);
}

void TDocumentCommands::LoadInputFile(const QString& fileName) {
  // The whole file is read and checked before the window is touched: a file
  // that fails leaves the document, the Notepad and the caption as they were.
  TDocumentPlace readFrom;
  const auto read = ReadInputFile(fileName, readFrom);
  std::vector<std::string> problems = read.second;
  // Open is all or nothing: where applying the document fails part way, the
  // window is put back as it was and the failure named.
  const TWindowState before = WindowState();
  try {
    ApplyDocument(read.first, problems);
  } catch (const std::exception& error) {
    RestoreWindowState(before);
    throw EvlkFileError(TranslateTextWith(N_("Cannot open \"%1\": %2. The inputs are as they were."),
                                          ToUtf8(fileName), error.what()));
  }
  // The document holds the folder and the file it was read from.
  handler_->HoldOpened(std::move(readFrom));
  // Whatever the document gets wrong is named in one message.
  if (!problems.empty()) {
    QStringList messages;
    for (const std::string& problem : problems) messages << ToQString(problem);
    window_.MessageBoxes().Error(&window_, messages.join(QStringLiteral("\n\r")));
  }
}

void TDocumentCommands::ApplyDocument(const TInputDocument& document, std::vector<std::string>& problems) {
  ResetInputs(true);

  // The document's units for this window only; the settings file keeps its own.
  window_.Units() = document.Units;
  window_.UnitsChanged();
  // Nothing of the document before stays: what this one lacks is at the
  // program's start.
  StartInputs();
  InputMemory() = document.Memory;
  window_.PropPipeLine().Assign(document.PropPipeLine);
  window_.CompPipeLine().Assign(document.CompPipeLine);
  keptCompPlot_ = document.CurrentCompPlot;
  keptCompTable_ = document.CurrentCompTable;
  if (comparePages_ != nullptr) {
    {
      const TInputMemoryReplay replay(InputMemory());
      const auto take = [&problems](std::vector<std::string> more) {
        for (std::string& problem : more) problems.push_back(std::move(problem));
      };
      take(comparePages_->ReplayComparePlots(InputMemory()));
      take(comparePages_->ReplayCompareTable(InputMemory()));
    }
    const std::optional<TCompPlotInfo>& plot = document.CurrentCompPlot;
    if (plot && !comparePages_->SetCompPlotInputs(*plot)) {
      keptCompFluid_ = TKeptRecord<TCompPlotInfo>{*plot, comparePages_->GetCompPlotInputs()};
      problems.push_back(TranslateTextWith(N_("Compare: the fluid \"%1\" is not installed; the page shows \"%2\", "
                                                "and Save keeps the document's inputs of the fluid"),
                                             plot->TradeName, keptCompFluid_->Shown.TradeName));
    }
  }
  if (!SetPropInputs(document.PropInputs) && !document.PropInputs.TradeName.empty()) {
    keptPropFluid_ = TKeptRecord<TPropInputInfo>{document.PropInputs, GetPropInputs()};
    problems.push_back(TranslateTextWith(N_("Properties: the fluid \"%1\" is not installed; the page shows \"%2\", "
                                              "and Save keeps the document's inputs of the fluid"),
                                           document.PropInputs.TradeName, keptPropFluid_->Shown.TradeName));
  }
  // The table page's inputs; its pipe is the one the document holds for both pages.
  if (comparePages_ != nullptr) {
    comparePages_->SetCompTableInputs(document.CurrentCompTable);
    const std::string& reference = document.CurrentCompTable.RefTName;
    const std::string shown = comparePages_->GetCompTableInputs().RefTName;
    // The table saved, compared for the same pressure drop as a reference
    // not installed, is not computed: named once with the reference.
    const TInputMemory& memory = document.Memory;
    const std::string& tableReference = memory.CompTable().RefTName;
    const bool tableNotComputed = memory.HasCompTable() && !memory.CompTable().CompD &&
                                  window_.PropFluids().Registry().FluidIndexByName(tableReference) < 0;
    if (tableNotComputed && tableReference != reference)
      problems.push_back(TranslateTextWith(N_("Compare table: the reference fluid \"%1\" of the table saved is not "
                                                "installed; the table is not computed"),
                                             tableReference));
    if (!reference.empty() && shown != reference) {
      keptReference_ = TKeptRecord<std::string>{reference, shown};
      problems.push_back(TranslateTextWith(
          tableNotComputed && tableReference == reference
              ? N_("Compare table: the reference fluid \"%1\" is not installed; the table is not computed, the "
                   "page shows \"%2\", and Save keeps the document's reference fluid")
              : N_("Compare table: the reference fluid \"%1\" is not installed; the table shows \"%2\", and Save "
                   "keeps the document's reference fluid"),
          reference, shown));
    }
  }
  // What stands in for the fluids not installed, now that all is set.
  if (keptCompFluid_) keptCompFluid_->Shown = comparePages_->GetCompPlotInputs();
  if (keptPropFluid_) keptPropFluid_->Shown = GetPropInputs();
  // Named with what the page now shows: the document's default, or the
  // page's own where the document's fluid is not installed.
  for (std::string& problem : PropInputMessages(PropInfoSection, document.PropInputsNotTaken, GetPropInputs()))
    problems.push_back(std::move(problem));
  window_.AppendToNotePad(document.NotePad);
}

// ---- Properties inputs -----------------------------------------------------------

TPropInputInfo TDocumentCommands::GetPropInputs() const {
  TPropInputInfo info;
  info.MainPage = PageIndex(window_, "PCMain");
  info.PropPage = PageIndex(window_, "PCProperties");
  info.CompPage = PageIndex(window_, "PCCompare");
  info.PropCat = PageIndex(window_, "PCQuelvor");
  info.CompCat = PageIndex(window_, "PCQuelvorComp");
  TPropertiesPage& page = window_.PropertiesPage();
  if (const TvlkQuelvorFluid* fluid = page.Fluids().Fluid()) info.TradeName = fluid->TradeName;
  info.T = HeldNumber(page.Edit(TPropEdit::Temperature).Model);
  info.Tf = HeldNumber(page.Edit(TPropEdit::FreezingPoint).Model);
  info.Conc = page.ConcInput();
  info.ConcUnit = page.ConcUnitIndex();
  info.ConcValue = HeldNumber(page.Edit(TPropEdit::Concentration).Model);
  info.Shown.T = HeldText(page.Edit(TPropEdit::Temperature).Model);
  info.Shown.Tf = HeldText(page.Edit(TPropEdit::FreezingPoint).Model);
  info.Shown.ConcValue = HeldText(page.Edit(TPropEdit::Concentration).Model);
  window_.PressureDropPage()->GetInputs(info);
  return info;
}

void TDocumentCommands::StartInputs() {
  window_.PropertiesPage().StartAgain(InitialFluidIndex(window_.PropFluids().Registry()));
  window_.SelectPropFluid(window_.PropFluids().FluidIndex());
  window_.PressureDropPage()->StartAgain();
  if (comparePages_ != nullptr) comparePages_->StartInputs();
}

bool TDocumentCommands::SetPropInputs(const TPropInputInfo& info) {
  // A document that names no fluid holds no properties inputs of a fluid.
  const int index = info.TradeName.empty() ? -1 : window_.PropFluids().Registry().FluidIndexByName(info.TradeName);
  if (index >= 0) SetFluidInputs(index, info);
  window_.PropertiesPages()->setCurrentWidget(window_.PressureDropPage());
  window_.PressureDropPage()->SetInputs(info);

  window_.PropertiesPages()->setCurrentIndex(std::clamp(info.PropPage, 0, window_.PropertiesPages()->count() - 1));
  ShowPageIndex(window_, "PCQuelvor", info.PropCat);
  ShowPageIndex(window_, "PCMain", info.MainPage);
  ShowPageIndex(window_, "PCCompare", info.CompPage);
  ShowPageIndex(window_, "PCQuelvorComp", info.CompCat);
  return index >= 0;
}

void TDocumentCommands::SetFluidInputs(int fluidIndex, const TPropInputInfo& info) {
  window_.SelectPropFluid(fluidIndex);
  window_.UpdateFluidView();
  ShowPageIndex(window_, "PCMain", 0);
  window_.PropertiesPages()->setCurrentIndex(0);

  TPropertiesPage& page = window_.PropertiesPage();
  page.ForgetKeptInputs();
  page.SetDocumentConcChoices(info.Conc, info.ConcUnit);
  // Every field the document holds is set, hidden or not, so that none
  // keeps a number of before (saved again, or back after a typo). The input
  // chosen comes last: the other field then shows its counterpart.
  const bool conc = page.ConcInput();
  TypeSaved(page, conc ? TPropEdit::FreezingPoint : TPropEdit::Concentration, conc ? info.Tf : info.ConcValue,
            conc ? info.Shown.Tf : info.Shown.ConcValue);
  TypeSaved(page, conc ? TPropEdit::Concentration : TPropEdit::FreezingPoint, conc ? info.ConcValue : info.Tf,
            conc ? info.Shown.ConcValue : info.Shown.Tf);
  TypeSaved(page, TPropEdit::Temperature, info.T, info.Shown.T);
}

}  // namespace quelvor
