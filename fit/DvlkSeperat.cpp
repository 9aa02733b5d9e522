/*
 * Asks where a curve is saved as text and how its numbers are laid out. A folder tree and a file
 * list each run on their own QFileSystemModel. FolderChosen keeps folder_, the folder label, the
 * list root and the tree selection in step, and GetFileName joins folder_ with the typed name. The
 * overridden accept runs TakeTypedPath, then ValidCurveFileName, then takes a TDocumentPlace for
 * the path and asks the replace question. Any refusal keeps the dialog open and turns the typed
 * text into the list's mask. AskCurveTextExportWithDialog sets the filter, runs the dialog and
 * returns the name, the Format and the place.
 */
#include "fit/DvlkSeperat.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

#include <filesystem>

#include "controls/vlkQtText.h"
#include "core/vlkFileUtil.h"

namespace quelvor {

namespace {

constexpr std::string_view kForbidden = "\\/:*?\"<>|";

}  // namespace

// Blanks are dropped before any check, so "my curve.dat" gives "mycurve.dat" and a name of blanks
// only gives empty. A '/' is forbidden, so a path never passes. ".dat" has its last dot at 0 and
// no base name, so it is refused. "a.b.dat" and a name with no dot pass.
std::string ValidCurveFileName(const std::string& name) {
  std::string clean;
  for (const char c : name)
    if (c != ' ') clean += c;
  if (clean.empty() || clean.find_first_of(kForbidden) != std::string::npos) return {};
  const std::size_t dot = clean.rfind('.');
  if (dot == 0) return {};
  return clean;
}

TvlkSeperatorDlg::TvlkSeperatorDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr("Save curve to ASCII-file"));
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  layout->addLayout(columns, 1);

  // OK with this "*.*" fails ValidCurveFileName on '*', and the refusal in accept turns the text
  // into the list's mask.
  nameEdit_ = new QLineEdit(QStringLiteral("*.*"), this);
  auto* nameLabel = new QLabel(Tr("File &name:"), this);
  nameLabel->setBuddy(nameEdit_);
  files_ = new QFileSystemModel(this);
  files_->setFilter(QDir::Files);
  // False hides files the mask does not match instead of showing them disabled.
  files_->setNameFilterDisables(false);
  fileList_ = new QListView(this);
  fileList_->setModel(files_);
  left->addWidget(nameLabel);
  left->addWidget(nameEdit_);
  left->addWidget(fileList_, 1);

  filterCombo_ = new QComboBox(this);
  auto* filterLabel = new QLabel(Tr("List of file &type:"), this);
  filterLabel->setBuddy(filterCombo_);
  left->addWidget(filterLabel);
  left->addWidget(filterCombo_);
  auto* numbers = new QFormLayout;
  characters_ = new QSpinBox(this);
  characters_->setRange(1, 23);
  characters_->setValue(10);
  decimals_ = new QSpinBox(this);
  decimals_->setRange(0, 21);
  decimals_->setValue(5);
  numbers->addRow(Tr("Characters:"), characters_);
  numbers->addRow(Tr("Decimals:"), decimals_);
  left->addLayout(numbers);

  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
  // The tree starts at the file system root and loads folders as they are opened.
  folders_->setRootPath(QDir::rootPath());
  folderTree_ = new QTreeView(this);
  folderTree_->setModel(folders_);
  folderTree_->setHeaderHidden(true);
  // Only the name column stays, since the folder tree needs no size, type or date.
  for (int column = 1; column < folders_->columnCount(); ++column) folderTree_->hideColumn(column);
  auto* folderCaption = new QLabel(Tr("&Directory:"), this);
  folderCaption->setBuddy(folderTree_);
  folderLabel_ = new QLabel(this);
  right->addWidget(folderCaption);
  right->addWidget(folderLabel_);
  right->addWidget(folderTree_, 1);

  auto* group = new QGroupBox(Tr("Select seperator:"), this);
  auto* groupLayout = new QGridLayout(group);
  separators_ = new QButtonGroup(this);
  // The codes become the button ids, so checkedId in Format yields the separator code directly. N_
  // only marks the captions, and Tr translates them below.
  const std::pair<int, const char*> choices[] = {
      {csSpace, N_("Space")}, {csComma, N_("Comma")}, {csSemicolon, N_("Semicolon")}, {csTab, N_("Tab")},
      {csOther, N_("Other : ")}};
  int row = 0;
  for (const auto& [code, caption] : choices) {
    auto* radio = new QRadioButton(Tr(caption), group);
    separators_->addButton(radio, code);
    groupLayout->addWidget(radio, row++, 0);
  }
  otherEdit_ = new QLineEdit(group);
  // After the loop, row - 1 is the row of the last choice, "Other", so the edit sits beside it.
  groupLayout->addWidget(otherEdit_, row - 1, 1);
  right->addWidget(group);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // This goes to the overridden accept with its checks, not straight to QDialog::accept.
  connect(buttons, &QDialogButtonBox::accepted, this, &TvlkSeperatorDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  connect(separators_, &QButtonGroup::idToggled, this,
          [this](int id, bool on) { if (id == csOther) otherEdit_->setEnabled(on); });
  SetSeparatorCode(csSpace);
  connect(folderTree_, &QTreeView::clicked, this,
          [this](const QModelIndex& index) { FolderChosen(folders_->filePath(index)); });
  // Clicking or double-clicking a file only copies its name into the edit; neither closes the
  // dialog.
  connect(fileList_, &QListView::clicked, this,
          [this](const QModelIndex& index) { nameEdit_->setText(files_->fileName(index)); });
  connect(fileList_, &QListView::doubleClicked, this,
          [this](const QModelIndex& index) { nameEdit_->setText(files_->fileName(index)); });
  connect(filterCombo_, &QComboBox::currentIndexChanged, this, [this] { ApplyMask(); });
  // The folder tree fills in the background: show the chosen folder once it is there.
  connect(folders_, &QFileSystemModel::directoryLoaded, this, [this] {
    const QModelIndex index = folders_->index(ToQString(folder_));
    if (index.isValid()) folderTree_->scrollTo(index);
  });

  // Yes gives true. Both hooks are public and can be replaced after construction.
  AskReplace = [this](const std::string& question) {
    const QString text = ToQString(question);
    return QMessageBox::warning(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  ShowProblem = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
  SetFolder(ToUtf8(QDir::currentPath()));
  resize(520, 420);
}

// Parts are taken in pairs and an odd last part is ignored. For example, "Data files
// (*.dat)|*.dat|All files (*.*)|*" gives two entries with the masks "*.dat" and "*", and the first
// entry's mask is applied.
void TvlkSeperatorDlg::SetFilter(const std::string& filter) {
  filterCombo_->clear();
  const QStringList parts = ToQString(filter).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) filterCombo_->addItem(parts[i], parts[i + 1]);
  ApplyMask();
}

void TvlkSeperatorDlg::SetFolder(const std::string& folder) { FolderChosen(ToQString(folder)); }

void TvlkSeperatorDlg::FolderChosen(const QString& folder) {
  folder_ = ToUtf8(folder);
  folderLabel_->setText(folder);
  // setRootPath both starts loading the folder's files and returns the index the list shows as its
  // root.
  fileList_->setRootIndex(files_->setRootPath(folder));
  const QModelIndex index = folders_->index(folder);
  folderTree_->setCurrentIndex(index);
  folderTree_->expand(index);
  folderTree_->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void TvlkSeperatorDlg::ApplyMask() {
  const QString mask = filterCombo_->currentData().toString();
  // An entry with no mask shows every file. A mask of "*.dat;*.txt" becomes two patterns.
  files_->setNameFilters(mask.isEmpty() ? QStringList{"*"} : mask.split(';'));
}

// An unknown code checks nothing new but still disables the "Other" edit.
void TvlkSeperatorDlg::SetSeparatorCode(int code) {
  if (QAbstractButton* button = separators_->button(code)) button->setChecked(true);
  otherEdit_->setEnabled(code == csOther);
}

TCurveTextFormat TvlkSeperatorDlg::Format() const {
  TCurveTextFormat format;
  format.SeparatorCode = separators_->checkedId();
  format.OtherText = ToUtf8(otherEdit_->text());
  format.Characters = characters_->value();
  format.Decimals = decimals_->value();
  return format;
}

std::string TvlkSeperatorDlg::GetFileName() const { return folder_ + "/" + ToUtf8(nameEdit_->text()); }

// A name typed with its folder ("/data/curve.dat", "~/curve.dat",
// "sub/curve.dat" below the folder shown) chooses that folder; a folder alone
// or with a mask is shown. False keeps the dialog open.
bool TvlkSeperatorDlg::TakeTypedPath() {
  // A name with no '/' is left to accept as it stands.
  QString typed = nameEdit_->text().trimmed();
  if (!typed.contains('/')) return true;
  // "~" and "~/x" are taken from the home folder, and relative text from folder_. For example,
  // folder_ "/home/u/data" with "sub/c.dat" gives folder "/home/u/data/sub" and name "c.dat".
  if (typed == "~" || typed.startsWith("~/")) typed = QDir::homePath() + typed.mid(1);
  const QString path = QDir::isAbsolutePath(typed) ? typed : QDir(ToQString(folder_)).filePath(typed);
  const int slash = static_cast<int>(path.lastIndexOf('/'));
  // A slash at 0, as in "/c.dat", means the root folder. cleanPath resolves parts such as
  // "a/../b".
  const QString folder = QDir::cleanPath(slash == 0 ? QStringLiteral("/") : path.left(slash));
  const QString name = path.mid(slash + 1);
  if (!QFileInfo(folder).isDir()) {
    ShowProblem(Tr("The folder %1 does not exist.").arg(folder));
    nameEdit_->setFocus();
    return false;
  }
  FolderChosen(folder);
  // From here on, the edit holds only the name, so GetFileName joins it to the folder just chosen.
  nameEdit_->setText(name);
  if (name.isEmpty() || name.contains('*') || name.contains('?')) {
    if (!name.isEmpty()) files_->setNameFilters(name.split(';'));
    nameEdit_->setFocus();
    return false;
  }
  if (ValidCurveFileName(ToUtf8(name)).empty()) {
    ShowProblem(Tr("\"%1\" is no name a file can have.").arg(name));
    nameEdit_->setFocus();
    return false;
  }
  return true;
}

void TvlkSeperatorDlg::accept() {
  // This must come first, since it may change folder_, which GetFileName reads below.
  if (!TakeTypedPath()) return;
  const std::string name = ValidCurveFileName(ToUtf8(nameEdit_->text()));
  bool refused = name.empty();
  // Reset, so a place taken in an earlier refused attempt is never kept.
  place_ = TDocumentPlace();
  if (!refused) {
    // The cleaned name is written back, so the path taken and GetFileName hold no blanks.
    nameEdit_->setText(ToQString(name));
    try {
      // The place of the name, taken now: the curve goes into this folder.
      const std::string question = place_.Choose(GetFileName());
      // A non-empty question means a file is already at the name. With ReplaceCheck off or no
      // AskReplace hook, it is not asked and the name is taken.
      if (ReplaceCheck && !question.empty() && AskReplace && !AskReplace(question)) refused = true;
    } catch (const EvlkFileError& refusal) {
      ShowProblem(ToQString(refusal.what()));
      refused = true;
    }
  }
  if (refused) {
    place_ = TDocumentPlace();
    nameEdit_->setFocus();
    // After a refusal, the typed text with its blanks removed becomes the list's mask; an empty
    // text falls back to the current file type's mask. So a refused "curve.dat" lists only that
    // file.
    QString mask = nameEdit_->text().remove(' ');
    if (mask.isEmpty()) mask = filterCombo_->currentData().toString();
    files_->setNameFilters(mask.split(';'));
    return;
  }
  QDialog::accept();
}

std::optional<TCurveTextExport> AskCurveTextExportWithDialog(QWidget* parent) {
  TvlkSeperatorDlg dialog(parent);
  dialog.SetFilter(ToUtf8(Tr("Data files (*.dat)")) + "|*.dat|" + ToUtf8(Tr("All files (*.*)")) + "|*");
  dialog.ReplaceCheck = true;
  dialog.SetSeparatorCode(csSpace);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The place is moved out, so it goes only to this result.
  return TCurveTextExport{dialog.GetFileName(), dialog.Format(), dialog.TakePlace()};
}

}  // namespace quelvor
