#include "app/engine/UInputDocument.h"

#include <algorithm>
#include <array>
#include <tuple>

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

void SaveInputFile(const std::string& fileName, const TInputDocument& document, TDocumentPlace* place) {
  WriteFileAtomically(fileName, InputFileImage(document), true, TFileAccess::Inherit, place);
}

std::vector<std::string> LoadInputFile(const std::string& fileName, TInputDocument& document,
                                       TDocumentPlace* readFrom) {
  TvlkBinaryIniFile file(fileName);
  if (!file.NotFound().empty()) throw EvlkNoSuchFile(file.NotFound());
  if (!HoldsADocumentSection(file)) throw EvlkNotBinaryIniFile();
  std::vector<std::string> messages = LoadUnitsFromBinaryIni(file, document.Units);
  // What the document lacks takes the program's start value, in its units.
  const TPropInputInfo start = StartPropInputs(document.Units);
  TPropInputInfo& prop = document.PropInputs;
  std::tie(prop.T, prop.Conc, prop.VCap, prop.VCapSpec, prop.DCap, prop.CapIndex, prop.CapValue, prop.LDp,
           prop.EpsDp) = std::tie(start.T, start.Conc, start.VCap, start.VCapSpec, start.DCap, start.CapIndex,
                                  start.CapValue, start.LDp, start.EpsDp);
  const TCompTableInfo startTable = StartCompTable(document.Units);
  document.Memory.ClearCompTable(startTable);
  Append(messages, document.Memory.LoadFromFile(file, CmpInputSection));
  // A line the document lacks is the program's start line the caller gives.
  if (file.SectionExists(FittingsSection))
    Append(messages, document.PropPipeLine.LoadFromBinaryIni(file, std::string(FittingsSection)));
  if (file.SectionExists(CompFittingsSection))
    Append(messages, document.CompPipeLine.LoadFromBinaryIni(file, std::string(CompFittingsSection)));
  // Earlier builds computed the table with the compare page's pipe line.
  TvlkPipeLine tableLine = document.CompPipeLine;
  if (file.SectionExists(CmpTableFittingsSection))
    Append(messages, tableLine.LoadFromBinaryIni(file, std::string(CmpTableFittingsSection)));
  document.Memory.SetCompTableLine(tableLine);

  TInputMemory current;
  current.ClearCompTable(startTable);
  Append(messages, current.LoadFromFile(file, CmpCurrentSection));
  if (!current.CompPlots().empty()) document.CurrentCompPlot = current.CompPlots().front();
  document.CurrentCompTable = current.CompTable();

  if (file.SectionExists(PropInfoSection))
    document.PropInputsNotTaken = ReadPropInputs(file, PropInfoSection, document.PropInputs);
  // Both pages show one pipe: that of "PropInfo", which the window applies
  // last (documents of an earlier build may hold another in "CmpCurrent");
  // where it is missing, that of "CmpCurrent"; else the program's start pipe.
  TCompTableInfo& table = document.CurrentCompTable;
  const auto pipeOf = [](auto& info, auto diameter, auto roughness, auto length) {
    return std::tie(info.*diameter, info.*roughness, info.*length);
  };
  auto propPipe = pipeOf(prop, &TPropInputInfo::DCap, &TPropInputInfo::EpsDp, &TPropInputInfo::LDp);
  auto tablePipe = pipeOf(table, &TCompTableInfo::DComp, &TCompTableInfo::Eps, &TCompTableInfo::L);
  if (!file.SectionExists(PropInfoSection) && file.SectionExists(CmpCurrentSection))
    propPipe = tablePipe;
  else
    tablePipe = propPipe;
  file.ReadStrings(NotePadSection, NotePadLinesKey, document.NotePad);
  if (readFrom != nullptr) *readFrom = file.TakePlace();
  return messages;
}

}  // namespace quelvor
