#pragma once
// "Add Pipe Category" / "Edit Pipe Category": name, description and the one
// length unit of a catalogue category.

#include <QDialog>

#include <string>

#include "core/UvlkConvUtils.h"

class QComboBox;
class QLineEdit;

namespace quelvor {

class TAddPipeCatDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TAddPipeCatDlg(const QString& caption, QWidget* parent = nullptr);

  std::string Name() const;
  void SetName(const std::string& name);
  std::string Description() const;
  void SetDescription(const std::string& description);
  // The selected unit; 0 when the entry names no registered unit.
  ConvTypeNumber GetUnit() const;
  // Selects the unit's entry; none when it is not one of the listed units.
  void SetUnit(ConvTypeNumber unit);

 private:
  QLineEdit* editCatName_;
  QComboBox* cbDUnit_;
  QLineEdit* editDescription_;
};

// The list entry of a unit: its description, a blank and its bracketed symbol.
std::string PipeUnitEntry(ConvTypeNumber unit);
// The unit of an entry built so; 0 when none matches.
ConvTypeNumber PipeUnitOfEntry(const std::string& entry);

}  // namespace quelvor
