/*
 * Lists the built-in English entry and one entry per subfolder of the locale folder, maps language
 * codes to entries, and shows them in a selection dialog. Row i of the dialog's list is entry i of
 * entries_: the constructor adds one empty item per entry, and Retranslate gives each its text.
 */
#include "app/dialogs/DLanguage.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/engine/ULanguageSetting.h"
#include "controls/UvlkLanguageCodes.h"
#include "controls/vlkQtText.h"

namespace quelvor {

std::vector<TLanguageEntry> LanguageEntries(const std::string& localeFolder) {
  std::vector<TLanguageEntry> entries = {{"Default (English)", std::string(BuiltInEnglishCode)}};
  std::vector<std::string> folders;
  std::error_code error;
  // The error_code overloads are used, so a missing or unreadable folder ends the scan without
  // throwing. Only the entries found so far remain, at least the built-in one.
  for (std::filesystem::directory_iterator it(localeFolder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) folders.push_back(it->path().filename().string());
  }
  // Folder names are sorted so the list order does not depend on the file system.
  std::sort(folders.begin(), folders.end());
  for (const std::string& folder : folders) {
    const std::string name = LanguageCodeToName(folder);
    // A folder whose code has no known name keeps an empty code; choosing it yields the built-in
    // English.
    entries.push_back({name, name.empty() ? std::string() : folder});
  }
  return entries;
}

int LanguageEntryIndex(const std::vector<TLanguageEntry>& entries, const std::string& code) {
  // The full code is tried first. A code without a known name falls through to its first two
  // letters, and the first one with a known name decides: its entry if it is listed, else 0. The
  // search starts at 1 to skip the built-in entry.
  for (const std::string& wanted : {code, code.substr(0, 2)}) {
    const std::string name = LanguageCodeToName(wanted);
    if (name.empty()) continue;
    for (std::size_t i = 1; i < entries.size(); ++i) {
      if (entries[i].Name == name) return static_cast<int>(i);
    }
    return 0;
  }
  return 0;
}

TLanguageDlg::TLanguageDlg(const std::string& localeFolder, QWidget* parent)
    : QDialog(parent), entries_(LanguageEntries(localeFolder)) {
  setObjectName("LanguageDlg");
  list_ = new QListWidget;
  list_->setObjectName("LBLanguages");
  // The items are empty placeholders; Retranslate gives them their text.
  for (std::size_t i = 0; i < entries_.size(); ++i) list_->addItem(QString());
  buttons_ = MakeOKCancelButtons(*this);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons_.Row);
  Retranslate();
}

void TLanguageDlg::SelectLanguage(const std::string& code) {
  list_->setCurrentRow(LanguageEntryIndex(entries_, code));
}

std::string TLanguageDlg::GetLanguageCode() const {
  const int row = list_->currentRow();
  // Row 0, no selection (-1), a row outside the entries, or an entry without a code all give the
  // built-in English code.
  if (row <= 0 || row >= static_cast<int>(entries_.size()) || entries_[static_cast<std::size_t>(row)].Code.empty()) {
    return std::string(BuiltInEnglishCode);
  }
  return entries_[static_cast<std::size_t>(row)].Code;
}

void TLanguageDlg::Retranslate() {
  setWindowTitle(Tr("Select language"));
  // Language names stay in English: a user finds their own language whatever
  // the interface shows now.
  list_->item(0)->setText(Tr("Default (English)"));
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    list_->item(static_cast<int>(i))->setText(ToQString(entries_[i].Name));
  }
  RetranslateOKCancel(buttons_);
}

}  // namespace quelvor
