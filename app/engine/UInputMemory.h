#pragma once
// The inputs an input document keeps: the properties page's inputs and pages
// in front, and the memory of the compare page (every fluid added to the
// compare plots since the last reset, and the last compare table), with their
// keys in a document.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine/CvlkPipeLine.h"
#include "app/engine/UCompareTable.h"

namespace quelvor {

class TvlkBinaryIniFile;

// The properties page's inputs and the page indices, every number in the
// units selected when it was taken.
struct TPropInputInfo {
  std::int32_t MainPage = 0;  // 0 properties, 1 compare
  std::int32_t PropPage = 0;  // 0 properties, 1 pressure drop, 2 plots, 3 tables, 4 information
  std::int32_t CompPage = 0;  // 0 plots, 1 table
  std::int32_t PropCat = 0;   // fluid chooser: 0 by type, 1 by name
  std::int32_t CompCat = 0;   // the compare page's fluid chooser
  std::string TradeName;
  // Empty for a field left empty or showing no counterpart ("-"): the
  // document leaves its key out, and a missing key opens as an empty field.
  std::optional<double> T;
  std::optional<double> Tf;
  bool Conc = false;          // concentration given rather than freezing point
  std::int32_t ConcUnit = 0;  // 0 mass %, 1 volume %
  std::optional<double> ConcValue;
  double VCap = 0;
  std::int32_t VCapSpec = 0;  // 0 mass flow, 1 volume flow, 2 velocity
  double DCap = 0;
  std::int32_t CapIndex = 0;
  std::optional<double> CapValue;  // empty for a field that holds no number
  double LDp = 0;
  double EpsDp = 0;
  // How the fields showed the numbers above.
  struct TShown {
    TShownText T, Tf, ConcValue, VCap, DCap, CapValue, LDp, EpsDp;
    friend bool operator==(const TShown&, const TShown&) = default;
  } Shown;

  friend bool operator==(const TPropInputInfo&, const TPropInputInfo&) = default;
};

// The properties inputs of a fresh program in units (the start values are
// those of the default units): 0 °C, the concentration as the input, and on
// the pressure-drop page a velocity of 2 m/s in a smooth pipe of 10 mm,
// 10 m long, with the first capacity item at 4. No fluid is named, and the
// page indices are the first.
TPropInputInfo StartPropInputs(const TUnitSelection& units);

// One fluid added to the compare plots.
struct TCompPlotInfo {
  std::string TradeName;
  bool Conc = false;
  std::int32_t ConcUnit = 0;
  double ConcValue = 0;
  double TfValue = 0;
  double TFrom = 0;
  double TTo = 0;
  // How the fields showed the numbers above.
  struct TShown {
    TShownText ConcValue, TfValue, TFrom, TTo;
    friend bool operator==(const TShown&, const TShown&) = default;
  } Shown;

  friend bool operator==(const TCompPlotInfo&, const TCompPlotInfo&) = default;
};

// More compare fluids than a document holds: a larger count is taken as damaged.
inline constexpr int MaxCompPlotRecords = 1000;

class TInputMemory {
 public:
  const std::vector<TCompPlotInfo>& CompPlots() const { return compPlots_; }
  const TCompTableInfo& CompTable() const { return compTable_; }
  // The pipe line whose fittings the table was computed with.
  const TvlkPipeLine& CompTableLine() const { return compTableLine_; }
  bool HasCompTable() const { return hasCompTable_; }

  // Set while the window replays the memory, so the replay does not record
  // itself again.
  bool Replaying() const { return replaying_; }
  void SetReplaying(bool replaying) { replaying_ = replaying; }

  // Appends a copy, except while replaying.
  void AddCompPlot(const TCompPlotInfo& info);
  // Empties the compare plots; the table stays.
  void ClearCompPlots() { compPlots_.clear(); }
  // Stores a copy and marks the table calculated, except while replaying.
  void SetCompTable(const TCompTableInfo& info, const TvlkPipeLine& line = {});
  // The fittings of the table a document holds.
  void SetCompTableLine(const TvlkPipeLine& line) { compTableLine_.Assign(line); }
  // No table calculated; its fields stay as the defaults of the next one.
  void ClearCompTable() { hasCompTable_ = false; }
  // No table calculated, with these fields as the defaults of the next one.
  void ClearCompTable(const TCompTableInfo& fields) {
    compTable_ = fields;
    hasCompTable_ = false;
  }

  // Reads the memory keys of section: the table fields, then appends the plot
  // records. A missing table key keeps the field the memory holds (the
  // caller's default), a missing record key takes the program's default, and
  // so does a number that is not finite or not available or a whole number
  // that is none (a message names it). Only the records the document holds (by their fluid's
  // name, up to MaxCompPlotRecords) are read; a count that differs from them
  // is named. The table's pipe line is not read here.
  std::vector<std::string> LoadFromFile(TvlkBinaryIniFile& file, std::string_view section);
  void SaveToFile(TvlkBinaryIniFile& file, std::string_view section) const;

 private:
  std::vector<TCompPlotInfo> compPlots_;
  TCompTableInfo compTable_;
  TvlkPipeLine compTableLine_;
  bool hasCompTable_ = false;
  bool replaying_ = false;
};

// Sets Replaying for its lifetime, whichever way the replay ends.
class TInputMemoryReplay {
 public:
  explicit TInputMemoryReplay(TInputMemory& memory) : memory_(memory), previous_(memory.Replaying()) {
    memory_.SetReplaying(true);
  }
  ~TInputMemoryReplay() { memory_.SetReplaying(previous_); }
  TInputMemoryReplay(const TInputMemoryReplay&) = delete;
  TInputMemoryReplay& operator=(const TInputMemoryReplay&) = delete;

 private:
  TInputMemory& memory_;
  bool previous_;
};

// A value a document holds damaged: a number that is not finite or not
// available, or (Written) a whole number or switch written as something else.
struct TNotTakenValue {
  std::string Key;
  // The text as the file writes it (a text-form document's); none for a
  // damaged binary value.
  std::optional<std::string> Written;
  // A whole number or switch, not a float.
  bool WholeNumber = false;

  friend bool operator==(const TNotTakenValue&, const TNotTakenValue&) = default;
};

// The properties inputs' keys. Every key missing in the file keeps the value
// info holds (the window passes its current page indices and zeros), except
// that a missing T, Tf or ConcValue is an empty field. So does a damaged
// value, returned to be named by PropInputMessages once the inputs are applied.
std::vector<TNotTakenValue> ReadPropInputs(TvlkBinaryIniFile& file, std::string_view section, TPropInputInfo& info);
// Names each damaged value with what held holds in its place: the window's
// inputs once the document's are applied, which a document of a fluid not
// installed leaves as they were.
std::vector<std::string> PropInputMessages(std::string_view section, const std::vector<TNotTakenValue>& notTaken,
                                           const TPropInputInfo& held);
void WritePropInputs(TvlkBinaryIniFile& file, std::string_view section, const TPropInputInfo& info);

}  // namespace quelvor
