#include "app/engine/UInputMemory.h"

#include <algorithm>
#include <limits>

#include "core/CvlkBinaryIniFile.h"
#include "core/UvlkConvUtils.h"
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
  // Earlier documents lack it: their greyed flow opens as a velocity.
  visit("TblVValueSpec", info.VValueSpec);
  visit("TblQ", info.Q);
  visit("TblDT", info.DT);
  visit("TblCompD", info.CompD);
  visit("TblDComp", info.DComp);
  visit("TblRefTName", info.RefTName);
  visit("TblDRef", info.DRef);
  // How the fields showed them; earlier documents lack these.
  visit("TblTText", info.Shown.T);
  visit("TblTfText", info.Shown.Tf);
  visit("TblLText", info.Shown.L);
  visit("TblEpsText", info.Shown.Eps);
  visit("TblVValueText", info.Shown.VValue);
  visit("TblQText", info.Shown.Q);
  visit("TblDTText", info.Shown.DT);
  visit("TblDCompText", info.Shown.DComp);
  visit("TblDRefText", info.Shown.DRef);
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
  visit("PltConcValueText_", info.Shown.ConcValue);
  visit("PltTfValueText_", info.Shown.TfValue);
  visit("PltTFromText_", info.Shown.TFrom);
  visit("PltTToText_", info.Shown.TTo);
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
  visit("TText", info.Shown.T);
  visit("TfText", info.Shown.Tf);
  visit("ConcValueText", info.Shown.ConcValue);
  visit("VCapText", info.Shown.VCap);
  visit("DCapText", info.Shown.DCap);
  visit("CapValueText", info.Shown.CapValue);
  visit("LDpText", info.Shown.LDp);
  visit("EpsDpText", info.Shown.EpsDp);
}

constexpr std::string_view kHasTableKey = "TblHasCompTable";
constexpr std::string_view kPlotCountKey = "PltNumComp";

// Reads a key into a field; the field's value is the default. A number that
// is not one (damaged, or written by hand) is not taken and is noted, to be
// named: an edit cannot show it, and every calculation from it would be
// not-available.
struct FieldReader {
  TvlkBinaryIniFile& file;
  std::string_view section;
  std::string suffix;
  std::vector<TNotTakenValue>& notTaken;

  std::string Key(std::string_view key) const { return std::string(key) + suffix; }
  void operator()(std::string_view key, double& value) const {
    // Asked before the read, which in a text-form document stores a typed value.
    std::optional<std::string> written = file.WrittenText(section, Key(key));
    const double read = file.ReadFloat(section, Key(key), value);
    if (!IsNA(read))
      value = read;
    else
      notTaken.push_back({Key(key), std::move(written), false});
  }
  // A whole number or switch that is none keeps the default. Asked before
  // the read, which in a text-form document stores a typed value.
  void NoteNoWholeNumber(std::string_view key) const {
    if (std::optional<std::string> text = file.NoWholeNumberText(section, Key(key)))
      notTaken.push_back({Key(key), std::move(text), true});
  }
  void operator()(std::string_view key, std::int32_t& value) const {
    NoteNoWholeNumber(key);
    value = file.ReadInteger(section, Key(key), value);
  }
  void operator()(std::string_view key, bool& value) const {
    NoteNoWholeNumber(key);
    value = file.ReadBool(section, Key(key), value);
  }
  void operator()(std::string_view key, std::string& value) const { value = file.ReadString(section, Key(key), value); }
  // Only the document's own: a number it holds without one is shown by the
  // program's rule, not with the text of the default it replaced.
  void operator()(std::string_view key, TShownText& shown) const { shown.Text = file.ReadString(section, Key(key), ""); }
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

// The value of one key of a record as its message names it; nothing for an
// empty field.
struct ValueText {
  std::string_view wanted;
  std::string_view suffix;
  std::optional<std::string>& text;

  bool Wanted(std::string_view key) const {
    return wanted.size() == key.size() + suffix.size() && wanted.starts_with(key) && wanted.ends_with(suffix);
  }
  void operator()(std::string_view key, double value) const {
    if (Wanted(key)) text = ShownNumber(value);
  }
  void operator()(std::string_view key, std::int32_t value) const {
    if (Wanted(key)) text = std::to_string(value);
  }
  void operator()(std::string_view key, bool value) const {
    if (Wanted(key)) text = value ? "1" : "0";
  }
  void operator()(std::string_view, const std::string&) const {}
  void operator()(std::string_view, const TShownText&) const {}
  void operator()(std::string_view key, const std::optional<double>& value) const {
    if (Wanted(key) && value) text = ShownNumber(*value);
  }
};

std::string NotTakenMessage(std::string_view section, const TNotTakenValue& value,
                            const std::optional<std::string>& taken) {
  // Named as the file writes it: "T=abc", not the number it could not read.
  const std::string head =
      "[" + std::string(section) + "] " + value.Key + (value.Written ? "=" + *value.Written : std::string());
  if (value.WholeNumber)
    return head + ": " + TranslateTextWith(N_("must be a whole number; %1 is taken"), taken.value_or(std::string()));
  if (!taken) return head + ": " + TranslateText("must be a number; the field is left empty");
  return head + ": " + TranslateTextWith(N_("must be a number; %1 is taken"), *taken);
}

// Names the damaged values of one record (its keys end in suffix) with what
// the record holds in their place.
template <typename Info, typename ForEach>
void NameNotTaken(std::vector<std::string>& messages, std::string_view section,
                  const std::vector<TNotTakenValue>& notTaken, const Info& held, ForEach forEach,
                  std::string_view suffix = {}) {
  for (const TNotTakenValue& value : notTaken) {
    std::optional<std::string> taken;
    forEach(held, ValueText{value.Key, suffix, taken});
    messages.push_back(NotTakenMessage(section, value, taken));
  }
}

struct FieldWriter {
  TvlkBinaryIniFile& file;
  std::string_view section;
  std::string suffix;

