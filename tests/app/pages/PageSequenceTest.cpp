// Seeded sequences of ordinary clicks over the properties input, the
// pressure-drop page and the compare table: unit presets, flow and capacity
// choices, fluids, concentration or freezing point in mass or volume %, typed
// numbers (also of 16 and 17 significant digits, the field left or not),
// pipes picked from the catalogue through either page's "...", Calculate on
// both pages, Save and Open (into the same window or a fresh one). Nothing
// may escape as an exception, no unit switch or Open may end in an error box,
// and after every step:
// - every number typed is back as typed, and is the number calculated with,
//   whenever the units it was typed in are shown again and its field still
//   holds a quantity of the kind it was typed as;
// - a field that shows a number the program wrote shows its held number by
//   the field's rule, and a number written beside the field is that number;
// - the pipe is one on both pages: the same texts, the same numbers as the
//   window's pipe, and a catalogue pipe's are the catalogue's in every unit;
// - a report and a compare table calculated are what the engine computes
//   from the held numbers;
// - a document opened shows every field as it was shown when saved and
//   computes the same report and table.
// A failure names the seed and the steps that led to it;
// QUELVOR_SEQUENCE_SEED replays one seed, QUELVOR_SEQUENCE_SEEDS=N walks
// seeds 1 to N and QUELVOR_SEQUENCE_STEPS sets the steps of each.

#include <QComboBox>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/DPipes.h"
#include "app/engine/UCalcPressureDrop.h"
#include "app/engine/UCompareTable.h"
#include "app/engine/UPropertiesPage.h"
#include "app/MQuelvor.h"
#include "app/pages/UComparePage.h"
#include "app/pages/UPressureDropPage.h"
#include "app/UDocumentCommands.h"
#include "app/UPropertyViews.h"
#include "app/widgets/UEditValues.h"
#include "controls/CvlkCheckGroupBox.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "core/CvlkQuelvor.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkStrUtil.h"
#include "core/vlkUserNumber.h"
#include "tests/app/ProgramFixture.h"
#include "tests/controls/RecordingMessageBoxes.h"

