#pragma once
// "Select language": the built-in English and one entry per catalogue folder
// under the program's "locale" folder, named by the folder's language code.

#include <QDialog>

#include "controls/vlkDialogButtons.h"

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace quelvor {

// The list's entries: {name, code}; the first is "Default (English)" (code
// "vo"), then one per subfolder of localeFolder in name order, shown by the
// English name of the code the folder's name is (empty for no known code).
struct TLanguageEntry {
  std::string Name;  // English
  std::string Code;
};
std::vector<TLanguageEntry> LanguageEntries(const std::string& localeFolder);
// The entry to select for a code: the code's own name, else that of its first
// two letters; 0 (the built-in English) when neither is listed.
int LanguageEntryIndex(const std::vector<TLanguageEntry>& entries, const std::string& code);

class TLanguageDlg : public QDialog {
  Q_OBJECT

 public:
  // Fills its list once, from localeFolder.
  explicit TLanguageDlg(const std::string& localeFolder, QWidget* parent = nullptr);

  void SelectLanguage(const std::string& code);
  // The selected entry's code; "vo" for the first entry, no selection or an
  // entry without a code.
  std::string GetLanguageCode() const;
  void Retranslate();

  QListWidget* List() const { return list_; }

 private:
  std::vector<TLanguageEntry> entries_;
  QListWidget* list_ = nullptr;
  TvlkDialogButtons buttons_;
};

}  // namespace quelvor
