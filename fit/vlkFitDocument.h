#pragma once
// The data-fit program's document without its window: the fluid's header,
// one data grid per page with its unit, the polynomial degrees, the fits run
// on the grids, and New/Open/Save of the enciphered fluid document
// (*.quelvorfld), each save also writing the fit-fluid file (*.quelvorfit).
// Every edit marks the document modified. The window binds its controls to
// this model; file dialogs and questions go through TFitDocumentPrompts.

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/vlkFileUtil.h"
#include "core/vlkSHFolder.h"
#include "core/vlkTranslate.h"
#include "fit/CvlkIniFile.h"
#include "fit/FPolynomial.h"
#include "fit/vlkDocumentOpenMark.h"
#include "fit/vlkFitFluidBuilder.h"
#include "fit/vlkFitFluidFiles.h"

namespace quelvor {

struct TExistingFitFile;

// The six data pages, in the order of the window.
enum TFitPage : int { fpRho = 0, fpCp, fpCond, fpMu, fpFreeze, fpConversion };
inline constexpr int NumFitPages = 6;

// A grid can hold at most this many cells (header row and column included).
inline constexpr long long MaxGridCells = 1LL << 22;
inline constexpr int MaxGridLines = 65536;
// A paste takes at most this many lines and cells: a fit needs a few
// thousand points, and a table this size pastes, and fits and saves, each
// in well under two seconds.
inline constexpr int MaxPastedLines = 10000;
inline constexpr long long MaxPastedCells = 20000;

// What a paste took: the message for the user (empty when every line and
// cell was taken as data), and whether cells that are no numbers were left
// empty.
struct TPasteOutcome {
  std::string Message;
  bool CellsRefused = false;
  bool Taken = true;  // false: the page is as it was
};

// Cells of a data grid: (column, row), both from 0; row 0 and column 0 hold
// the headers (concentrations, temperatures). A cell without a value reads
// as the grid's empty value, -1 (-300 for the freezing-point grid), in fits.
class TFitGridData {
 public:
  explicit TFitGridData(double emptyValue = -1) : emptyValue_(emptyValue) {}

  // A value kept aside: outside the grid since a count cut it off, or inside
  // it where the grid shows other captions than it was measured at. A cell
  // of row 0 or column 0 is a caption and has none.
  struct TCutValue {
    int Col;
    int Row;
    double Value;
    std::optional<double> ColCaption;  // the column's caption, empty when it had none
    std::optional<double> RowCaption;
    bool IsCaption() const { return Col == 0 || Row == 0; }
    bool SameCaptions(const TCutValue& other) const {
      return IsCaption() || (ColCaption == other.ColCaption && RowCaption == other.RowCaption);
    }
  };

  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  double EmptyValue() const { return emptyValue_; }
  // Counts run from 1 to MaxGridLines. Values a smaller size cuts off are
  // kept aside, each with the captions it was measured at (the column's and
  // the row's), and come back when the grid grows over their cells again:
  // captions always, a measured value only beside its own captions; the
  // values left aside for other captions there are answered. Only the cells
  // inside are the grid's (fits, saves, comparisons). Throws
  // std::length_error beyond MaxGridCells; nothing changes then.
  std::vector<TCutValue> SetSize(int cols, int rows);
  std::vector<TCutValue> SetColCount(int cols) { return SetSize(cols, rows_); }
  std::vector<TCutValue> SetRowCount(int rows) { return SetSize(cols_, rows); }
  // SetSize in two steps, for a caller that writes cells of the new size
  // first (captions, a pasted block): the size, then the kept values for the
  // cells grown over since the size (oldCols, oldRows) that are still empty.
  // A kept value beside its captions where the cell was written since is
  // replaced by it; so is a kept caption unless keptCaptions.
  void Resize(int cols, int rows);
  std::vector<TCutValue> ReturnKeptValues(int oldCols, int oldRows, bool keptCaptions = true);

  bool HasValue(int col, int row) const;
  // The stored value, or the empty value.
  double Value(int col, int row) const;
  std::optional<double> StoredValue(int col, int row) const;
  // A non-finite value empties the cell. Cells outside the grid are ignored.
  void SetValue(int col, int row, double value);
  void ClearValue(int col, int row);
  // Every cell empty, two columns and two rows, nothing kept aside.
  void Reset();

