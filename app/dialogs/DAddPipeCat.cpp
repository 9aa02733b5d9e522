/*
 * Lets the user name and describe a pipe-catalogue category and pick the single length unit for
 * its diameters and roughness from five fixed units. Units travel through the combo box as text.
 * PipeUnitEntry builds an entry from a unit's description and bracketed symbol, and
 * PipeUnitOfEntry recovers the unit by cutting off the symbol and looking up the description. The
 * two must stay inverses of each other.
 */
#include "app/dialogs/DAddPipeCat.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

#include "controls/vlkQtText.h"
#include "core/UvlkStdConvs.h"

namespace quelvor {
namespace {

// The units a category's diameters and roughness can be given in.
constexpr std::array<ConvTypeNumber, 5> kPipeUnits = {cuMillimeters, cuCentimeters, cuMeters, cuInches, cuFeet};

}  // namespace

// A description D with bracketed symbol [s] gives the entry "D [s]".
std::string PipeUnitEntry(ConvTypeNumber unit) { return ConvTypeDescription(unit) + " " + ConvTypeBracketSymbol(unit); }

ConvTypeNumber PipeUnitOfEntry(const std::string& entry) {
  // The bracketed symbol and the blank before it go; the description is looked up.
  const auto bracket = entry.rfind(" [");
  const std::string description = bracket == std::string::npos ? entry : entry.substr(0, bracket);
  // Unknown or empty text gives 0.
  return FindConvTypeByDescription(description).value_or(0);
}

TAddPipeCatDlg::TAddPipeCatDlg(const QString& caption, QWidget* parent)
    : QDialog(parent),
      editCatName_(new QLineEdit),
      cbDUnit_(new QComboBox),
      editDescription_(new QLineEdit) {
  setObjectName("AddPipeCatDlg");
  setWindowTitle(caption);
  editCatName_->setObjectName("EditCatName");
  cbDUnit_->setObjectName("CBDUnit");
  editDescription_->setObjectName("EditDescription");
  for (ConvTypeNumber unit : kPipeUnits) cbDUnit_->addItem(ToQString(PipeUnitEntry(unit)));
  // No unit is preselected, so until SetUnit runs the current text is empty and GetUnit returns 0.
  cbDUnit_->setCurrentIndex(-1);
  auto* form = new QFormLayout;
  form->addRow(Tr("Category name:"), editCatName_);
  form->addRow(Tr("Units for diameter and roughness:"), cbDUnit_);
  form->addRow(Tr("Description:"), editDescription_);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole)->setObjectName("OKBtn");
  buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName("CancelBtn");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Roughly 40 average characters wide.
  editDescription_->setMinimumWidth(editDescription_->fontMetrics().averageCharWidth() * 40);
}

std::string TAddPipeCatDlg::Name() const { return ToUtf8(editCatName_->text()); }
void TAddPipeCatDlg::SetName(const std::string& name) { editCatName_->setText(ToQString(name)); }
std::string TAddPipeCatDlg::Description() const { return ToUtf8(editDescription_->text()); }
void TAddPipeCatDlg::SetDescription(const std::string& description) {
  editDescription_->setText(ToQString(description));
}

// The unit is read back through the entry's text, not its index.
ConvTypeNumber TAddPipeCatDlg::GetUnit() const { return PipeUnitOfEntry(ToUtf8(cbDUnit_->currentText())); }

void TAddPipeCatDlg::SetUnit(ConvTypeNumber unit) {
  // findText returns -1 for an unlisted unit, which clears the selection; GetUnit then gives 0.
  cbDUnit_->setCurrentIndex(cbDUnit_->findText(ToQString(PipeUnitEntry(unit))));
}

}  // namespace quelvor
