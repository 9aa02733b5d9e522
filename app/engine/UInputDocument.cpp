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
  // The lines' pipes in the document's units, as every number of it.
  const TUnitSelection& units = document.Units;
  const auto save = [&](const TvlkPipeLine& line, std::string_view section) {
    line.ExpressedIn(units.DiameterUnit, units.RoughnessUnit, units.LengthUnit)
        .SaveToBinaryIni(file, std::string(section));
  };
  save(document.PropPipeLine, FittingsSection);
  save(document.CompPipeLine, CompFittingsSection);
  if (document.Memory.HasCompTable()) save(document.Memory.CompTableLine(), CmpTableFittingsSection);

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
  // A line the document lacks is the program's start line the caller gives;
  // one it holds stands in its units.
  const auto load = [&](TvlkPipeLine& line, std::string_view section) {
    if (!file.SectionExists(section)) return;
    Append(messages, line.LoadFromBinaryIni(file, std::string(section)));
    line.GivenIn(document.Units.DiameterUnit, document.Units.RoughnessUnit, document.Units.LengthUnit);
  };
  load(document.PropPipeLine, FittingsSection);
  load(document.CompPipeLine, CompFittingsSection);
  // Earlier builds computed the table with the compare page's pipe line.
  TvlkPipeLine tableLine = document.CompPipeLine;
  load(tableLine, CmpTableFittingsSection);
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