  const std::vector<TCutValue>& CutValues() const { return cut_; }
  // The captions a value at (col, row) has in the grid now.
  TCutValue CaptionsAt(int col, int row, double value) const;
  // Whether larger counts bring a kept value back: its cell lies beyond the
  // counts, and the captions it will stand beside (those the grid shows, or
  // those it keeps for the cells it grows over) are those it was measured at.
  bool ShownAgainByLargerCounts(const TCutValue& value) const;
  // Keeps values aside as a smaller count would have (a document's kept
  // values); a caption inside the grid, one beyond the limits, not finite or
  // kept already (the first of a cell and its captions counts) is passed over.
  void KeepCutValues(std::vector<TCutValue> values);

  bool operator==(const TFitGridData&) const;

 private:
  std::size_t Index(int col, int row) const;
  bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }

  double emptyValue_;
  int cols_ = 2;
  int rows_ = 2;
  std::vector<double> cells_ = std::vector<double>(4, std::numeric_limits<double>::quiet_NaN());  // column by column
  std::vector<TCutValue> cut_;  // by cell; a cell more than once only for other captions
};

// Grid values as the document stores them: 10 bytes per cell, the x87
// extended format (64-bit significand with its integer bit, 15-bit exponent
// biased by 16383, sign), little-endian; an empty cell is a quiet NaN.
void PutExtended(std::uint8_t* out, std::optional<double> value);
std::optional<double> GetExtended(const std::uint8_t* in);

// "From" and "To" of a result panel: the x range of its plot.
struct TPlotRange {
  double From = 0;
  double To = 0;
  bool operator==(const TPlotRange&) const = default;
};

// The fitted data's range of independent 1 widened by a tenth on each side
// and cut to one decimal: temperatures not below -273 °C, concentrations
// within 0 to 100 %.
TPlotRange TemperaturePlotRange(double min, double max);
TPlotRange ConcentrationPlotRange(double min, double max);

// The two concentration units of a solution.
enum TConcUnit : int { cuMass = 0, cuVolume = 1 };

// Units of the property pages: the factor that turns a cell into the fit's unit.
struct TPageUnit {
  const char* Name;
  double Factor;
};
inline constexpr std::array<TPageUnit, 2> DensityUnits{{{"kg/m^3", 1}, {"g/cm^3", 1000}}};
inline constexpr std::array<TPageUnit, 2> SpecificHeatUnits{{{"kJ/kg-K", 1000}, {"J/kg-K", 1}}};
inline constexpr std::array<TPageUnit, 2> ConductivityUnits{{{"W/m-K", 1}, {"mW/m-K", 0.001}}};
inline constexpr double DefaultViscosityUnit = 1e-5;  // Pa s per grid unit

// The file name of a new document; shown in the current language.
inline constexpr std::string_view UnsavedDocumentName = N_("Unsaved.quelvorfld");
inline constexpr std::string_view DocumentExtension = ".quelvorfld";

// Answer to "Save changes to: ...".
enum class TSaveAnswer { Yes, No, Cancel };

// Answer to Save when the document's file was renamed or moved since it was
// opened or saved: save it at its name anew, keep it where it is now, or not.
enum class TMovedAnswer { SaveAtName, KeepWhereItIs, Cancel };

// A name the user chose for a new file, with its place taken the moment it
// was chosen (see TDocumentPlace::Choose); a place not aimed at Path is
// taken by the save. Path is empty when the user cancelled.
struct TChosenFileName {
  std::string Path;
  TDocumentPlace Place;
};

// The window's file dialogs, questions and error boxes; tests fake them.
class TFitDocumentPrompts {
 public:
  virtual ~TFitDocumentPrompts() = default;
  virtual TSaveAnswer AskSaveChanges(const std::string& documentName) = 0;
  // Empty when the user cancels.
  virtual std::string AskOpenFileName(const std::string& startFolder) = 0;
  virtual TChosenFileName AskSaveFileName(const std::string& startFolder, const std::string& proposedName) = 0;
  virtual void ShowError(const std::string& text) = 0;
  virtual void ShowInformation(const std::string& text) = 0;
  // A question with Yes and No: true on Yes.
  virtual bool Confirm(const std::string& question) = 0;
  // Whether a save replaces a fluid file: Yes replaces it, No saves the
  // document alone, Cancel saves nothing. Prompts without the third choice
  // ask Confirm, whose No saves nothing.
  virtual TSaveAnswer AskReplaceFluidFile(const std::string& question) {
    return Confirm(question) ? TSaveAnswer::Yes : TSaveAnswer::Cancel;
  }
  // The question when the document's file was renamed or moved since.
  // Prompts without the third choice ask Confirm, whose Yes saves it at its
  // name anew.
  virtual TMovedAnswer AskMovedDocument(const std::string& question) {
    return Confirm(question) ? TMovedAnswer::SaveAtName : TMovedAnswer::Cancel;
  }
};