namespace quelvor {
namespace {

// The number fields typed into, each with the field of the other page that
// shows the same pipe and the dimension of the pipe it shows.
struct TSequenceField {
  const char* Name;
  const char* Twin;
  std::optional<TPipeDimension> Pipe;
};
constexpr TSequenceField kFields[] = {{"EditT", nullptr, std::nullopt},
                                      {"EditConc", nullptr, std::nullopt},
                                      {"EditTFreeze", nullptr, std::nullopt},
                                      {"EditVCap", nullptr, std::nullopt},
                                      {"EditCap", nullptr, std::nullopt},
                                      {"EditDCap", "EditDiameter", TPipeDimension::Diameter},
                                      {"EditEpsDp", "EditEps", TPipeDimension::Roughness},
                                      {"EditLDp", "EditL", TPipeDimension::Length},
                                      {"EditV", nullptr, std::nullopt},
                                      {"EditQ", nullptr, std::nullopt},
                                      {"EditDT", nullptr, std::nullopt},
                                      {"EditTCompTable", nullptr, std::nullopt},
                                      {"EditTfCompTable", nullptr, std::nullopt},
                                      {"EditRefDiameter", nullptr, std::nullopt},
                                      {"EditDiameter", "EditDCap", TPipeDimension::Diameter},
                                      {"EditEps", "EditEpsDp", TPipeDimension::Roughness},
                                      {"EditL", "EditLDp", TPipeDimension::Length}};
// Short numbers, and numbers of 16 and 17 significant digits as scripts,
// calculators and spreadsheets print a double.
constexpr const char* kTexts[] = {"2",
                                  "12.5",
                                  "0.375",
                                  "7",
                                  "33.125",
                                  "0.05",
                                  "150",
                                  "-5",
                                  "25",
                                  "1.2345678901234567",
                                  "27.300000000000001",
                                  "0.30000000000000004",
                                  "-12.587062938182014",
                                  "65.61679790026247",
                                  "0.0017716535433070866"};
// The pairs of fields that show one quantity of the pipe.
constexpr std::pair<const char*, const char*> kPipeTwins[] = {
    {"EditDCap", "EditDiameter"}, {"EditEpsDp", "EditEps"}, {"EditLDp", "EditL"}};
constexpr std::pair<const char*, TPipeDimension> kPipeFields[] = {
    {"EditDCap", TPipeDimension::Diameter}, {"EditEpsDp", TPipeDimension::Roughness}, {"EditLDp", TPipeDimension::Length},
    {"EditDiameter", TPipeDimension::Diameter}, {"EditEps", TPipeDimension::Roughness}, {"EditL", TPipeDimension::Length}};
constexpr const char* kFluids[] = {"Propylene glycol - water", "Ethylene glycol - water", "ASHRAE, Carbon dioxide",
                                   "Ice slurry, Propylene Glycol", "Aspen Temper -20", "Ethanol - water"};
constexpr const char* kPropFlows[] = {"RBVCap", "RBMCap", "RBFCap"};
constexpr const char* kTableFlows[] = {"RBV", "RBM", "RBF", "RBCapacity"};
constexpr TUnitPreset kPresets[] = {TUnitPreset::Default, TUnitPreset::SI, TUnitPreset::IP};

// The pipe dialogs answered by the step that opens them.
class PipeDialogDesktop : public TQuelvorDesktop {
 public:
  int ExecDialog(QDialog& dialog) override {
    if (answer) answer(dialog);
    return dialog.result();
  }
  std::function<void(QDialog&)> answer;
};

// What a calculation gives: the report's lines, or its error.
struct TReport {
  std::vector<std::string> Lines;
  std::string Error;
  friend bool operator==(const TReport&, const TReport&) = default;
};

// A compare-table row's numbers.
struct TTableRow {
  std::string TradeName;
  std::vector<double> Numbers;
  friend bool operator==(const TTableRow&, const TTableRow&) = default;
};
struct TTable {
  std::vector<TTableRow> Rows;
  std::string Error;
  friend bool operator==(const TTable&, const TTable&) = default;
};

std::vector<double> RowNumbers(const TCompareRow& row) {
  return {row.D, row.u, row.dp, row.Re, row.MassFlow, row.VolumeFlow, row.Alpha, row.HTEF, row.PumpPower, row.RelativePower};
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "    " + line + "\n";
  return text;
}

std::string NumberText(std::optional<double> value) { return value ? FloatToText(*value) : "nothing"; }

class PageSequence {
 public:
  PageSequence(unsigned seed, const QString& folder) : random_(seed), folder_(folder) { window_ = NewWindow(); }

  // One step at random, Save and Open the rarest (they take longest);
  // returns what it did.
  std::string Step() {
    const int step = Pick(48);
    if (step < 5) return SwitchUnits();
    if (step < 9) return ClickPropFlow();
    if (step < 13) return ClickTableFlow();
    if (step < 16) return ChooseCapacityItem();
    if (step < 20) return ChooseFluid();
    if (step < 24) return ChooseComposition();
    if (step < 26) return Calculate();
    if (step < 28) return CalculateTable();
    if (step < 29) return SaveOrOpen();
    if (step < 32) return ChoosePipe();
    return Type();
  }

  // The faults found after the last step, or none.
  std::string Check() {
    std::string faults;
    for (const QString& error : boxes_.errors) faults += "  error box: " + error.toStdString() + "\n";
    boxes_.errors.clear();
    for (const auto& [name, typed] : typed_) {
      if (typed.Units != window_->Units() || typed.ConcUnit != ConcUnit()) continue;
      const TvlkNumInp* edit = Field(name);
      if (edit->text() != typed.Text)
        faults += "  " + name + " shows \"" + edit->text().toStdString() + "\", typed \"" + typed.Text.toStdString() +
                  "\"\n";
      const std::optional<double> held = HeldNumber(name);
      if (held != typed.Number)
        faults += "  " + name + " calculates with " + NumberText(held) + ", typed \"" + typed.Text.toStdString() + "\"\n";
    }
    faults += FieldFaults();
    faults += PipeFaults();
    return faults;
  }

 private:
  // A number typed: as its field shows it once left, the number it reads as,
  // and what it was typed in.
  struct TTyped {
    QString Text;
    std::optional<double> Number;
    TUnitSelection Units;
    int ConcUnit;
  };

  // A catalogue pipe picked, in the category's own unit.
  struct TCataloguePipe {
    double Din;
    double Eps;
    ConvTypeNumber Unit;
  };

