#pragma once
// "Preferences": which inputs and results the main window writes to its
// Notepad. One check box per switch ("CB" + key); the group switches are the
// check boxes in their group's caption, and an unchecked group disables its
// switches without changing them.

#include <QDialog>

#include "controls/vlkDialogButtons.h"

#include <map>
#include <vector>
#include <string>

#include "app/engine/UNotepadPreferences.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace quelvor {

class TvlkCheckGroupBox;

class TPreferencesDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPreferencesDlg(QWidget* parent = nullptr);

  void SetPreferences(const TNotepadPreferences& preferences);
  void GetPreferences(TNotepadPreferences& preferences) const;
  void Retranslate();

  // The check box of a member switch, or nullptr (group switches are boxes).
  QCheckBox* SwitchBox(const std::string& key) const;
  TvlkCheckGroupBox* GroupBox(const std::string& key) const;

 private:
  QWidget* BuildPage(int first, int last, const std::vector<const char*>& groupOrder);

  std::map<std::string, QCheckBox*> boxes_;
  std::map<std::string, TvlkCheckGroupBox*> groups_;
  std::map<std::string, QLabel*> headings_;  // by the key of the switch they head
  QTabWidget* pages_ = nullptr;
  QTabWidget* calcPages_ = nullptr;
  QLabel* propText_ = nullptr;
  QLabel* calcText_ = nullptr;
  TvlkDialogButtons buttons_;
};

}  // namespace quelvor
