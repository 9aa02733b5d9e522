#include "app/engine/UInputMemory.h"

#include <algorithm>
#include <limits>

#include "core/CvlkBinaryIniFile.h"
#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

// Each record's keys in the order the document holds them; one list serves
// reading and writing.
template <typename Info, typename Visit>
void ForEachTableField(Info& info, Visit&& visit) {
  visit("TblT", info.T);
  visit("TblTf", info.Tf);
  visit("TblL", info.L);
  visit("TblEps", info.Eps);
  visit("TblVelSpec", info.VelSpec);
  visit("TblVValue", info.VValue);
  visit("TblQ", info.Q);
  visit("TblDT", info.DT);
  visit("TblCompD", info.CompD);
  visit("TblDComp", info.DComp);
  visit("TblRefTName", info.RefTName);
  visit("TblDRef", info.DRef);
}

template <typename Info, typename Visit>
void ForEachPlotField(Info& info, Visit&& visit) {
  visit("PltTradeName_", info.TradeName);
  visit("PltConc_", info.Conc);
  visit("PltConcUnit_", info.ConcUnit);
  visit("PltConcValue_", info.ConcValue);
  visit("PltTfValue_", info.TfValue);
  visit("PltTFrom_", info.TFrom);
  visit("PltTTo_", info.TTo);
}

template <typename Info, typename Visit>
void ForEachPropField(Info& info, Visit&& visit) {
  visit("MainPage", info.MainPage);
  visit("PropPage", info.PropPage);
  visit("CompPage", info.CompPage);
  visit("PropCat", info.PropCat);
  visit("CompCat", info.CompCat);
  visit("TradeName", info.TradeName);
  visit("T", info.T);
  visit("Tf", info.Tf);
  visit("Conc", info.Conc);
  visit("ConcUnit", info.ConcUnit);
  visit("ConcValue", info.ConcValue);
  visit("VCap", info.VCap);
  visit("VCapSpec", info.VCapSpec);
  visit("DCap", info.DCap);
  visit("CapIndex", info.CapIndex);
  visit("CapValue", info.CapValue);
  visit("LDp", info.LDp);
  visit("EpsDp", info.EpsDp);
}

constexpr std::string_view kHasTableKey = "TblHasCompTable";
constexpr std::string_view kPlotCountKey = "PltNumComp";

// Reads a key into a field; the field's value is the default. A number that
// is not one (damaged, or written by hand) is not taken, and a message says so:
// an edit cannot show it, and every calculation from it would be not-available.
struct FieldReader {
  TvlkBinaryIniFile& file;
  std::string_view section;
  std::string suffix;
  std::vector<std::string>& messages;

  std::string Key(std::string_view key) const { return std::string(key) + suffix; }
  void operator()(std::string_view key, double& value) const {
    const double read = file.ReadFloat(section, Key(key), value);
    if (!IsNA(read)) {
      value = read;
      return;
    }
    messages.push_back("[" + std::string(section) + "] " + Key(key) + ": " +
                       TranslateTextWith(N_("must be a number; %1 is taken"), ShownNumber(value)));
  }
  // A whole number or switch that is none keeps the default, named as above.
  void NameNoWholeNumber(std::string_view key, int value) const {
    if (const std::optional<std::string> text = file.NoWholeNumberText(section, Key(key)))
      messages.push_back("[" + std::string(section) + "] " + Key(key) + "=" + *text + ": " +
                         TranslateTextWith(N_("must be a whole number; %1 is taken"), std::to_string(value)));
  }
  void operator()(std::string_view key, std::int32_t& value) const {
    NameNoWholeNumber(key, value);
    value = file.ReadInteger(section, Key(key), value);
  }
  void operator()(std::string_view key, bool& value) const {
    NameNoWholeNumber(key, value ? 1 : 0);
    value = file.ReadBool(section, Key(key), value);
  }
  void operator()(std::string_view key, std::string& value) const { value = file.ReadString(section, Key(key), value); }
  // A field left empty has no key.
  void operator()(std::string_view key, std::optional<double>& value) const {
    if (!file.ValueExists(section, Key(key))) {
      value.reset();
      return;
    }
    double number = value.value_or(0);
    (*this)(key, number);
    value = number;
  }
};

