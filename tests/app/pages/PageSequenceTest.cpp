// Seeded sequences of ordinary clicks over the pressure-drop page and the
// compare table: unit presets, flow and capacity choices, fluids, typed
// numbers, Save and Open. Nothing may escape as an exception, no unit switch
// or Open may end in an error box, and every number typed is back as typed
// whenever the units it was typed in are shown again and its field still
// holds a quantity of the kind it was typed as. A failure names the seed and
// the steps that led to it; QUELVOR_SEQUENCE_SEED replays one seed.

#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/MQuelvor.h"
#include "app/pages/UPressureDropPage.h"
#include "app/UDocumentCommands.h"
#include "app/UPropertyViews.h"
#include "app/pages/UComparePage.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkMessageBoxes.h"
#include "core/vlkStrUtil.h"
#include "core/vlkUserNumber.h"
#include "tests/app/ProgramFixture.h"
#include "tests/controls/RecordingMessageBoxes.h"

namespace quelvor {
namespace {

// The number fields typed into, each with the field of the other page that
// shows the same pipe.
struct TSequenceField {
  const char* Name;
  const char* Twin;
};
constexpr TSequenceField kFields[] = {
    {"EditVCap", nullptr},       {"EditCap", nullptr},         {"EditDCap", "EditDiameter"}, {"EditEpsDp", "EditEps"},
    {"EditLDp", "EditL"},        {"EditV", nullptr},           {"EditQ", nullptr},           {"EditDT", nullptr},
    {"EditTCompTable", nullptr}, {"EditTfCompTable", nullptr}, {"EditRefDiameter", nullptr}, {"EditDiameter", "EditDCap"},
    {"EditEps", "EditEpsDp"},    {"EditL", "EditLDp"}};
constexpr const char* kTexts[] = {"2", "12.5", "0.375", "7", "33.125", "0.05", "150"};
constexpr const char* kFluids[] = {"Propylene glycol - water", "Ethylene glycol - water", "ASHRAE, Carbon dioxide",
                                   "Ice slurry, Propylene Glycol", "Aspen Temper -20"};
constexpr const char* kPropFlows[] = {"RBVCap", "RBMCap", "RBFCap"};
constexpr const char* kTableFlows[] = {"RBV", "RBM", "RBF", "RBCapacity"};
constexpr TUnitPreset kPresets[] = {TUnitPreset::Default, TUnitPreset::SI, TUnitPreset::IP};

class PageSequence {
 public:
  PageSequence(unsigned seed, const QString& folder) : random_(seed), folder_(folder), window_(testing::ProgramFolders()) {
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
    }
    return faults;
  }

 private:
  struct TTyped {
    QString Text;
    TUnitSelection Units;
  };

  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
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
      return "save";
    }
    window_.Documents().LoadInputFile(file);
    // The document's numbers are given, not typed.
    typed_.clear();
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
    typed_[field.Name] = {text, window_.Units()};
    if (field.Twin != nullptr) typed_[field.Twin] = {text, window_.Units()};
    return std::string("type ") + field.Name + " " + text.toStdString();
  }

  std::mt19937 random_;
  QString folder_;
  RecordingMessageBoxes boxes_;
  TFormQuelvor window_;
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
