#pragma once
// The window's document commands: New, Open, Save and Save As of input
// documents (*.quelvor), the caption naming the document, and the memory of
// compare inputs that documents keep. The compare pages take part through
// TCompareDocumentPages once they are there; until then a document's compare
// inputs are carried over unchanged from the document last opened.

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/engine/UInputDocument.h"
#include "app/engine/UInputMemory.h"
#include "controls/CvlkOpenSaveHandler.h"

class QAction;

namespace quelvor {

class TFormQuelvor;

// What the compare pages give to a document and take from it.
class TCompareDocumentPages {
 public:
  virtual ~TCompareDocumentPages() = default;
  // Every compare-plot addition and the last compare table since the last
  // reset, as the compare pages record them.
  virtual TInputMemory& InputMemory() = 0;
  // The compare page's current inputs and the compare table page's.
  virtual TCompPlotInfo GetCompPlotInputs() const = 0;
  // False, and the page left as it is, when the catalogue lacks the fluid.
  virtual bool SetCompPlotInputs(const TCompPlotInfo& info) = 0;
  virtual TCompTableInfo GetCompTableInputs() const = 0;
  virtual void SetCompTableInputs(const TCompTableInfo& info) = 0;
  // Adds the remembered compare fluids again (those the catalogue lacks are
  // skipped) and recalculates a remembered table with the inputs and fittings
  // it was computed with, or empties the table shown when none is remembered;
  // the memory is replaying. What cannot be replayed is returned, not shown.
  virtual std::vector<std::string> ReplayComparePlots(TInputMemory& memory) = 0;
  virtual std::vector<std::string> ReplayCompareTable(TInputMemory& memory) = 0;
  // Empties the compare plots.
  virtual void ClearComparePlots() = 0;
  // Every input of both pages at the start value of a fresh program, in
  // the window's units, on the program's first compare fluid.
  virtual void StartInputs() = 0;
};

class TDocumentCommands : public QObject {
  Q_OBJECT

 public:
  // Adds New, Open..., Save and Save As... before the window's Exit.
  explicit TDocumentCommands(TFormQuelvor& window);
  ~TDocumentCommands() override;

  // The compare pages' memory once they are there, else the commands' own.
  TInputMemory& InputMemory() { return comparePages_ != nullptr ? comparePages_->InputMemory() : memory_; }
  const TInputMemory& InputMemory() const {
    return comparePages_ != nullptr ? comparePages_->InputMemory() : memory_;
  }
  TvlkOpenSaveHandler& OpenSaveHandler() { return *handler_; }
  // The desktop's file dialogs unless replaced (tests answer them); not owned.
  void SetFileDialogs(TvlkFileDialogs& dialogs) { dialogs_.target = &dialogs; }
  void SetComparePages(TCompareDocumentPages* pages) { comparePages_ = pages; }

  // The commands, as the menu runs them; an error goes to an error box.
  void FileNew();
  void FileOpen();
  void FileSave();
  void FileSaveAs();
  // Exit: asks to save a changed document first; false when the user
  // cancels or the save fails (the window stays open then).
  bool CanClose();
  // The document as it stands counts as unchanged (the window is built).
  void MarkUnchanged();
  // The document differs from what was last opened, saved or made new.
  bool Changed() const;

  // The reset of a new document: compare plots cleared, the property views
  // stale, the Notepad emptied when asked.
  void ResetInputs(bool clearNotepad);
  // Throws EvlkFileError (naming the file and the reason) for a file that
  // cannot be read or is no document, or whose inputs cannot be applied;
  // the window is as it was then.
  void LoadInputFile(const QString& fileName);
  // Throws EvlkFileError; the old file is kept then.
  void SaveInputFile(const QString& fileName);

  // Every input of every page at the start value of a fresh program, in
  // the window's units.
  void StartInputs();
  // The properties page's inputs and the pages in front, and back. Where
  // the catalogue lacks the fluid (or none is named), the page keeps its
  // fluid and its inputs of that fluid, and false is returned; the rest is set.
  TPropInputInfo GetPropInputs() const;
  bool SetPropInputs(const TPropInputInfo& info);

  void RetranslateUi();

 private:
  // Forwards to the dialogs in use, so tests can replace them after creation.
  struct TForwardDialogs : TvlkFileDialogs {
    TvlkFileDialogs* target = &PlatformFileDialogs();
    std::optional<TvlkFileDialogResult> Open(const TvlkFileDialogSetup& setup) override { return target->Open(setup); }
    std::optional<TvlkFileDialogResult> Save(const TvlkFileDialogSetup& setup) override { return target->Save(setup); }
    TvlkSaveAnswer AskSave(const QString& question) override { return target->AskSave(question); }
    bool AskReplace(const QString& question) override { return target->AskReplace(question); }
    TvlkMovedAnswer AskMoved(const QString& question) override { return target->AskMoved(question); }
    void Tell(const QString& message) override { target->Tell(message); }
  };
  template <class Command>
  void Run(Command&& command);
  void ShowCaption();
  // Before New, Open or Exit: false when the user stays with the document.
  bool MayLeave();
  TInputDocument DocumentOfWindow() const;
  // Before a save: inputs shown in place of a document's fluid that is not
  // installed, and changed since, replace its inputs only when the user says so.
  void ConfirmReplacingKeptInputs();
  // The properties page shows the fluid with the document's inputs of it.
  void SetFluidInputs(int fluidIndex, const TPropInputInfo& info);
  // The document's file image without the pages in front: looking at
  // another page changes no input.
  std::vector<std::uint8_t> InputsImage() const;
  // The whole file read into a document over the window's defaults, and the
  // messages about values not taken; the window is not touched.
  std::pair<TInputDocument, std::vector<std::string>> ReadInputFile(const QString& fileName, TDocumentPlace& readFrom);
  // The window shows document; what it cannot take is added to problems.
  void ApplyDocument(const TInputDocument& document, std::vector<std::string>& problems);
  struct TWindowState;
  TWindowState WindowState() const;
  void RestoreWindowState(const TWindowState& state);

  TFormQuelvor& window_;
  TForwardDialogs dialogs_;
  std::unique_ptr<TvlkOpenSaveHandler> handler_;
  TInputMemory memory_;  // until compare pages take part
  TCompareDocumentPages* comparePages_ = nullptr;
  // The compare inputs of the document last opened, saved again while no
  // compare pages take them.
  std::optional<TCompPlotInfo> keptCompPlot_;
  TCompTableInfo keptCompTable_;
  // A record of the document last opened whose fluid is not installed, with
  // what the window showed in its place after the Open: while the window
  // still shows that, a save writes the document's record back unchanged.
  template <class Record>
  struct TKeptRecord {
    Record Document;
    Record Shown;
  };
  std::optional<TKeptRecord<TPropInputInfo>> keptPropFluid_;
  std::optional<TKeptRecord<TCompPlotInfo>> keptCompFluid_;
  std::optional<TKeptRecord<std::string>> keptReference_;
  bool named_ = false;
  std::vector<std::uint8_t> unchangedImage_;
  QAction* newAction_;
  QAction* openAction_;
  QAction* saveAction_;
  QAction* saveAsAction_;
};

}  // namespace quelvor
