#pragma once
// The table chooser: a check list of the pages of a page control, for
// exporting or printing some of them.

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace quelvor {

class TTablesExportDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TTablesExportDlg(QWidget* parent = nullptr);

  void SetPrompt(const QString& text);
  // With single select only one item can be ticked; All and None are hidden.
  void SetSingleSelect(bool on);
  bool SingleSelect() const { return singleSelect_; }
  void SetAllChecked(bool checked);

  QListWidget* List() const { return list_; }
  QPushButton* AllButton() const { return allButton_; }
  QPushButton* NoneButton() const { return noneButton_; }

 private:
  void ItemChanged(QListWidgetItem* item);

  QLabel* prompt_;
  QListWidget* list_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
  QPushButton* allButton_;
  QPushButton* noneButton_;
  bool singleSelect_ = false;
};

// A page's caption as shown on its tab (without the mnemonic marker).
QString PageCaption(const QTabWidget& pages, int index);

// How a chooser is run; the default shows it modally and answers whether it closed with OK.
using TTablesChooserRun = std::function<bool(TTablesExportDlg&)>;

// One item per page whose tab is visible, ticked from choices; on OK the
// visible pages' choices take the ticks (hidden pages keep theirs). True on OK.
bool ChooseTables(QTabWidget& pages, const QString& caption, const QString& prompt, std::vector<bool>& choices,
                  const TTablesChooserRun& run = {});

}  // namespace quelvor