  // What the window shows and computes, to compare after Save and Open.
  struct TSnapshot {
    std::map<std::string, QString> Texts;
    std::map<std::string, std::optional<double>> Numbers;
    std::vector<std::optional<double>> Pipe;
    std::optional<TReport> Report;
    std::optional<TTable> Table;
  };

  std::unique_ptr<TFormQuelvor> NewWindow() {
    auto window = std::make_unique<TFormQuelvor>(testing::ProgramFolders());
    window->SetDesktop(desktop_);
    window->SetMessageBoxes(boxes_);
    TComparePage& compare = window->PropertyViews().ComparePage();
    compare.Messages = &boxes_;
    compare.ConfirmIceSlurry = [] { return true; };
    window->show();
    return window;
  }

  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  TPropertiesPage& Page() { return window_->PropertiesPage(); }
  int ConcUnit() { return Page().ConcUnitIndex(); }
  TComparePage& Compare() { return window_->PropertyViews().ComparePage(); }

  // The numbers each page calculates and saves with.
  TPropInputInfo PropInputs() {
    TPropInputInfo info;
    window_->PressureDropPage()->GetInputs(info);
    return info;
  }
  TCompTableInfo TableInputs() { return Compare().GetCompTableInputs(); }
  std::optional<double> HeldNumber(const std::string& name) {
    const TPropInputInfo prop = PropInputs();
    const TCompTableInfo table = TableInputs();
    const std::map<std::string, double> pipe = {{"EditDCap", prop.DCap}, {"EditEpsDp", prop.EpsDp}, {"EditLDp", prop.LDp},
                                                {"EditDiameter", table.DComp}, {"EditEps", table.Eps}, {"EditL", table.L}};
    if (const auto found = pipe.find(name); found != pipe.end()) return found->second;
    return EditValue(*Field(name));
  }
  std::optional<double> PipeNumber(TPipeDimension dimension) {
    return window_->PipeGeometry().In(dimension, window_->Units());
  }
  static std::optional<double> ModelNumber(const TvlkNumInp& edit) {
    const std::optional<long double> number = edit.Number();
    return number ? std::optional<double>(static_cast<double>(*number)) : std::nullopt;
  }

  // Every number field of the window that shows a number the program wrote
  // shows it by the field's rule; a pipe field holds the window's pipe.
  std::string FieldFaults() {
    std::string faults;
    for (TvlkNumInp* edit : window_->findChildren<TvlkNumInp*>()) {
      // A field a choice hides shows nothing.
      if (edit->isHidden()) continue;
      const std::string name = edit->objectName().toStdString();
      const TvlkNumInpModel& model = edit->ModelState();
      if (edit->text().toStdString() != model.Text())
        faults += "  " + name + " shows \"" + edit->text().toStdString() + "\", its model \"" + model.Text() + "\"\n";
      const std::optional<double> number = ModelNumber(*edit);
      if (!number) continue;
      if (!edit->ShowsTyped()) {
        TvlkNumInpModel rewritten = model;
        rewritten.UpdateText();
        if (rewritten.Text() != model.Text())
          faults += "  " + name + " shows \"" + model.Text() + "\" for " + FloatToText(*number) + ", its rule writes \"" +
                    rewritten.Text() + "\"\n";
      }
    }
    for (const auto& [name, dimension] : kPipeFields) {
      const std::optional<double> pipe = PipeNumber(dimension);
      const std::optional<double> shown = ModelNumber(*Field(name));
      if (pipe && shown != pipe)
        faults += std::string("  ") + name + " holds " + NumberText(shown) + ", the pipe " + NumberText(pipe) + "\n";
    }
    return faults;
  }