// Where documents start and where fit-fluid files go.
struct TFitFolders {
  std::string FluidData;  // document dialogs start here
  std::string FitFluids;  // fit-fluid files are written here
  std::string Program;    // the program's folder (its manual)
  std::string ProgramFluids;  // the fluids the program ships
};

// The program's "Fluids" folder when it can be written (created when
// missing), else the per-user one; and "Fluids/FluidData" under the program
// folder when it can be written (created when missing), else under the
// per-user folder, so the document dialogs start in a folder that exists.
// Folders end in '/'.
TFitFolders DefaultFitFolders(const std::string& programFolder, const std::string& userDataFolder);

// What QuelvorFit says once at start about its folders, in the current
// language; empty when they serve. A per-user folder that cannot be used
// leaves the environment's language and the default pass phrase (its files
// are not read); a folder for fluid files that cannot be written leaves
// documents without their fluid files. A per-user folder that can be read but
// not written matters only when the fluid files would go there.
std::string FitFoldersNotice(const UserDataFolder& user, const TFitFolders& folders);

// Pass phrase of documents: [Documents] "PassPhrase" of the settings file
// (QuelvorFit.ini in the per-user folder), DefaultDocumentPassPhrase when the
// file or the key is missing or empty. A file that exists but cannot be read
// also gives the default, and notice (when given) says so. A file holding a
// phrase that others may read is made private to the user (notice when that
// fails).
std::string ReadDocumentPassPhrase(const std::string& settingsFile, std::string* notice = nullptr);
// The message for a settings file that could not be read: the file, the
// cause, and that the program goes on with its defaults.
std::string UnreadableSettingsNotice(const std::string& settingsFile, std::string_view cause);
inline constexpr std::string_view FitSettingsFileName = "QuelvorFit.ini";

// What the Results dialog is given to plot fit `Fit`: the second fit is the
// freezing curve (property fits of a solution); a range end of -400 means
// "from the data". Error is set (and nothing else) when the fit has too few
// points to plot.
struct TFitPlotRequest {
  TFitIndex Fit = fiRho;
  std::optional<TFitIndex> FreezeFit;
  std::string XTitle;
  std::string YTitle;
  double XFrom = 0;
  double XTo = 0;
  std::string TradeName;
  std::string Reference;
  std::string Error;
};

// Messages of the fits, as the window shows them.
std::string NotEnoughDataMessage(std::string_view gridName);
std::string ConversionNotPossibleMessage();

// The file at path as it is now; nothing when it is not there or cannot be read.
std::optional<TKnownFile> KnowFile(const std::string& path);
// The same of the file name in a held folder, path being folder and name.
std::optional<TKnownFile> KnowFileIn(const THeldFolder& folder, const std::string& name, const std::string& path);

// What is at a name compared with the file a window knows there.
struct TFileOnDisk {
  bool Exists = false;
  bool Same = false;  // the known file, unchanged
  std::string What;   // why it cannot be the known file: a pipe, a device, too large, unreadable
};
// The size, the identity and the times are compared first; the bytes are
// read (as far as the known size) only when those leave it open. Nothing
// but a regular file is opened, and nothing waits.
TFileOnDisk CompareOnDisk(const std::string& path, const std::optional<TKnownFile>& known);
// The same of the file name in a held folder, path being folder and name.
TFileOnDisk CompareOnDiskIn(const THeldFolder& folder, const std::string& name, const std::string& path,
                            const std::optional<TKnownFile>& known);

class TFitDocument {
 public:
  TFitDocument(TFitFolders folders, TFitDocumentPrompts& prompts,
               std::string passPhrase = std::string(DefaultDocumentPassPhrase));

  // --- header -----------------------------------------------------------
  const TFitFluidHeader& Header() const { return header_; }
  void SetFluidName(const std::string& text) { SetText(header_.FluidName, text); }
  void SetCASNr(const std::string& text) { SetText(header_.CASNr, text); }
  void SetTradeName(const std::string& text) { SetText(header_.TradeName, text); }
  void SetReference(const std::string& text) { SetText(header_.Reference, text); }
  void SetFormula(const std::string& text) { SetText(header_.Formula, text); }
  // Mode switch: the frames take one or two independents; a pure fluid's
  // property grids keep two columns and its freezing-point grid one row.
  void SetPureFluid(bool pure);
  int TempUnit() const { return tempUnit_; }
  void SetTempUnit(int index);
  void SetConcUnit(int unit);

