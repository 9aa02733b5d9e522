/*
 * Builds the Preferences dialog from the ordered list NotepadSwitches(). Each page is a contiguous
 * index range of that list, cut at the keys of chosen switches, and BuildPage turns a range into
 * group boxes laid out in two columns, recording every widget in maps by switch key.
 * SetPreferences and GetPreferences walk the same list and copy each switch's field through its
 * member pointer into or out of those widgets, so every switch must have been placed on some page
 * by the constructor. Retranslate sets all texts, looking captions up again by key.
 */
#include "app/dialogs/DPreferences.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/CvlkCheckGroupBox.h"
#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

// Sub-headings inside the groups, each over the switch it names.
struct THeading {
  // Key of the switch the heading is placed above, compared with the keys of NotepadSwitches().
  const char* Key;
  const char* Text;
};
// Several keys share one text ("General:") because each group carries its own sub-headings; a
// switch whose key is missing here gets no heading.
constexpr THeading kHeadings[] = {
    {"T", N_("General:")},
    {"X", N_("Water solutions:")},
    {"Ice", N_("Ice slurry:")},
    {"Q", N_("Two-phase fluids:")},
    {"CT", N_("General:")},
    {"CX", N_("Water solutions:")},
    {"CXIce", N_("Ice slurry:")},
    {"CQ", N_("Two-phase fluids:")},
    {"CU", N_("Flow:")},
    {"CD", N_("Geometry:")},
    {"CCap", N_("General:")},
    {"CTOut", N_("Single phase and water solutions:")},
    {"CXin", N_("Ice slurry:")},
    {"CNRecirc", N_("Two-phase fluid:")},
};

// Linear search; nullptr means the switch gets no heading label in BuildPage.
const char* HeadingOf(const std::string& key) {
  for (const THeading& heading : kHeadings) {
    if (key == heading.Key) return heading.Text;
  }
  return nullptr;
}

const TNotepadSwitch* SwitchOf(const std::string& key) {
  for (const TNotepadSwitch& s : NotepadSwitches()) {
    if (key == s.Key) return &s;
  }
  return nullptr;
}