  // One pipe on both pages: each quantity shown alike and held alike, and
  // a catalogue pipe at the catalogue's numbers in the units shown.
  std::string PipeFaults() {
    std::string faults;
    for (const auto& [dp, table] : kPipeTwins)
      if (Field(dp)->text() != Field(table)->text())
        faults += std::string("  ") + dp + " shows \"" + Field(dp)->text().toStdString() + "\", " + table + " \"" +
                  Field(table)->text().toStdString() + "\"\n";
    const TPropInputInfo prop = PropInputs();
    const TCompTableInfo table = TableInputs();
    const std::pair<double, double> held[] = {{prop.DCap, table.DComp}, {prop.EpsDp, table.Eps}, {prop.LDp, table.L}};
    for (const auto& [dp, compare] : held)
      if (dp != compare) faults += "  the pages hold " + FloatToText(dp) + " and " + FloatToText(compare) + "\n";
    if (picked_) {
      const TUnitSelection& units = window_->Units();
      const std::pair<double, double> catalogue[] = {
          {prop.DCap, ConvertValue(picked_->Din, picked_->Unit, units.DiameterUnit)},
          {prop.EpsDp, ConvertValue(picked_->Eps, picked_->Unit, units.RoughnessUnit)}};
      for (const auto& [shown, expected] : catalogue)
        if (std::abs(shown - expected) > 1e-12 * std::abs(expected))
          faults += "  the catalogue pipe is held as " + FloatToText(shown) + ", not " + FloatToText(expected) + "\n";
    }
    return faults;
  }

  TvlkNumInp* Field(const std::string& name) { return window_->findChild<TvlkNumInp*>(QString::fromStdString(name)); }
  template <class W>
  W* Find(const char* name) {
    return window_->findChild<W*>(name);
  }
  void Forget(const char* name) { typed_.erase(name); }

  // ---- The engine on the held numbers.

  // The pressure-drop report of the held numbers, computed on a catalogue
  // of its own; nothing while an input counts for nothing (the page names it).
  std::optional<TReport> HeldReport() {
    TPropertiesPage& page = Page();
    if (!page.OutOfRangeInput().empty() || !page.MissingInput().empty()) return std::nullopt;
    TPipeCalcInputs in;
    const auto number = [](const TvlkNumInp& edit) { return ModelNumber(edit); };
    const std::optional<double> t = ModelNumber(*Field("EditT"));
    if (!t) return std::nullopt;
    in.T = *t;
    const TvlkQuelvorFluid& fluid = page.Fluid();
    if (fluid.FluidKind != fkPure) {
      const std::optional<double> x = ModelNumber(*Field("EditConc"));
      if (!x) return std::nullopt;
      in.X = *x;
    }
    if (!page.ConcInput())
      if (const std::optional<TPropertiesPage::TCalcConc> calc = page.CalcConcentration()) {
        in.X = calc->X;
        in.XBase = calc->Base;
      }
    const auto flow = number(*Field("EditVCap"));
    const auto capacity = number(*Field("EditCap"));
    const auto d = PipeNumber(TPipeDimension::Diameter);
    const auto eps = PipeNumber(TPipeDimension::Roughness);
    const auto l = PipeNumber(TPipeDimension::Length);
    in.CapacityOn = Find<TvlkCheckGroupBox>("GBCap")->Checked();
    if (!flow || !d || !eps || !l || (in.CapacityOn && !capacity)) return std::nullopt;
    in.FlowValue = *flow;
    in.D = *d;
    in.Eps = *eps;
    in.L = *l;
    in.CapacityValue = capacity.value_or(0);
    const auto shown = [this](const char* name) { return ToUtf8(Field(name)->text().trimmed()); };
    in.Shown = {shown("EditVCap"), shown("EditDCap"), shown("EditEpsDp"), shown("EditLDp"), shown("EditCap")};
    in.Flow = Find<QRadioButton>("RBMCap")->isChecked()   ? TFlowSpec::MassFlow
              : Find<QRadioButton>("RBFCap")->isChecked() ? TFlowSpec::VolumeFlow
                                                          : TFlowSpec::Velocity;
    in.CapacityItem = std::max(Find<QComboBox>("CBCap")->currentIndex(), 0);
    const std::unique_ptr<TvlkQuelvor> own = testing::OwnCatalogue(fluid.TradeName);
    ApplyCatalogueUnits(*own, window_->Units());
    own->Fluid()->SetConcBase(window_->PropFluids().Fluid()->GetConcBase());
    TReport report;
    try {
      report.Lines = CalcPressureDropAndCapacity(*own, window_->PropPipeLine(), window_->Units(),
                                                 window_->NotepadPreferences(), in,
                                                 CapacitySpecCaption(fluid.FluidKind, window_->Units()));
    } catch (const std::exception& error) {
      report.Error = error.what();
    }
    return report;
  }

