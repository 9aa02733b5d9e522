#pragma once
// "Unit system": the unit of each of the twenty quantities, with the presets
// Default, SI and I-P. Every list entry carries its conversion-type code, and
// the dialog selects and reads entries by that code, so a language change
// (which renames every entry) never loses or changes a unit.

#include <QDialog>

#include "controls/vlkDialogButtons.h"

#include <array>

#include "app/engine/UUnitSelection.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace quelvor {

class TUnitSystemDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TUnitSystemDlg(QWidget* parent = nullptr);

  // Selects each list's entry of the unit; a unit the list does not offer
  // leaves that list without a selection.
  void SetUnits(const TUnitSelection& units);
  // The selected units; a list without a selection leaves its field as it is.
  void GetUnits(TUnitSelection& units) const;
  void SelectPreset(TUnitPreset preset);
  // Entry texts and captions in the current language, selections kept.
  void Retranslate();

  QComboBox* List(int row) const { return lists_[static_cast<std::size_t>(row)]; }

 private:
  std::array<QLabel*, UnitRowCount> captions_{};
  std::array<QComboBox*, UnitRowCount> lists_{};
  QPushButton* defaultBtn_ = nullptr;
  QPushButton* siBtn_ = nullptr;
  QPushButton* ipBtn_ = nullptr;
  TvlkDialogButtons buttons_;
};

}  // namespace quelvor
