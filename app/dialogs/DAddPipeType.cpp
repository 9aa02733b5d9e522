/*
 * Edits one pipe type: a name and three fixed-point fields for inner diameter, outer diameter and
 * roughness, whose labels carry the category's unit. Values go in through ShowEditValue and come
 * out through EditValue, so a field the user left alone returns the full stored value rather than
 * its rounded display. modified_ turns true on any text change, and text set through the setters
 * counts too. Apply runs the given callback, clears the name and resets the flag, so several types
 * can be added while the dialog stays open.
 */
#include "app/dialogs/DAddPipeType.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/UEditValues.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkDialogButtons.h"
#include "controls/vlkQtText.h"

namespace quelvor {
namespace {

// Each value field shows two fixed decimals and reports invalid input with a message.
TvlkNumInp* MakeValueEdit(const char* name) {
  auto* edit = new TvlkNumInp;
  edit->setObjectName(name);
  edit->SetNumericType(TNumericType::ntFixed);
  edit->SetDecimals(2);
  edit->SetValidate(TValidate::vaMessage);
  edit->ShowModelText();
  return edit;
}

// The value written while its text stands (a pipe type's roughness shows
// rounded, yet an unchanged field keeps it whole), else the typed number,
// else the stored value while the text is no number.
double Number(TvlkNumInp* edit) {
  // A field whose text the user left alone returns the value written into it, not its rounded
  // display.
  if (const std::optional<double> value = EditValue(*edit)) return *value;
  // Otherwise the typed number, or the stored value while the text is no number.
  return static_cast<double>(edit->GetValue());
}

void ShowNumber(TvlkNumInp* edit, double value) { ShowEditValue(*edit, value); }

}  // namespace

TAddPipeTypeDlg::TAddPipeTypeDlg(const QString& caption, std::function<void()> apply, QWidget* parent)
    : QDialog(parent),
      apply_(std::move(apply)),
      editTypeName_(new QLineEdit),
      editDin_(MakeValueEdit("EditDin")),
      editDout_(MakeValueEdit("EditDout")),
      editEps_(MakeValueEdit("EditEps")),
      lblDin_(new QLabel(Tr("Inner diameter [mm]:"))),
      lblDout_(new QLabel(Tr("Outer diameter [mm]:"))),
      lblEps_(new QLabel(Tr("Roughness [mm]:"))) {
  setObjectName("AddPipeTypeDlg");
  setWindowTitle(caption);
  editTypeName_->setObjectName("EditTypeName");
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(Tr("Type name:")), 0, 0);
  grid->addWidget(editTypeName_, 0, 1);
  grid->addWidget(lblDin_, 1, 0);
  grid->addWidget(editDin_, 1, 1);
  grid->addWidget(lblDout_, 2, 0);
  grid->addWidget(editDout_, 2, 1);
  grid->addWidget(lblEps_, 3, 0);
  grid->addWidget(editEps_, 3, 1);
  auto* buttons = new QDialogButtonBox;
  QPushButton* okBtn = buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole);
  okBtn->setObjectName("OKBtn");
  QPushButton* cancelBtn = buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
  cancelBtn->setObjectName("CancelBtn");
  AbandonInputsOnClick(*cancelBtn);
  // Apply stands right of OK and Cancel: added after them, so Tab reaches it last.
  if (apply_) {
    QPushButton* applyBtn = buttons->addButton(Tr("Apply"), QDialogButtonBox::ApplyRole);
    applyBtn->setObjectName("ApplyBtn");
    connect(applyBtn, &QPushButton::clicked, this, &TAddPipeTypeDlg::ApplyBtnClick);
  }
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  connect(editTypeName_, &QLineEdit::textChanged, this, [this] { modified_ = true; });
  // A change in any of the three value fields marks the dialog as modified, just like the name.
  for (TvlkNumInp* edit : {editDin_, editDout_, editEps_})
    connect(edit, &QLineEdit::textChanged, this, [this] { modified_ = true; });
}

std::string TAddPipeTypeDlg::TypeName() const { return ToUtf8(editTypeName_->text()); }

void TAddPipeTypeDlg::SetTypeName(const std::string& name) {
  editTypeName_->setText(ToQString(name));
}

double TAddPipeTypeDlg::Din() const { return Number(editDin_); }
double TAddPipeTypeDlg::Dout() const { return Number(editDout_); }
double TAddPipeTypeDlg::Eps() const { return Number(editEps_); }

void TAddPipeTypeDlg::SetDin(double value) {
  ShowNumber(editDin_, value);
}
void TAddPipeTypeDlg::SetDout(double value) {
  ShowNumber(editDout_, value);
}
void TAddPipeTypeDlg::SetEps(double value) {
  ShowNumber(editEps_, value);
}

void TAddPipeTypeDlg::SetUnit(ConvTypeNumber unit) {
  for (QLabel* label : {lblDin_, lblDout_, lblEps_})
    label->setText(ToQString(ReplaceBracketSymbol(ToUtf8(label->text()), unit)));
}

void TAddPipeTypeDlg::ApplyBtnClick() {
  // The callback runs before the name is cleared, so it can still read every field.
  if (apply_) apply_();
  // Only the name is cleared: the diameters and roughness stay, so the next type only needs its
  // differences typed.
  editTypeName_->clear();
  editTypeName_->setFocus();
  // The clearing above fired textChanged, so the flag is reset only after it.
  modified_ = false;
}

}  // namespace quelvor