  // The compare table of the held numbers; nothing while a field holds none.
  std::optional<TTable> HeldTable() {
    TCompTableInfo info = TableInputs();
    const std::pair<double TCompTableInfo::*, const char*> fields[] = {
        {&TCompTableInfo::T, "EditTCompTable"}, {&TCompTableInfo::Tf, "EditTfCompTable"}, {&TCompTableInfo::VValue, "EditV"},
        {&TCompTableInfo::Q, "EditQ"},          {&TCompTableInfo::DT, "EditDT"},          {&TCompTableInfo::DRef, "EditRefDiameter"}};
    for (const auto& [field, name] : fields) {
      const std::optional<double> number = ModelNumber(*Field(name));
      if (!number) return std::nullopt;
      info.*field = *number;
    }
    const auto d = PipeNumber(TPipeDimension::Diameter);
    const auto eps = PipeNumber(TPipeDimension::Roughness);
    const auto l = PipeNumber(TPipeDimension::Length);
    if (!d || !eps || !l) return std::nullopt;
    info.DComp = *d;
    info.Eps = *eps;
    info.L = *l;
    TTable table;
    try {
      TvlkQuelvor fluids(window_->CompFluids().FluidsDir(), 0);
      for (const TCompareRow& row : CalcCompareTable(fluids, window_->CompPipeLine(), window_->Units(), info))
        table.Rows.push_back({row.TradeName, RowNumbers(row)});
    } catch (const std::exception& error) {
      table.Error = error.what();
    }
    return table;
  }

  // ---- The steps.

  std::string SwitchUnits() {
    const TUnitPreset preset = kPresets[Pick(3)];
    window_->Units() = UnitPreset(preset);
    window_->UnitsChanged();
    return "units " + std::to_string(static_cast<int>(preset));
  }

  // A flow of another kind is a new quantity: what was typed in the kind
  // before is no longer checked.
  std::string ClickPropFlow() {
    auto* button = Find<QRadioButton>(kPropFlows[Pick(3)]);
    if (!button->isChecked()) Forget("EditVCap");
    button->click();
    return "click " + button->objectName().toStdString();
  }

  // The capacity flow leaves the greyed flow of the kind it had.
  std::string ClickTableFlow() {
    const int kind = Pick(4);
    if (kind < 3 && kind != tableFlowKind_) {
      Forget("EditV");
      tableFlowKind_ = kind;
    }
    auto* button = Find<QRadioButton>(kTableFlows[kind]);
    button->click();
    return "click " + button->objectName().toStdString();
  }

  // "Calculate ->": its own errors (a capacity no slurry takes up, an empty
  // item, an input outside the fluid's range) are the user's to mend; one
  // about units is none of them. A report added is the engine's on the held
  // numbers.
  std::string Calculate() {
    const QString before = window_->NotePad()->toPlainText();
    const std::optional<TReport> expected = HeldReport();
    window_->PressureDropPage()->CalcPressureDropAndCapacity();
    const bool refused = !boxes_.errors.isEmpty();
    boxes_.errors.removeIf([](const QString& error) { return !error.contains("conversion", Qt::CaseInsensitive); });
    const QString after = window_->NotePad()->toPlainText();
    if (after == before) return "calculate, nothing added";
    if (refused) return "calculate, refused";
    if (!expected || !expected->Error.empty())
      reportFault_ = "  a report was added where the held numbers give " +
                     (expected ? "the error \"" + expected->Error + "\"" : std::string("none")) + "\n";
    else if (const std::vector<std::string> added = Tail(ToUtf8(after), expected->Lines.size());
             Unaligned(added) != Unaligned(expected->Lines))
      reportFault_ = "  the report added ends\n" + Joined(added) + "  the held numbers give\n" + Joined(expected->Lines);
    return "calculate";
  }
  static std::vector<std::string> Tail(const std::string& text, std::size_t count) {
    std::vector<std::string> lines;
    for (const QString& line : ToQString(text).split('\n')) lines.push_back(ToUtf8(line));
    if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
    return lines;
  }
  // The lines without the dots that align their "=" with the report's head.
  static std::vector<std::string> Unaligned(std::vector<std::string> lines) {
    for (std::string& line : lines)
      if (const std::size_t equals = line.find('='); equals != std::string::npos) {
        std::size_t dots = equals;
        while (dots > 0 && line[dots - 1] == '.') --dots;
        line.erase(dots, equals - dots);
      }
    return lines;
  }

