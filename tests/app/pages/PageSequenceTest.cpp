// Seeded sequences of ordinary clicks over the pressure-drop page and the
// compare table: unit presets, flow and capacity choices, fluids, typed
// numbers (also of 16 and 17 significant digits, the field left or not),
// pipes picked from the catalogue through either page's "...", Save and
// Open. Nothing may escape as an exception, no unit switch or Open may end in
// an error box, and every number typed is back as typed, and is the number
// calculated with, whenever the units it was typed in are shown again and
// its field still holds a quantity of the kind it was typed as. The pipe is
// one on both pages: the same texts, the same numbers, and a catalogue
// pipe's are the catalogue's in every unit. A failure names the seed and the
// steps that led to it; QUELVOR_SEQUENCE_SEED replays one seed.

#include <QComboBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <exception>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/dialogs/DPipes.h"
#include "app/MQuelvor.h"
#include "app/pages/UPressureDropPage.h"
#include "app/UDocumentCommands.h"
#include "app/UPropertyViews.h"
#include "app/pages/UComparePage.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "app/widgets/UEditValues.h"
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
constexpr TSequenceField kFields[] = {{"EditVCap", nullptr, std::nullopt},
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
                                  "1.2345678901234567",
                                  "27.300000000000001",
                                  "0.30000000000000004",
                                  "-12.587062938182014",
                                  "65.61679790026247",
                                  "0.0017716535433070866"};
// The pairs of fields that show one quantity of the pipe.
constexpr std::pair<const char*, const char*> kPipeTwins[] = {
    {"EditDCap", "EditDiameter"}, {"EditEpsDp", "EditEps"}, {"EditLDp", "EditL"}};
constexpr const char* kFluids[] = {"Propylene glycol - water", "Ethylene glycol - water", "ASHRAE, Carbon dioxide",
                                   "Ice slurry, Propylene Glycol", "Aspen Temper -20"};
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

class PageSequence {
 public:
  PageSequence(unsigned seed, const QString& folder) : random_(seed), folder_(folder), window_(testing::ProgramFolders()) {
    window_.SetDesktop(desktop_);
    window_.SetMessageBoxes(boxes_);
    TComparePage& compare = window_.PropertyViews().ComparePage();
    compare.Messages = &boxes_;
    compare.ConfirmIceSlurry = [] { return true; };
    window_.show();
  }

  // One step at random, Save and Open the rarest (they take longest);
  // returns what it did.
  std::string Step() {
    const int step = Pick(40);
    if (step < 5) return SwitchUnits();
    if (step < 10) return ClickPropFlow();
    if (step < 15) return ClickTableFlow();
    if (step < 18) return ChooseCapacityItem();
    if (step < 22) return ChooseFluid();
    if (step < 25) return Calculate();
    if (step < 26) return SaveOrOpen();
    if (step < 29) return ChoosePipe();
    return Type();
  }

  // The faults found after the last step, or none.
  std::string Check() {
    std::string faults;
    for (const QString& error : boxes_.errors) faults += "  error box: " + error.toStdString() + "\n";
    boxes_.errors.clear();
    for (const auto& [name, typed] : typed_) {
      if (typed.Units != window_.Units()) continue;
      const TvlkNumInp* edit = Field(name);
      if (edit->text() != typed.Text)
        faults += "  " + name + " shows \"" + edit->text().toStdString() + "\", typed \"" + typed.Text.toStdString() +
                  "\"\n";
      const std::optional<double> held = HeldNumber(name);
      if (held != typed.Number)
        faults += "  " + name + " calculates with " + (held ? ToText(*held) : "nothing") + ", typed \"" +
                  typed.Text.toStdString() + "\"\n";
    }
    faults += PipeFaults();
    return faults;
  }

 private:
  // A number typed: as its field shows it once left, the number it reads as.
  struct TTyped {
    QString Text;
    std::optional<double> Number;
    TUnitSelection Units;
  };

  // A catalogue pipe picked, in the category's own unit.
  struct TCataloguePipe {
    double Din;
    double Eps;
    ConvTypeNumber Unit;
  };

  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  static std::string ToText(double value) { return FloatToText(value); }

  // The numbers each page calculates and saves with.
  TPropInputInfo PropInputs() {
    TPropInputInfo info;
    window_.PressureDropPage()->GetInputs(info);
    return info;
  }
  TCompTableInfo TableInputs() { return window_.PropertyViews().ComparePage().GetCompTableInputs(); }
  std::optional<double> HeldNumber(const std::string& name) {
    const TPropInputInfo prop = PropInputs();
    const TCompTableInfo table = TableInputs();
    const std::map<std::string, double> pipe = {{"EditDCap", prop.DCap}, {"EditEpsDp", prop.EpsDp}, {"EditLDp", prop.LDp},
                                                {"EditDiameter", table.DComp}, {"EditEps", table.Eps}, {"EditL", table.L}};
    if (const auto found = pipe.find(name); found != pipe.end()) return found->second;
    return EditValue(*Field(name));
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
      if (dp != compare) faults += "  the pages hold " + ToText(dp) + " and " + ToText(compare) + "\n";
    if (picked_) {
      const TUnitSelection& units = window_.Units();
      const std::pair<double, double> catalogue[] = {
          {prop.DCap, ConvertValue(picked_->Din, picked_->Unit, units.DiameterUnit)},
          {prop.EpsDp, ConvertValue(picked_->Eps, picked_->Unit, units.RoughnessUnit)}};
      for (const auto& [shown, expected] : catalogue)
        if (std::abs(shown - expected) > 1e-12 * std::abs(expected))
          faults += "  the catalogue pipe is held as " + ToText(shown) + ", not " + ToText(expected) + "\n";
    }
    return faults;
  }
  TvlkNumInp* Field(const std::string& name) { return window_.findChild<TvlkNumInp*>(QString::fromStdString(name)); }
  template <class W>
  W* Find(const char* name) {
    return window_.findChild<W*>(name);
  }
  void Forget(const char* name) { typed_.erase(name); }