  // --- units of the pages -------------------------------------------------
  int UnitIndex(TFitPage page) const { return unitIndex_[page]; }
  void SetUnitIndex(TFitPage page, int index);
  double ViscosityUnit() const { return viscosityUnit_; }
  void SetViscosityUnit(double pascalSeconds);
  // Cell value times this factor is what the fit receives.
  double ScaleFactor(TFitPage page) const;

  // --- degrees ------------------------------------------------------------
  const TPolyFrameModel& Frame(TFitPage page) const { return frames_[page]; }
  void SetFrameDegrees(TFitPage page, int iMax, int jMax, int ijMax);
  int GroupDegree(TOneIndepGroup group) const { return groupDegrees_[static_cast<std::size_t>(group)]; }
  void SetGroupDegree(TOneIndepGroup group, int degree);

  // --- grids --------------------------------------------------------------
  const TFitGridData& Grid(TFitPage page) const { return grids_[page]; }
  void SetCell(TFitPage page, int col, int row, double value);
  void ClearCell(TFitPage page, int col, int row);
  // "Number of concentrations:" n gives n + 1 columns; "Number of
  // temperatures:" and "Number of independent:" m give m + 1 rows.
  // Each answers the message for kept values that stay aside, measured at
  // other captions than the grid shows now (empty when none).
  std::string SetConcentrationCount(TFitPage page, int n);
  std::string SetTemperatureCount(TFitPage page, int m);
  // Copies the density grid's concentrations and temperatures (and counts)
  // to the other property grids and the freezing-point grid's concentrations;
  // answers as the counts do. Measured values of those grids that would stand
  // beside other captions are named in a question first (Confirm), page by
  // page; No leaves every page as it was and answers nothing.
  std::string SameTAndX();
  // Tab-separated lines (a pasted table) into a grid: one row per line, as
  // many columns as the longest line; numbers with the program's decimal
  // separator (or a '.' that has no other reading). On the pages whose first
  // row holds captions (freezing point, conversion, a pure fluid's
  // properties) a first line of numbers is data and goes below the captions;
  // a first line with text is the captions, and the answer says it was not
  // taken as data. A cell that is not a number stays empty and is named, the
  // captions excepted. A single line that is no data leaves the grid empty
  // (two columns, two rows). Values of the page outside the table are kept
  // as a lowered count keeps them, after the user agreed (Confirm); No leaves
  // the page as it was. Throws std::length_error, changing nothing, for more
  // than MaxPastedLines lines or MaxPastedCells cells.
  TPasteOutcome PasteText(TFitPage page, std::string_view text);
  // Tab-separated lines into the cells from (col, row) on, as a spreadsheet
  // pastes a block: each cell the block covers takes its field (an empty one
  // empties it, one that is no number is named and the cell keeps its value), the grid
  // grows to hold the block where the page lets it, and no other cell
  // changes. Fields on captions or beyond the columns or rows the page has
  // (a pure fluid's, the curve pages' two columns) are named, not taken.
  // Throws std::length_error, changing nothing, as PasteText does.
  TPasteOutcome PasteBlock(TFitPage page, int col, int row, std::string_view text);
  // A cell the user may type into: every cell but the captions.
  bool IsEditableCell(TFitPage page, int col, int row) const;

  // --- fits ---------------------------------------------------------------
  // Each fit marks the document modified and answers the message the window
  // shows (empty when none). A fit refused for too little data drops the
  // page's fits of before: no result of other data stays.
  std::string FitProperty(TFitPage page);
  std::string FitFreezingCurve();
  std::string FitConversion();
  // Every fit in turn (the conversion only for solutions); the messages,
  // with the notes of LeftOutValuesNote.
  std::vector<std::string> FitAll();
  // Measured values of a page that its fits leave out since the caption of
  // their row (a temperature, or a concentration on the freezing-point and
  // conversion pages) or of their column (a concentration) is empty, named by
  // page, rows and columns; empty when there are none. Every fit reads a grid
  // by the same rule.
  std::string LeftOutValuesNote(TFitPage page) const;
  const TVlkPolyFit& Fit(TFitIndex k) const { return builder_->Fit(k); }
  const std::vector<std::string>& Summary(TFitIndex k) const { return summaries_[k]; }
  const std::vector<std::string>& Report(TFitIndex k) const { return reports_[k]; }
  // What the summary and report of fit k shown since its page's data, model
  // or degrees changed say first: that they are out of date. Empty while they
  // describe what the page shows, or there are none.
  std::string OutOfDateNote(TFitIndex k) const;
  // Called after each change of a page's data, model or degrees, so that a
  // window can mark what it shows of the fits made before.
  std::function<void()> OnDataChanged;
  // Set from the fit's data after each fit, 0 to 0 in a new document; the
  // user may change them (they are not part of the document).
  const TPlotRange& PlotRange(TFitIndex k) const { return plotRanges_[k]; }
  void SetPlotRange(TFitIndex k, const TPlotRange& range) { plotRanges_[k] = range; }
  // "Plot" of fit k's result panel.
  TFitPlotRequest PlotRequest(TFitIndex k) const;

