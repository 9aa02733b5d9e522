#pragma once
// "Export links": mail the links archive or save it, with or without copies
// of the linked local documents, as .zip or .zop.

#include <QDialog>

#include "controls/vlkDialogButtons.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quelvor {

class TShareLinksDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TShareLinksDlg(QWidget* parent = nullptr);
  void Retranslate();
  // A mailed archive waits in the per-user folder until the mail is sent:
  // without a folder to keep it, mailing is off (with a tool tip saying why)
  // and the archive is saved.
  void SetMailAvailable(bool available);

  QRadioButton* RBMail() const { return rbMail_; }
  QRadioButton* RBCopy() const { return rbCopy_; }
  QCheckBox* CBIncDoc() const { return cbIncDoc_; }
  QLineEdit* EditIncExt() const { return editIncExt_; }
  QCheckBox* CBZop() const { return cbZop_; }

 private:
  QLabel* lblText_ = nullptr;
  QRadioButton* rbMail_ = nullptr;
  QRadioButton* rbCopy_ = nullptr;
  QGroupBox* gbOptions_ = nullptr;
  QCheckBox* cbIncDoc_ = nullptr;
  QLineEdit* editIncExt_ = nullptr;
  QCheckBox* cbZop_ = nullptr;
  bool mailAvailable_ = true;
  TvlkDialogButtons buttons_;
};

}  // namespace quelvor