  std::string SwitchUnits() {
    const TUnitPreset preset = kPresets[Pick(3)];
    window_.Units() = UnitPreset(preset);
    window_.UnitsChanged();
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

  // Its own errors (a capacity no slurry takes up, an empty item) are the
  // user's to mend; one about units is none of them.
  std::string Calculate() {
    window_.PressureDropPage()->CalcPressureDropAndCapacity();
    boxes_.errors.removeIf([](const QString& error) { return !error.contains("conversion", Qt::CaseInsensitive); });
    return "calculate";
  }

  std::string ChooseCapacityItem() {
    auto* items = Find<QComboBox>("CBCap");
    const int item = Pick(2);
    if (item != items->currentIndex()) Forget("EditCap");
    items->setCurrentIndex(item);
    return "capacity item " + std::to_string(item);
  }

  std::string ChooseFluid() {
    const char* fluid = kFluids[Pick(5)];
    if (Pick(2) == 0) {
      window_.SelectPropFluid(testing::FluidIndex(fluid));
      // The capacity item may mean something else for a fluid of another kind.
      Forget("EditCap");
      return std::string("properties fluid ") + fluid;
    }
    window_.PropertyViews().ComparePage().SelectCompFluid(testing::FluidIndex(fluid));
    return std::string("compare fluid ") + fluid;
  }

  std::string SaveOrOpen() {
    const QString file = folder_ + "/sequence.quelvor";
    if (!saved_ || Pick(2) == 0) {
      window_.Documents().SaveInputFile(file);
      saved_ = true;
      savedPicked_ = picked_;
      return "save";
    }
    window_.Documents().LoadInputFile(file);
    // The document's numbers are given, not typed; its pipe is the one saved.
    typed_.clear();
    picked_ = savedPicked_;
    tableFlowKind_ = window_.PropertyViews().ComparePage().GetCompTableInputs().VValueSpec;
    return "open";
  }

  std::string Type() {
    const TSequenceField& field = kFields[Pick(std::size(kFields))];
    QString text = kTexts[Pick(std::size(kTexts))];
    text.replace('.', DecimalSeparator());
    TvlkNumInp* edit = Field(field.Name);
    // A greyed field is not typed into.
    if (!edit->isEnabled()) return std::string("skip ") + field.Name;
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Left as Tab leaves it, or not: left, the field writes the number in
    // its form ("7.00"), never with a digit less. (A number outside the
    // field's limits is refused on leaving: the user's to mend.)
    const std::optional<double> number = UserTextToFloat(ToUtf8(text), DecimalSeparator());
    const bool leave = Pick(2) == 0 && number && *number >= edit->Min() && *number <= edit->Max();
    if (leave) {
      QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(edit, &focusOut);
    }
    const TTyped typed{edit->text(), number, window_.Units()};
    typed_[field.Name] = typed;
    if (field.Twin != nullptr) typed_[field.Twin] = typed;
    if (field.Pipe && field.Pipe != TPipeDimension::Length) picked_.reset();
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
    const TPipeDialogEnvironment environment = window_.PipeDialogEnvironment();
    TPipes pipes;
    pipes.LoadFromFile(environment.UserPipes, environment.LanguageCode);
    const TPipeTypes& category = pipes.GetCategory(kind);
    const TPipeTypeInfo& info = category.GetTypeInfo(type);
    return {info.Din, info.Eps, category.Units};
  }

  std::mt19937 random_;
  QString folder_;
  RecordingMessageBoxes boxes_;
  PipeDialogDesktop desktop_;
  TFormQuelvor window_;
  std::optional<TCataloguePipe> picked_;
  std::optional<TCataloguePipe> savedPicked_;
  std::map<std::string, TTyped> typed_;
  int tableFlowKind_ = 0;
  bool saved_ = false;
};

std::vector<unsigned> Seeds() {
  if (const char* seed = std::getenv("QUELVOR_SEQUENCE_SEED")) return {static_cast<unsigned>(std::strtoul(seed, nullptr, 10))};
  return {1, 2};
}

TEST(PageSequence, NoClickSequenceBreaksTheWindowOrLosesATypedNumber) {
  constexpr int kSteps = 1000;
  for (const unsigned seed : Seeds()) {
    QTemporaryDir folder;
    PageSequence sequence(seed, folder.path());
    std::vector<std::string> steps;
    const auto history = [&] {
      std::string text;
      for (std::size_t i = steps.size() > 25 ? steps.size() - 25 : 0; i < steps.size(); ++i)
        text += "  " + std::to_string(i + 1) + ": " + steps[i] + "\n";
      return text;
    };
    for (int i = 0; i < kSteps; ++i) {
      try {
        steps.push_back(sequence.Step());
      } catch (const std::exception& error) {
        FAIL() << "seed " << seed << " (QUELVOR_SEQUENCE_SEED=" << seed << "), step " << i + 1 << " threw: " << error.what() << "\n" << history();
      }
      const std::string faults = sequence.Check();
      if (!faults.empty()) FAIL() << "seed " << seed << " (QUELVOR_SEQUENCE_SEED=" << seed << "), after step " << i + 1 << ":\n" << faults << "steps:\n" << history();
    }
  }
}

}  // namespace
}  // namespace quelvor