struct FieldWriter {
  TvlkBinaryIniFile& file;
  std::string_view section;
  std::string suffix;

  std::string Key(std::string_view key) const { return std::string(key) + suffix; }
  void operator()(std::string_view key, double value) const { file.WriteFloat(section, Key(key), value); }
  void operator()(std::string_view key, std::int32_t value) const { file.WriteInteger(section, Key(key), value); }
  void operator()(std::string_view key, bool value) const { file.WriteBool(section, Key(key), value); }
  void operator()(std::string_view key, const std::string& value) const { file.WriteString(section, Key(key), value); }
  void operator()(std::string_view key, const std::optional<double>& value) const {
    if (value) file.WriteFloat(section, Key(key), *value);
  }
};

}  // namespace

void TInputMemory::AddCompPlot(const TCompPlotInfo& info) {
  if (!replaying_) compPlots_.push_back(info);
}

void TInputMemory::SetCompTable(const TCompTableInfo& info, const TvlkPipeLine& line) {
  if (replaying_) return;
  compTable_ = info;
  compTableLine_.Assign(line);
  hasCompTable_ = true;
}

std::vector<std::string> TInputMemory::LoadFromFile(TvlkBinaryIniFile& file, std::string_view section) {
  std::vector<std::string> messages;
  const FieldReader reader{file, section, "", messages};
  hasCompTable_ = false;
  reader(kHasTableKey, hasCompTable_);
  compTable_ = TCompTableInfo();
  ForEachTableField(compTable_, reader);

  int count = 0;
  reader(kPlotCountKey, count);
  // Only a record the document holds (by its fluid's name) is a compare
  // fluid; a count beyond them, damaged or written by hand, invents none.
  int held = 0;
  for (int i = 1; i <= std::min(count, MaxCompPlotRecords); ++i) {
    const std::string suffix = std::to_string(i);
    if (!file.ValueExists(section, "PltTradeName_" + suffix)) continue;
    TCompPlotInfo record;
    ForEachPlotField(record, FieldReader{file, section, suffix, messages});
    AddCompPlot(record);
    ++held;
  }
  if (count != held)
    messages.push_back("[" + std::string(section) + "] " + std::string(kPlotCountKey) + "=" + std::to_string(count) +
                       ": " + TranslateTextWith(N_("compare fluids in the document: %1; only those are read"),
                                                std::to_string(held)));
  return messages;
}

void TInputMemory::SaveToFile(TvlkBinaryIniFile& file, std::string_view section) const {
  file.WriteBool(section, kHasTableKey, hasCompTable_);
  ForEachTableField(compTable_, FieldWriter{file, section, ""});
  file.WriteInteger(section, kPlotCountKey, static_cast<int>(compPlots_.size()));
  for (std::size_t i = 0; i < compPlots_.size(); ++i)
    ForEachPlotField(compPlots_[i], FieldWriter{file, section, std::to_string(i + 1)});
}

namespace {

// Present, with 1, in documents whose "PropPage" counts the tabs as
// properties, pressure drop, plots, tables, information. Documents of
// earlier versions lack it and counted information before plots and tables.
constexpr std::string_view kPropPageOrderKey = "PropPageOrder";
constexpr int kPropPageOrder = 1;

int PropPageOfEarlierOrder(int page) {
  switch (page) {
    case 2: return 4;  // information
    case 3: return 2;  // plots
    case 4: return 3;  // tables
    default: return page;
  }
}

}  // namespace

std::vector<std::string> ReadPropInputs(TvlkBinaryIniFile& file, std::string_view section, TPropInputInfo& info) {
  std::vector<std::string> messages;
  ForEachPropField(info, FieldReader{file, section, "", messages});
  constexpr int absent = std::numeric_limits<int>::min();
  if (file.ReadInteger(section, "PropPage", absent) != absent &&
      file.ReadInteger(section, kPropPageOrderKey, 0) != kPropPageOrder)
    info.PropPage = PropPageOfEarlierOrder(info.PropPage);
  return messages;
}

void WritePropInputs(TvlkBinaryIniFile& file, std::string_view section, const TPropInputInfo& info) {
  ForEachPropField(info, FieldWriter{file, section, ""});
  file.WriteInteger(section, kPropPageOrderKey, kPropPageOrder);
}

}  // namespace quelvor