  std::string Key(std::string_view key) const { return std::string(key) + suffix; }
  void operator()(std::string_view key, double value) const { file.WriteFloat(section, Key(key), value); }
  void operator()(std::string_view key, std::int32_t value) const { file.WriteInteger(section, Key(key), value); }
  void operator()(std::string_view key, bool value) const { file.WriteBool(section, Key(key), value); }
  void operator()(std::string_view key, const std::string& value) const { file.WriteString(section, Key(key), value); }
  void operator()(std::string_view key, const TShownText& shown) const {
    if (!shown.Text.empty()) file.WriteString(section, Key(key), shown.Text);
  }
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
  // The head of the section: the table's flag and fields, then the count.
  struct Head {
    bool hasTable = false;
    TCompTableInfo table;
    std::int32_t count = 0;
  } head{false, compTable_, 0};
  const auto forEachHeadField = [](auto& fields, auto&& visit) {
    visit(kHasTableKey, fields.hasTable);
    ForEachTableField(fields.table, visit);
    visit(kPlotCountKey, fields.count);
  };
  std::vector<TNotTakenValue> notTaken;
  // Named as written: asked before the read, which in a text-form document
  // stores a typed value.
  const std::optional<std::string> countText = file.WrittenText(section, kPlotCountKey);
  forEachHeadField(head, FieldReader{file, section, "", notTaken});
  NameNotTaken(messages, section, notTaken, head, forEachHeadField);
  hasCompTable_ = head.hasTable;
  compTable_ = head.table;
  const int count = head.count;

  // Only a record the document holds (by its fluid's name) is a compare
  // fluid; a count beyond them, damaged or written by hand, invents none.
  int held = 0;
  for (int i = 1; i <= std::min(count, MaxCompPlotRecords); ++i) {
    const std::string suffix = std::to_string(i);
    if (!file.ValueExists(section, "PltTradeName_" + suffix)) continue;
    TCompPlotInfo record;
    std::vector<TNotTakenValue> recordNotTaken;
    ForEachPlotField(record, FieldReader{file, section, suffix, recordNotTaken});
    NameNotTaken(messages, section, recordNotTaken, record,
                 [](const TCompPlotInfo& info, auto&& visit) { ForEachPlotField(info, visit); }, suffix);
    AddCompPlot(record);
    ++held;
  }
  if (count != held)
    messages.push_back("[" + std::string(section) + "] " + std::string(kPlotCountKey) + "=" +
                       (countText && TextToInt(*countText) ? *countText : std::to_string(count)) +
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

TPropInputInfo StartPropInputs(const TUnitSelection& units) {
  const TUnitSelection defaults;
  TPropInputInfo info;
  info.T = ConvertValue(0, defaults.TemperatureUnit, units.TemperatureUnit);
  info.Conc = true;
  info.VCap = ConvertValue(2, defaults.VelocityUnit, units.VelocityUnit);
  info.VCapSpec = 2;  // a velocity
  info.DCap = ConvertValue(10, defaults.DiameterUnit, units.DiameterUnit);
  info.LDp = ConvertValue(10, defaults.LengthUnit, units.LengthUnit);
  info.EpsDp = 0;
  info.CapIndex = 0;
  info.CapValue = 4;  // the start fluid's recirculation number
  return info;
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

std::vector<TNotTakenValue> ReadPropInputs(TvlkBinaryIniFile& file, std::string_view section, TPropInputInfo& info) {
  std::vector<TNotTakenValue> notTaken;
  ForEachPropField(info, FieldReader{file, section, "", notTaken});
  constexpr int absent = std::numeric_limits<int>::min();
  if (file.ReadInteger(section, "PropPage", absent) != absent &&
      file.ReadInteger(section, kPropPageOrderKey, 0) != kPropPageOrder)
    info.PropPage = PropPageOfEarlierOrder(info.PropPage);
  return notTaken;
}

std::vector<std::string> PropInputMessages(std::string_view section, const std::vector<TNotTakenValue>& notTaken,
                                           const TPropInputInfo& held) {
  std::vector<std::string> messages;
  NameNotTaken(messages, section, notTaken, held,
               [](const TPropInputInfo& info, auto&& visit) { ForEachPropField(info, visit); });
  return messages;
}

void WritePropInputs(TvlkBinaryIniFile& file, std::string_view section, const TPropInputInfo& info) {
  ForEachPropField(info, FieldWriter{file, section, ""});
  file.WriteInteger(section, kPropPageOrderKey, kPropPageOrder);
}

}  // namespace quelvor