  // --- document -----------------------------------------------------------
  bool Modified() const { return modified_; }
  // The full path once saved or opened, else UnsavedDocumentName.
  const std::string& FileName() const { return fileName_; }
  bool Named() const { return fileName_ != UnsavedDocumentName; }
  // The name the window shows: the file, or a new document's in the current language.
  std::string DisplayName() const;
  const TFitFolders& Folders() const { return folders_; }
  // The folders fluid files are read from (fluid types, trade names): the
  // one fluid files go to, held since the start, and the program's own,
  // held now; each once, those not there left out.
  std::vector<TFluidFolderRead> FluidFoldersToRead();
  // Path of the fit-fluid file the next save writes.
  std::string FitFluidPath() const;
  // The document's identifier: random, made for a new document and for a
  // save under another file, kept in the document and written into its
  // fit-fluid file, so a save knows which fluid file it wrote. A document
  // opened from another file than the one it was saved as (a copy, or one
  // moved) is another document: it gets a new identifier.
  const std::string& DocumentId() const { return documentId_; }
  // Trade names of the fluids built into the programs: a save under one of
  // them is warned about, as under the trade name of a fit-fluid file.
  void SetBuiltInTradeNames(std::vector<std::string> names) { builtInTradeNames_ = std::move(names); }

  // Each answers false when the user cancelled or a file failed (the error
  // was shown); the document is then unchanged.
  //
  // A save first fits, from the document's data, every fit not run since the
  // document was started or opened, so the fluid file never loses a fit the
  // document can make. It never replaces a fluid file that another document
  // wrote without asking, nor one of the program's own, and asks before
  // using a trade name another fluid has, and once before saving a fluid
  // without a type. It says what the fluid file holds
  // when a fit was made on saving or a property is left without one.
  bool New();
  bool Open();
  // Opens path without dialogs (asks to save changes first).
  bool OpenFile(const std::string& path);
  bool Save();
  bool SaveAs();
  // Closing the window: false keeps it open.
  bool CanClose();
  // Lets go of the folder and the file held for the document (a drive they
  // are on is free again) and of its open mark: New does. A later save
  // walks its name anew.
  void Release();
  // The window closes: lets go of everything held, the folder of the fluid
  // files too.
  void Close();

  // A window marks the document it has open (see TDocumentOpenMark), so that
  // another window opening it asks first; off until switched on.
  void SetMarksOpenDocument(bool on);

  // Documents as values: the file's content only (fits are not stored).
  bool SameContent(const TFitDocument& other) const;

