#pragma once
// The input document (*.quelvor): the units, the properties inputs and pages
// in front, the compare memory and the compare page's current inputs, both
// pipe lines and the Notepad, as sections of a binary document file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine/CvlkPipeLine.h"
#include "app/engine/UInputMemory.h"
#include "app/engine/UUnitSelection.h"
#include "core/vlkFileUtil.h"

namespace quelvor {

inline constexpr std::string_view InputFileExtension = ".quelvor";
inline constexpr std::string_view InputFileFilter = "Input files (*.quelvor)|*.quelvor";

inline constexpr std::string_view CmpInputSection = "CmpInput";
inline constexpr std::string_view CmpCurrentSection = "CmpCurrent";
// The pipe line of the compare table in the memory, whose fittings it was
// computed with; documents of earlier builds lack it.
inline constexpr std::string_view CmpTableFittingsSection = "CmpTableFittings";
inline constexpr std::string_view PropInfoSection = "PropInfo";
inline constexpr std::string_view NotePadSection = "NotePad";
inline constexpr std::string_view NotePadLinesKey = "Lines";

// Everything a document holds, as the window takes it from its pages and
// puts it back.
struct TInputDocument {
  TInputMemory Memory;                           // "CmpInput"
  TvlkPipeLine PropPipeLine;                     // "Fittings"
  TvlkPipeLine CompPipeLine;                     // "CmpFittings"
  std::optional<TCompPlotInfo> CurrentCompPlot;  // "CmpCurrent": the compare page's inputs
  TCompTableInfo CurrentCompTable;               // "CmpCurrent": the compare table page's inputs
  TPropInputInfo PropInputs;                     // "PropInfo"
  std::vector<std::string> NotePad;              // "NotePad" / "Lines"
  TUnitSelection Units;                          // "Units"
  // Read only: the damaged values of "PropInfo", named by PropInputMessages
  // once the window has applied the inputs.
  std::vector<TNotTakenValue> PropInputsNotTaken;
};

// The bytes SaveInputFile writes for the document.
std::vector<std::uint8_t> InputFileImage(const TInputDocument& document);

// Writes the document's sections in the order "CmpInput", "Fittings",
// "CmpFittings", "CmpTableFittings" (with a table only), "CmpCurrent",
// "PropInfo", "NotePad", "Units" into a fresh
// file image, and replaces fileName with it in one step: whatever the old file
// held is gone, and a failed save (EvlkFileError) leaves it untouched. place,
// the document's (see WriteFileAtomically), is where it writes and then
// holds the file written.
void SaveInputFile(const std::string& fileName, const TInputDocument& document, TDocumentPlace* place = nullptr);

// Reads fileName into document, in the order the window applies it: units,
// "CmpInput" appended to Memory, both pipe lines, the table's pipe line (that
// of "CmpFittings" where the document has none of its own), "CmpCurrent",
// "PropInfo", Notepad. The document holds the defaults when called: the
// window's units, an empty memory, the program's start pipe lines, the
// current page indices in PropInputs, an empty Notepad. Every other input
// the file lacks takes the program's start value in the document's units
// (StartPropInputs, StartCompTable), except as ReadPropInputs says; the
// pipe both pages share is one: that of "PropInfo", where it is missing that
// of "CmpCurrent", in both PropInputs and CurrentCompTable. "CmpCurrent" without a plot record leaves
// CurrentCompPlot empty. Returns messages for values that
// were not taken (a unit of another quantity, damaged counts, a number that
// is not finite, a whole number that is none), except those of "PropInfo",
// which are left in PropInputsNotTaken. Throws EvlkNotBinaryIniFile or EvlkFileError before
// anything is changed when the file cannot be read, and EvlkNotBinaryIniFile
// for a file that holds none of a document's sections (a file of four zero
// bytes, some other text ini file). readFrom, when given, then holds the
// folder and the file read.
std::vector<std::string> LoadInputFile(const std::string& fileName, TInputDocument& document,
                                       TDocumentPlace* readFrom = nullptr);

}  // namespace quelvor
