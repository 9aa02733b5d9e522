#include "app/engine/UInputDocument.h"

#include <algorithm>
#include <array>

#include "core/CvlkBinaryIniFile.h"
#include "core/vlkFileUtil.h"

namespace quelvor {

namespace {

void Append(std::vector<std::string>& messages, std::vector<std::string> more) {
  messages.insert(messages.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// A file that holds none of them is no document (four zero bytes, an ini
// file of other sections); one that lacks some is read with their defaults.
bool HoldsADocumentSection(const TvlkBinaryIniFile& file) {
  const std::array<std::string_view, 7> sections = {CmpInputSection,   FittingsSection, CompFittingsSection,
                                                    CmpCurrentSection, PropInfoSection, NotePadSection,
                                                    UnitsSection};
  return std::ranges::any_of(sections, [&](std::string_view section) { return file.SectionExists(section); });
}

}  // namespace

std::vector<std::uint8_t> InputFileImage(const TInputDocument& document) {
  // A container on no file starts empty: saving over another document must
  // not carry that document's keys along.
  TvlkBinaryIniFile file("");
  document.Memory.SaveToFile(file, CmpInputSection);
  document.PropPipeLine.SaveToBinaryIni(file, std::string(FittingsSection));
  document.CompPipeLine.SaveToBinaryIni(file, std::string(CompFittingsSection));
  if (document.Memory.HasCompTable())
    document.Memory.CompTableLine().SaveToBinaryIni(file, std::string(CmpTableFittingsSection));

  TInputMemory current;
  if (document.CurrentCompPlot) current.AddCompPlot(*document.CurrentCompPlot);
  current.SetCompTable(document.CurrentCompTable);
  current.SaveToFile(file, CmpCurrentSection);

  WritePropInputs(file, PropInfoSection, document.PropInputs);
  file.WriteStrings(NotePadSection, NotePadLinesKey, document.NotePad);
  SaveUnitsToBinaryIni(file, document.Units);
  return file.BuildImage();
}

void SaveInputFile(const std::string& fileName, const TInputDocument& document, const TKnownPlace& known) {
  WriteFileAtomically(fileName, InputFileImage(document), true, TFileAccess::Inherit, known);
}

std::vector<std::string> LoadInputFile(const std::string& fileName, TInputDocument& document) {
  TvlkBinaryIniFile file(fileName);
  if (!HoldsADocumentSection(file)) throw EvlkNotBinaryIniFile();
  std::vector<std::string> messages = LoadUnitsFromBinaryIni(file, document.Units);
  Append(messages, document.Memory.LoadFromFile(file, CmpInputSection));
  Append(messages, document.PropPipeLine.LoadFromBinaryIni(file, std::string(FittingsSection)));
  Append(messages, document.CompPipeLine.LoadFromBinaryIni(file, std::string(CompFittingsSection)));
  // Earlier builds computed the table with the compare page's pipe line.
  TvlkPipeLine tableLine = document.CompPipeLine;
  if (file.SectionExists(CmpTableFittingsSection))
    Append(messages, tableLine.LoadFromBinaryIni(file, std::string(CmpTableFittingsSection)));
  document.Memory.SetCompTableLine(tableLine);

  TInputMemory current;
  Append(messages, current.LoadFromFile(file, CmpCurrentSection));
  if (!current.CompPlots().empty()) document.CurrentCompPlot = current.CompPlots().front();
  document.CurrentCompTable = current.CompTable();

  document.PropInputsNotTaken = ReadPropInputs(file, PropInfoSection, document.PropInputs);
  file.ReadStrings(NotePadSection, NotePadLinesKey, document.NotePad);
  return messages;
}

}  // namespace quelvor