  // The compare table's "Calculate": its rows are the engine's on the held numbers.
  std::string CalculateTable() {
    const std::optional<TTable> expected = HeldTable();
    const bool calculated = Compare().CalcCompBtnClick();
    const bool refused = !boxes_.errors.isEmpty();
    boxes_.errors.removeIf([](const QString& error) { return !error.contains("conversion", Qt::CaseInsensitive); });
    if (!calculated || refused) return "calculate table, refused";
    TTable shown;
    for (const TCompareRow& row : Compare().Rows()) shown.Rows.push_back({row.TradeName, RowNumbers(row)});
    if (!expected)
      reportFault_ = "  a table was calculated where a field holds no number\n";
    else if (shown.Rows != expected->Rows)
      reportFault_ = "  the table shows " + std::to_string(shown.Rows.size()) + " rows, the held numbers give " +
                     std::to_string(expected->Rows.size()) + (expected->Error.empty() ? "" : " (" + expected->Error + ")") +
                     TableDifference(shown, *expected);
    return "calculate table";
  }
  static std::string TableDifference(const TTable& shown, const TTable& expected) {
    for (std::size_t i = 0; i < std::min(shown.Rows.size(), expected.Rows.size()); ++i)
      if (shown.Rows[i] != expected.Rows[i]) {
        std::string text = "; first differing row " + shown.Rows[i].TradeName + " / " + expected.Rows[i].TradeName + ":";
        for (std::size_t k = 0; k < shown.Rows[i].Numbers.size(); ++k)
          text += " " + FloatToText(shown.Rows[i].Numbers[k]) + "/" + FloatToText(expected.Rows[i].Numbers[k]);
        return text + "\n";
      }
    return "\n";
  }

  std::string ChooseCapacityItem() {
    auto* items = Find<QComboBox>("CBCap");
    const int item = Pick(2);
    if (item != items->currentIndex()) Forget("EditCap");
    items->setCurrentIndex(item);
    return "capacity item " + std::to_string(item);
  }

  std::string ChooseFluid() {
    const char* fluid = kFluids[Pick(std::size(kFluids))];
    if (Pick(2) == 0) {
      window_->SelectPropFluid(testing::FluidIndex(fluid));
      // The capacity item and the composition mean something else for
      // another fluid.
      for (const char* name : {"EditCap", "EditConc", "EditTFreeze"}) Forget(name);
      return std::string("properties fluid ") + fluid;
    }
    Compare().SelectCompFluid(testing::FluidIndex(fluid));
    return std::string("compare fluid ") + fluid;
  }

  // Concentration or freezing point as the input, in mass or volume %.
  std::string ChooseComposition() {
    if (Pick(2) == 0) {
      const int unit = Pick(2);
      auto* units = Find<QComboBox>("CBConcUnit");
      if (!units->isEnabled() || units->isHidden()) return "skip CBConcUnit";
      window_->SelectConcUnit(unit);
      return "concentration unit " + std::to_string(unit);
    }
    const bool conc = Pick(2) == 0;
    auto* button = Find<QRadioButton>(conc ? "RBConc" : "RBTFreeze");
    if (!button->isEnabled() || button->isHidden()) return "skip " + button->objectName().toStdString();
    // The input not chosen shows the other's counterpart.
    if (!button->isChecked()) Forget(conc ? "EditTFreeze" : "EditConc");
    button->click();
    return "click " + button->objectName().toStdString();
  }

  // Save, then Open (into this window or a fresh one, the program started
  // anew): every field shows what it showed, holds what it held, and the
  // report and table of the held numbers are the same.
  std::string SaveOrOpen() {
    const QString file = folder_ + "/sequence.quelvor";
    const TSnapshot saved = Snapshot();
    window_->Documents().SaveInputFile(file);
    std::string what = "save";
    if (Pick(2) == 0) return what;
    if (Pick(2) == 0) {
      window_ = NewWindow();
      what += ", open in a fresh window";
    } else {
      what += ", open";
    }
    window_->Documents().LoadInputFile(file);
    // The document's numbers are given, not typed.
    typed_.clear();
    tableFlowKind_ = TableInputs().VValueSpec;
    reportFault_ += SnapshotDifference(saved, Snapshot());
    return what;
  }