// Position of key in NotepadSwitches(), or -1 when absent; the page ranges in the constructor rest
// on these positions, so the keys named there must exist and come in list order.
int SwitchIndex(const char* key) {
  const auto switches = NotepadSwitches();
  for (std::size_t i = 0; i < switches.size(); ++i) {
    if (std::string(switches[i].Key) == key) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

TPreferencesDlg::TPreferencesDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PreferencesDlg");
  pages_ = new QTabWidget;
  pages_->setObjectName("PCPreferences");
  propText_ = new QLabel;
  propText_->setWordWrap(true);
  auto* propPage = new QWidget;
  auto* propLayout = new QVBoxLayout(propPage);
  propLayout->addWidget(propText_);
  // Properties page: from BPropGen up to, but not including, BCalcInpGen.
  propLayout->addWidget(BuildPage(SwitchIndex("BPropGen"), SwitchIndex("BCalcInpGen"), {}), 1);
  pages_->addTab(propPage, QString());

  calcText_ = new QLabel;
  calcText_->setWordWrap(true);
  calcPages_ = new QTabWidget;
  // Each sub-page ends where the next begins and the last runs to NotepadSwitchCount, so every
  // switch from BPropGen on lands on exactly one page.
  calcPages_->addTab(BuildPage(SwitchIndex("BCalcInpGen"), SwitchIndex("BCalcCap"), {}), QString());
  calcPages_->addTab(BuildPage(SwitchIndex("BCalcCap"), SwitchIndex("BCalcDpGen"), {}), QString());
  // The pressure-drop groups shown with "Total" last.
  calcPages_->addTab(
      BuildPage(SwitchIndex("BCalcDpGen"), NotepadSwitchCount, {"BCalcDpGen", "BCalcDpPipe", "BCalcDpFit", "BCalcDpTot"}),
      QString());
  auto* calcPage = new QWidget;
  auto* calcLayout = new QVBoxLayout(calcPage);
  calcLayout->addWidget(calcText_);
  calcLayout->addWidget(calcPages_, 1);
  pages_->addTab(calcPage, QString());

  buttons_ = MakeOKCancelButtons(*this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons_.Row);
  Retranslate();
}

// The switches first .. last-1 as groups side by side, two columns of groups.
QWidget* TPreferencesDlg::BuildPage(int first, int last, const std::vector<const char*>& groupOrder) {
  const auto switches = NotepadSwitches();
  std::vector<std::pair<std::string, TvlkCheckGroupBox*>> built;
  TvlkCheckGroupBox* group = nullptr;
  QVBoxLayout* groupLayout = nullptr;
  // Members go into the layout of the most recent group, so the range must start with a group
  // switch; a member before any group would have no layout to join.
  for (int i = first; i < last; ++i) {
    const TNotepadSwitch& s = switches[static_cast<std::size_t>(i)];
    if (s.IsGroup) {
      group = new TvlkCheckGroupBox;
      group->setObjectName(QString("CB") + s.Key);
      group->SetCollapsable(false);
      groupLayout = new QVBoxLayout(group);
      groupLayout->setSpacing(2);
      groups_[s.Key] = group;
      built.emplace_back(s.Key, group);
      continue;
    }
    // The bold heading is added just before the box it heads, inside the same group.
    if (HeadingOf(s.Key) != nullptr) {
      auto* label = new QLabel;
      QFont font = label->font();
      font.setBold(true);
      label->setFont(font);
      headings_[s.Key] = label;
      groupLayout->addWidget(label);
    }
    auto* box = new QCheckBox;
    box->setObjectName(QString("CB") + s.Key);
    boxes_[s.Key] = box;
    groupLayout->addWidget(box);
  }
  if (!groupOrder.empty()) {
    std::vector<std::pair<std::string, TvlkCheckGroupBox*>> ordered;
    // Keys are looked up with at(), which throws std::out_of_range for a key with no group;
    // groups_ holds the groups of every page built so far, not just this one.
    for (const char* key : groupOrder) ordered.emplace_back(key, groups_.at(key));
    built = ordered;
  }
  auto* page = new QWidget;
  auto* columns = new QHBoxLayout(page);
  QVBoxLayout* column = nullptr;
  // Half the groups, rounded up, per column: with 5 groups perColumn is 3, so columns start at i =
  // 0 and 3, giving 3 and 2; the 4 pressure-drop groups give 2 and 2.
  const std::size_t perColumn = (built.size() + 1) / 2;
  for (std::size_t i = 0; i < built.size(); ++i) {
    if (i % perColumn == 0) {
      column = new QVBoxLayout;
      columns->addLayout(column, 1);
    }
    column->addWidget(built[i].second);
  }
  // Every group and column as high as its switches, the room left below.
  for (const auto& entry : built) static_cast<QVBoxLayout*>(entry.second->layout())->addStretch(1);
  // qobject_cast skips any column item that is not a vertical layout.
  for (int i = 0; i < columns->count(); ++i)
    if (auto* each = qobject_cast<QVBoxLayout*>(columns->itemAt(i)->layout())) each->addStretch(1);
  return page;
}

void TPreferencesDlg::SetPreferences(const TNotepadPreferences& preferences) {
  for (const TNotepadSwitch& s : NotepadSwitches()) {
    if (s.IsGroup) {
      // at() throws if a switch got no widget, i.e. lies outside every page range.
      groups_.at(s.Key)->SetChecked(preferences.*s.Field);
    } else {
      boxes_.at(s.Key)->setChecked(preferences.*s.Field);
    }
  }
}

void TPreferencesDlg::GetPreferences(TNotepadPreferences& preferences) const {
  for (const TNotepadSwitch& s : NotepadSwitches()) {
    // The group's caption check box or the member's own box decides the field.
    preferences.*s.Field = s.IsGroup ? groups_.at(s.Key)->Checked() : boxes_.at(s.Key)->isChecked();
  }
}

QCheckBox* TPreferencesDlg::SwitchBox(const std::string& key) const {
  const auto found = boxes_.find(key);
  // nullptr for unknown keys and for group switches, which live in groups_.
  return found == boxes_.end() ? nullptr : found->second;
}

TvlkCheckGroupBox* TPreferencesDlg::GroupBox(const std::string& key) const {
  const auto found = groups_.find(key);
  return found == groups_.end() ? nullptr : found->second;
}

void TPreferencesDlg::Retranslate() {
  setWindowTitle(Tr("Preferences"));
  pages_->setTabText(0, Tr("Properties"));
  // "&&" shows one literal ampersand; a single & would mark a mnemonic.
  pages_->setTabText(1, Tr("Calculate dP && Q"));
  calcPages_->setTabText(0, Tr("Inputs"));
  calcPages_->setTabText(1, Tr("Capacity calculation"));
  calcPages_->setTabText(2, Tr("Pressure drop calculation"));
  propText_->setText(Tr("Add the following information to Notepad when \"Add\" button is pressed:"));
  calcText_->setText(Tr("  Add the following information to Notepad when \"Calculate\" button is pressed:"));
  // Every key in the maps came from a switch, so SwitchOf finds it here.
  for (const auto& [key, box] : boxes_) box->setText(Tr(SwitchOf(key)->Caption));
  for (const auto& [key, group] : groups_) group->SetCaption(Tr(SwitchOf(key)->Caption));
  for (const auto& [key, label] : headings_) label->setText(Tr(HeadingOf(key)));
  RetranslateOKCancel(buttons_);
}

}  // namespace quelvor