 private:
  void SetText(std::string& field, const std::string& text);
  void MarkModified() { modified_ = true; }
  // The page's data or model changed: a fit made before describes other data.
  void DataChanged(TFitPage page);
  void AllDataChanged();
  void Reset();
  bool AskToSaveChanges();
  // Writes the document at path through place (the document's own, or the
  // one taken when a new name was chosen), then its fluid file.
  // aimed: how the name differs from the place, when Save aimed it already.
  bool WriteFiles(const std::string& path, TDocumentPlace& place, const TFileChange* aimed);
  void WriteFluidFile(const std::string& fluidPath, const std::string& name, TDocumentPlace& fluidPlace);
  std::string FitFluidPathFor(const std::string& documentPath) const;
  static std::string FitFluidNameFor(const std::string& documentPath);
  // Asks before a paste leaves values of the page, or cells of the table
  // (cellsLeftOut, a line naming them), out of the page's data.
  bool KeepValuesOutside(TFitPage page, TFitGridData& table, const std::string& cellsLeftOut);
  bool MayLeaveCutValuesOut();
  bool MayLeaveFluidTypeEmpty();
  enum class TFluidFileChoice { Write, DocumentOnly, Refuse };
  TFluidFileChoice AskFluidFileChoice(const std::string& question);
  // The fluid file carries the identifier this document had under an
  // earlier build that kept no note of its place: it may be its own.
  bool OfEarlierBuild(const TExistingFitFile& fluidFile) const;
  // Takes the fluid file's place (fluidPlace) when its folder is there.
  TFluidFileChoice MayReplaceFluidFile(const std::string& fluidPath, const std::string& documentPath,
                                       const std::string& documentId, bool otherSaveAccepted,
                                       TDocumentPlace& fluidPlace);
  bool MayReplaceDocument(const std::string& path, TDocumentPlace& place, const TFileChange* aimed,
                          bool& otherSaveAccepted);
  bool MayOpenWhereMarked(const std::string& path, TDocumentOpenMark& mark);
  static std::string OpenElsewhereText(const std::string& path, const TDocumentOpenMark& mark);
  bool MayUseTradeName(const std::string& fluidPath);
  struct TFitsOnSaving {
    std::vector<TFitIndex> Fitted;     // with a result
    std::vector<std::string> LeftOut;  // the notes of LeftOutValuesNote
  };
  TFitsOnSaving FitWhatIsNotCurrent();
  void ClearFitsOf(TFitPage page);
  // The page's fits dropped, their summaries and reports naming the reason.
  void RefuseFitsOf(TFitPage page, const std::string& reason);
  void ReportFluidFile(const std::string& fluidPath, const TFitsOnSaving& fittedOnSaving);
  void Store(TvlkIniFile& ini) const;
  void Load(const TvlkIniFile& ini);
  bool LoadPath(const std::string& path);
  void ApplyMode();
  void RecordFit(TFitIndex k);
  std::string RunPropertyFit(TFitPage page);
  bool ReadsTwoColumns(TFitPage page) const;

  TFitFolders folders_;
  TFitDocumentPrompts& prompts_;
  std::string passPhrase_;

  TFitFluidHeader header_;
  int tempUnit_ = 0;
  std::array<int, NumFitPages> unitIndex_{};
  double viscosityUnit_ = DefaultViscosityUnit;
  std::array<TPolyFrameModel, 4> frames_;
  std::array<int, 4> groupDegrees_{3, 3, 3, 3};
  std::array<TFitGridData, NumFitPages> grids_{TFitGridData(-1), TFitGridData(-1), TFitGridData(-1),
                                               TFitGridData(-1), TFitGridData(-300), TFitGridData(-1)};
  std::unique_ptr<TFitFluidBuilder> builder_ = std::make_unique<TFitFluidBuilder>(TFitFluidHeader{});
  std::array<std::vector<std::string>, NumFitFluidFits> summaries_;
  std::array<std::vector<std::string>, NumFitFluidFits> reports_;
  std::array<TPlotRange, NumFitFluidFits> plotRanges_{};
  // The page was fitted (or tried) since its data or model last changed.
  std::array<bool, NumFitPages> fitCurrent_{};
  // The fit's summary and report were written since then (a fit refused for
  // too little data included).
  std::array<bool, NumFitFluidFits> linesCurrent_{};
  std::vector<std::string> builtInTradeNames_;
  std::string acceptedTradeName_;  // a clash the user chose to keep
  std::string acceptedCut_;        // values beyond the counts the user chose to leave out
  bool emptyTypeAccepted_ = false;

  std::string fileName_{UnsavedDocumentName};
  std::string documentId_;
  // The identifier the document carried where it was saved before it was
  // copied or moved here; empty when opened where it was saved.
  std::string formerId_;
  // False when the former identifier came with no note of its place (a
  // document saved by an earlier build): it may be this very document.
  bool formerPlaceKnown_ = true;
  // The document and its fluid file as this window last read or wrote them,
  // to see a change made elsewhere (nothing: no file).
  std::optional<TKnownFile> documentKnown_;
  std::optional<TKnownFile> fluidKnown_;
  // The document's folder and file, held since this window last read or
  // wrote them: a save writes through them, a name that now leads elsewhere
  // is asked about, and the held file's mode is kept.
  TDocumentPlace documentPlace_;
  // The folder of the fluid files, walked once and held.
  TFitFluidFolder fluidFolder_;
  TDocumentOpenMark openMark_;
  bool marksOpenDocument_ = false;
  bool modified_ = false;
};

}  // namespace quelvor