  TSnapshot Snapshot() {
    TSnapshot snapshot;
    std::map<std::string, int> seen;
    for (TvlkNumInp* edit : window_->findChildren<TvlkNumInp*>()) {
      std::string name = edit->objectName().toStdString();
      if (const int count = seen[name]++; count > 0) name += "#" + std::to_string(count);
      // A field a choice hides shows nothing.
      if (edit->isHidden()) continue;
      snapshot.Texts[name] = edit->text();
      snapshot.Numbers[name] = ModelNumber(*edit);
    }
    for (const TPipeDimension dimension : {TPipeDimension::Diameter, TPipeDimension::Roughness, TPipeDimension::Length})
      snapshot.Pipe.push_back(PipeNumber(dimension));
    snapshot.Report = HeldReport();
    snapshot.Table = HeldTable();
    return snapshot;
  }

  static std::string SnapshotDifference(const TSnapshot& saved, const TSnapshot& opened) {
    std::string faults;
    for (const auto& [name, text] : saved.Texts) {
      const auto shown = opened.Texts.find(name);
      if (shown == opened.Texts.end()) continue;
      if (shown->second != text)
        faults += "  opened, " + name + " shows \"" + shown->second.toStdString() + "\", saved \"" + text.toStdString() + "\"\n";
      if (opened.Numbers.at(name) != saved.Numbers.at(name))
        faults += "  opened, " + name + " holds " + NumberText(opened.Numbers.at(name)) + ", saved " +
                  NumberText(saved.Numbers.at(name)) + "\n";
    }
    if (opened.Pipe != saved.Pipe) faults += "  opened, the pipe is another\n";
    if (opened.Report != saved.Report) {
      faults += "  opened, the report of the held numbers is another:\n";
      if (saved.Report) faults += Joined(saved.Report->Lines) + "    " + saved.Report->Error + "\n  now\n";
      if (opened.Report) faults += Joined(opened.Report->Lines) + "    " + opened.Report->Error + "\n";
    }
    if (opened.Table != saved.Table)
      faults += "  opened, the compare table of the held numbers is another" +
                (saved.Table && opened.Table ? TableDifference(opened.Table.value(), saved.Table.value()) : "\n");
    return faults;
  }

  std::string Type() {
    const TSequenceField& field = kFields[Pick(std::size(kFields))];
    QString text = kTexts[Pick(std::size(kTexts))];
    text.replace('.', DecimalSeparator());
    TvlkNumInp* edit = Field(field.Name);
    // A greyed or hidden field is not typed into.
    if (!edit->isEnabled() || edit->isHidden()) return std::string("skip ") + field.Name;
    // A number outside the field's limits is refused as soon as the field
    // is left, which any click elsewhere does: the user's to mend there.
    const std::optional<double> number = UserTextToFloat(ToUtf8(text), DecimalSeparator());
    if (number && (*number < edit->Min() || *number > edit->Max())) return std::string("skip ") + field.Name + " " + text.toStdString();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Left as Tab leaves it, or not: left, the field writes the number in
    // its form ("7.00"), never with a digit less.
    const bool leave = Pick(2) == 0 && number;
    if (leave) {
      QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(edit, &focusOut);
    }
    const TTyped typed{edit->text(), number, window_->Units(), ConcUnit()};
    typed_[field.Name] = typed;
    if (field.Twin != nullptr) typed_[field.Twin] = typed;
    if (field.Pipe && field.Pipe != TPipeDimension::Length) picked_.reset();
    // The other input of the composition decides no more.
    if (std::string(field.Name) == "EditConc") Forget("EditTFreeze");
    if (std::string(field.Name) == "EditTFreeze") Forget("EditConc");
    return std::string("type ") + field.Name + " " + text.toStdString() + (leave ? ", Tab" : "");
  }

