#pragma once
// "Print report": what a report prints. The window fills the three lists with
// the captions of its plot and table pages before it shows the dialog, and
// reads the check marks back.

#include <QDialog>

#include "controls/vlkDialogButtons.h"
#include <QStringList>

#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace quelvor {

// The dialog's three page lists.
enum TReportList { rlPropPlots, rlPropTables, rlCompPlots };

class TPrintRepDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintRepDlg(QWidget* parent = nullptr);

  // The list anew with these captions, every item ticked.
  void FillList(TReportList list, const QStringList& captions);
  std::vector<bool> Checked(TReportList list) const;
  // "+" and "-": every item of the list ticked or cleared.
  void CheckAllItems(TReportList list, bool checked);
  QListWidget* List(TReportList list) const { return lists_[list]; }
  // The list's caption as shown ("Compare plots:").
  QString ListCaption(TReportList list) const;

  QCheckBox* CBNotepad() const { return cbNotepad_; }
  QCheckBox* CBCompTable() const { return cbCompTable_; }
  void Retranslate();

 private:
  QLabel* lblSelect_ = nullptr;
  QCheckBox* cbNotepad_ = nullptr;
  QCheckBox* cbCompTable_ = nullptr;
  QLabel* captions_[3] = {};
  QListWidget* lists_[3] = {};
  TvlkDialogButtons buttons_;
};

}  // namespace quelvor