  // "..." on either page: a catalogue pipe picked (any category, any type),
  // OK without one, or Cancel.
  std::string ChoosePipe() {
    const char* button = Pick(2) == 0 ? "PipesBtn" : "PipesCompareBtn";
    const int answer = Pick(4);
    std::optional<TCataloguePipe> chosen;
    std::string what = answer == 3 ? "cancel" : "OK";
    desktop_.answer = [&](QDialog& dialog) {
      auto& pipes = dynamic_cast<TPipesDlg&>(dialog);
      if (answer == 3 || pipes.PipeTabs()->count() == 0) {
        dialog.reject();
        return;
      }
      const int kind = Pick(pipes.PipeTabs()->count());
      pipes.PipeTabs()->setCurrentIndex(kind);
      QTreeWidget* list = static_cast<TLVTabSheet*>(pipes.PipeTabs()->currentWidget())->ListView();
      list->clearSelection();
      if (answer < 2 && list->topLevelItemCount() > 0) {
        const int type = Pick(list->topLevelItemCount());
        list->setCurrentItem(list->topLevelItem(type));
        chosen = CataloguePipe(kind, type);
        what = "pick " + list->topLevelItem(type)->text(0).toStdString() + " of " +
               pipes.PipeTabs()->tabText(kind).toStdString();
      }
      pipes.OKBtnClick();
      // A length below zero typed before is refused, the user's to mend.
      if (dialog.result() != QDialog::Accepted) {
        chosen.reset();
        what = "OK refused";
        boxes_.errors.removeIf([](const QString& error) { return error.startsWith("The pipe length must be"); });
        dialog.reject();
      }
    };
    Find<QPushButton>(button)->click();
    desktop_.answer = nullptr;
    if (chosen) {
      picked_ = chosen;
      for (const char* name : {"EditDCap", "EditDiameter", "EditEpsDp", "EditEps"}) Forget(name);
    }
    return std::string(button) + " " + what;
  }

  TCataloguePipe CataloguePipe(int kind, int type) {
    const TPipeDialogEnvironment environment = window_->PipeDialogEnvironment();
    TPipes pipes;
    pipes.LoadFromFile(environment.UserPipes, environment.LanguageCode);
    const TPipeTypes& category = pipes.GetCategory(kind);
    const TPipeTypeInfo& info = category.GetTypeInfo(type);
    return {info.Din, info.Eps, category.Units};
  }

 public:
  // What a calculation or an Open of the last step got wrong, or nothing.
  std::string TakeReportFault() { return std::exchange(reportFault_, {}); }

 private:
  std::mt19937 random_;
  QString folder_;
  RecordingMessageBoxes boxes_;
  PipeDialogDesktop desktop_;
  std::unique_ptr<TFormQuelvor> window_;
  std::optional<TCataloguePipe> picked_;
  std::map<std::string, TTyped> typed_;
  int tableFlowKind_ = 0;
  std::string reportFault_;
};

int EnvironmentNumber(const char* name, int otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoi(value) : otherwise;
}

std::vector<unsigned> Seeds() {
  if (const char* seed = std::getenv("QUELVOR_SEQUENCE_SEED")) return {static_cast<unsigned>(std::strtoul(seed, nullptr, 10))};
  std::vector<unsigned> seeds;
  for (int seed = 1; seed <= EnvironmentNumber("QUELVOR_SEQUENCE_SEEDS", 2); ++seed) seeds.push_back(static_cast<unsigned>(seed));
  return seeds;
}

TEST(PageSequence, NoClickSequenceBreaksTheWindowOrLosesATypedNumber) {
  const int steps = EnvironmentNumber("QUELVOR_SEQUENCE_STEPS", 1000);
  for (const unsigned seed : Seeds()) {
    QTemporaryDir folder;
    PageSequence sequence(seed, folder.path());
    std::vector<std::string> done;
    const auto history = [&] {
      std::string text;
      for (std::size_t i = done.size() > 25 ? done.size() - 25 : 0; i < done.size(); ++i)
        text += "  " + std::to_string(i + 1) + ": " + done[i] + "\n";
      return text;
    };
    for (int i = 0; i < steps; ++i) {
      try {
        done.push_back(sequence.Step());
      } catch (const std::exception& error) {
        FAIL() << "seed " << seed << " (QUELVOR_SEQUENCE_SEED=" << seed << "), step " << i + 1 << " threw: " << error.what() << "\n" << history();
      }
      const std::string faults = sequence.TakeReportFault() + sequence.Check();
      if (!faults.empty()) FAIL() << "seed " << seed << " (QUELVOR_SEQUENCE_SEED=" << seed << "), after step " << i + 1 << ":\n" << faults << "steps:\n" << history();
    }
  }
}

}  // namespace
}  // namespace quelvor
