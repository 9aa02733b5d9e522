/*
 * Shows the facts of a fluid or fluid type in a grid of labels, and its links as icons in a list
 * where the user adds, edits, renames, deletes, copies, pastes, drops, opens, exports and imports
 * them. Links are stored in the shared groups_, one group per key of the current selection. Each
 * list item records its group key and its index in that group, so a command can reach the stored
 * link through GroupLink. After a change, SaveLinks writes the groups, and if that succeeds Reshow
 * rebuilds the list from them. Dialogs, confirmations and file choosers go through desktop_, and
 * opening goes through launcher_. A read-only state turns off every command that changes links.
 */
#include "app/pages/UInformationPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>

#include "app/dialogs/DAddLink.h"
#include "app/dialogs/DShareLinks.h"
#include "app/engine/UDesktopLauncher.h"
#include "app/engine/ULinkSafety.h"
#include "app/engine/ULinksArchive.h"
#include "app/engine/ULinksMail.h"
#include "app/widgets/UMimeProgramTypes.h"
#include "app/widgets/USaveNotifier.h"
#include "controls/CvlkOpenSaveHandler.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "controls/vlkSaveFileDialog.h"
#include "core/vlkFileUtil.h"
#include "core/vlkSHFolder.h"

namespace quelvor {

namespace {

// Item data roles: the group key and index lead GroupLink to the stored link, while the target and
// web flag, together with the item text, let ItemLink rebuild the link from the item alone.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kTargetRole = Qt::UserRole + 2;
constexpr int kWebRole = Qt::UserRole + 3;
constexpr int kIconSize = 32;

// An icon drawn smaller than the list's icons (a style's 16-pixel one) in
// the middle of a full-size square, so its name stands on the others' line.
QIcon FullSize(const QIcon& icon) {
  // actualSize never returns more than it is asked for, so an icon that already fills the square
  // is returned unchanged. A 16x16 icon is painted at (8,8) on a transparent 32x32 square.
  const QSize size = icon.actualSize(QSize(kIconSize, kIconSize));
  if (size.width() >= kIconSize && size.height() >= kIconSize) return icon;
  QPixmap square(kIconSize, kIconSize);
  square.fill(Qt::transparent);
  QPainter painter(&square);
  icon.paint(&painter, QRect(QPoint((kIconSize - size.width()) / 2, (kIconSize - size.height()) / 2), size));
  return QIcon(square);
}

// The icon of a link: a web page's, else that of the file's type.
QIcon LinkIcon(const TInfoLink& link) {
  const QStyle* style = QApplication::style();
  // A link counts as a web page by its flag or by the form of its address, so an address stored
  // without the flag still gets a web icon. Without a theme icon, the style's network drive icon
  // is used.
  if (link.IsWWW || IsWebAddress(link.Link)) {
    const QIcon web = QIcon::fromTheme("text-html", QIcon::fromTheme("applications-internet"));
    return FullSize(web.isNull() ? style->standardIcon(QStyle::SP_DriveNetIcon) : web);
  }
  // MatchExtension judges the type by the name only, so the file does not have to exist. The
  // fallbacks are the type's theme icon, then its generic icon, then the style's file icon.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(ToQString(link.Link), QMimeDatabase::MatchExtension);
  QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
  if (icon.isNull()) icon = style->standardIcon(QStyle::SP_FileIcon);
  return FullSize(icon);
}

// The title a browser offers with a dragged link ("text/x-moz-url": the
// address and the title on two lines, UTF-16).
QString DroppedTitle(const QMimeData& data, const QString& url) {
  const QByteArray moz = data.data("text/x-moz-url");
  if (!moz.isEmpty()) {
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(moz.constData()), moz.size() / 2);
    const QStringList lines = text.split('\n');
    if (lines.size() > 1 && !lines[1].trimmed().isEmpty()) return lines[1].trimmed();
  }
  return url;
}

// A folder removed with everything in it when it goes.
class TRemovedFolder {
 public:
  // Errors while removing are ignored, so the destructor does not throw. Copying is deleted, so
  // only one object removes a given folder.
  explicit TRemovedFolder(std::string path) : path_(std::move(path)) {}
  ~TRemovedFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(PathFromUtf8(path_), ignored);
  }
  TRemovedFolder(const TRemovedFolder&) = delete;
  TRemovedFolder& operator=(const TRemovedFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The first web address of a drop, or empty.
QString DroppedUrl(const QMimeData* data) {
  // Local file URLs are skipped, which leaves dropped files to the base list's file drop. Plain
  // text counts only when it is a single line that reads as a web address.
  if (data == nullptr) return {};
  if (data->hasUrls()) {
    for (const QUrl& url : data->urls()) {
      if (!url.isLocalFile() && IsWebAddress(ToUtf8(url.toString()))) return url.toString();
    }
  }
  const QString text = data->text().trimmed();
  if (!text.contains('\n') && IsWebAddress(ToUtf8(text))) return text;
  return {};
}

}  // namespace

// ---- Desktop services -------------------------------------------------------

bool TInformationDesktop::ShowModal(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

bool TInformationDesktop::Confirm(QWidget* parent, const QString& text) {
  QString shown = text;
  // Callers such as DeleteLinkBtnClick separate lines with "\n\r", which the message box gets as a
  // plain "\n".
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  return QMessageBox::question(parent, Tr("Confirm"), shown, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TInformationDesktop::ShowImportSummary(QWidget* parent, const QString& summary, const QStringList& details) {
  QDialog dialog(parent);
  dialog.setWindowTitle(Tr("Import Fluid Links"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(summary));
  // The details list is added only when there are lines to show, and several of its lines can be
  // selected at once.
  if (!details.isEmpty()) {
    auto* list = new QListWidget;
    list->setObjectName("ImportDetails");
    list->addItems(details);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(list, 1);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.exec();
}

std::optional<QString> TInformationDesktop::OpenFileName(QWidget* parent, const QString& caption,
                                                         const QString& filter) {
  QFileDialog dialog(parent, caption);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(DialogNameFilters(filter));
  // Returns nothing when the dialog is cancelled or nothing is chosen. The "|"-separated filter is
  // turned into name filters by DialogNameFilters.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<TvlkChosenFile> TInformationDesktop::SaveFileName(QWidget* parent, const QString& filter,
                                                                const QString& suffix, const QString& fileName) {
  TvlkSaveFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(DialogNameFilters(filter));
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(fileName);
  // The chosen name and place are used by SaveArchive when it copies the archive.
  return ChooseFileToSave(dialog);
}

// ---- Links list -------------------------------------------------------------

TLinksListView::TLinksListView(QWidget* parent) : TvlkDropFileListView(parent) {}

void TLinksListView::dragEnterEvent(QDragEnterEvent* event) {
  // A drag that carries a web address is accepted here, and any other drag goes to the file-drop
  // base. Enter and move must decide alike, or the drop would be refused.
  if (DroppedUrl(event->mimeData()).isEmpty()) return TvlkDropFileListView::dragEnterEvent(event);
  event->acceptProposedAction();
}

void TLinksListView::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedUrl(event->mimeData()).isEmpty()) return TvlkDropFileListView::dragMoveEvent(event);
  event->acceptProposedAction();
}

void TLinksListView::dropEvent(QDropEvent* event) {
  const QString url = DroppedUrl(event->mimeData());
  if (url.isEmpty()) return TvlkDropFileListView::dropEvent(event);
  event->acceptProposedAction();
  // The address and the browser's title go to UrlDropped, which stores a web link.
  emit urlDrop(url, DroppedTitle(*event->mimeData(), url));
}

// ---- Page -------------------------------------------------------------------

TInformationPage::TInformationPage(TLinkGroups& groups, TFluidLinksFile& linksFile, std::string userFolder,
                                   QWidget* parent)
    : QWidget(parent),
      groups_(groups),
      linksFile_(linksFile),
      userFolder_(std::move(userFolder)),
      ownDesktop_(std::make_unique<TInformationDesktop>()),
      ownLauncher_(std::make_unique<TSpawnLauncher>()),
      programTypes_(std::make_unique<TMimeProgramTypes>()),
      desktop_(ownDesktop_.get()),
      launcher_(ownLauncher_.get()),
      boxes_(&PlatformMessageBoxes()) {
  setObjectName("TSInformation");
  auto* facts = new QGridLayout;
  // Each call adds one row. The caption goes in column 0, aligned to the top so it stays beside
  // the first line of a wrapped value. The order of the calls gives the row numbers and must match
  // kCaptions in Retranslate.
  const auto addFact = [&](const char* name) {
    auto* caption = new QLabel;
    auto* value = new QLabel("-");
    value->setObjectName(name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long reference wraps rather than widening the window.
    value->setWordWrap(true);
    // The Ignored horizontal policy lets the label become narrower than its text, so that wrapping
    // takes effect.
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const int row = static_cast<int>(captions_.size());
    captions_.push_back(caption);
    facts->addWidget(caption, row, 0, Qt::AlignTop);
    facts->addWidget(value, row, 1);
    return value;
  };
  lblType_ = addFact("LblType");
  lblTradeName_ = addFact("LblTradeName");
  lblReference_ = addFact("LblReference");
  lblCAS_ = addFact("LblCAS");
  lblFormula_ = addFact("LblFormula");
  facts->setColumnStretch(1, 1);

  lblLinks_ = new QLabel;
  lvLinks_ = new TLinksListView;
  lvLinks_->setObjectName("LVLinks");
  lvLinks_->setViewMode(QListView::IconMode);
  lvLinks_->setIconSize(QSize(kIconSize, kIconSize));
  lvLinks_->setResizeMode(QListView::Adjust);
  lvLinks_->setMovement(QListView::Static);
  // A static list stops taking drops: files and web addresses are dropped here.
  lvLinks_->setAcceptDrops(true);
  lvLinks_->viewport()->setAcceptDrops(true);
  lvLinks_->setWordWrap(true);
  // A link's name on two lines under its icon, at any font size.
  const QFontMetrics metrics(lvLinks_->font());
  // With an average character width of 7 and a line spacing of 16, a cell is max(128, 126) = 128
  // wide and max(96, 32 + 32 + 12) = 96 high.
  lvLinks_->setGridSize(QSize(std::max(kIconSize * 4, metrics.averageCharWidth() * 18),
                              std::max(kIconSize * 3, kIconSize + 2 * metrics.lineSpacing() + 12)));
  // With sorting on, a row number does not match a group index, which is why the index is kept in
  // kIndexRole.
  lvLinks_->setSortingEnabled(true);
  // A key press or a click on a selected item starts a rename, and ItemRenamed stores it.
  lvLinks_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  lvLinks_->setContextMenuPolicy(Qt::CustomContextMenu);
  puLinks_ = new QMenu(this);
  copyLinkAction_ = puLinks_->addAction(QString());
  copyLinkAction_->setObjectName("CopyLinkCmd");
  pasteLinkAction_ = puLinks_->addAction(QString());
  pasteLinkAction_->setObjectName("PasteLinkCmd");

  const auto makeButton = [](const char* name) {
    auto* button = new QPushButton;
    button->setObjectName(name);
    return button;
  };
  addLinkBtn_ = makeButton("AddLinkBtn");
  editLinkBtn_ = makeButton("EditLinkBtn");
  deleteLinkBtn_ = makeButton("DeleteLinkBtn");
  shareLinksBtn_ = makeButton("ShareLinksBtn");
  installLinksBtn_ = makeButton("InstallLinksBtn");
  auto* linkButtons = new QVBoxLayout;
  linkButtons->addWidget(addLinkBtn_);
  linkButtons->addWidget(editLinkBtn_);
  linkButtons->addWidget(deleteLinkBtn_);
  linkButtons->addStretch(1);
  auto* links = new QHBoxLayout;
  links->addWidget(lvLinks_, 1);
  links->addLayout(linkButtons);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(shareLinksBtn_);
  bottom->addWidget(installLinksBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(facts);
  layout->addSpacing(8);
  layout->addWidget(lblLinks_);
  layout->addLayout(links, 1);
  layout->addLayout(bottom);

  // Both dialogs are made once and reused. AddLinkBtnClick clears the link the add dialog held
  // before.
  addLinkDlg_ = new TAddLinkDlg(this);
  shareLinksDlg_ = new TShareLinksDlg(this);

  connect(addLinkBtn_, &QPushButton::clicked, this, &TInformationPage::AddLinkBtnClick);
  connect(editLinkBtn_, &QPushButton::clicked, this, &TInformationPage::EditLinkBtnClick);
  connect(deleteLinkBtn_, &QPushButton::clicked, this, &TInformationPage::DeleteLinkBtnClick);
  connect(shareLinksBtn_, &QPushButton::clicked, this, &TInformationPage::ShareLinksBtnClick);
  connect(installLinksBtn_, &QPushButton::clicked, this, &TInformationPage::InstallLinksBtnClick);
  connect(lvLinks_, &QListWidget::itemDoubleClicked, this, &TInformationPage::OpenLink);
  // itemChanged fires on any change to an item, so ClearLinksView, ShowLink and EditLinkBtnClick
  // block signals while they build items, and only a user's rename reaches ItemRenamed.
  connect(lvLinks_, &QListWidget::itemChanged, this, &TInformationPage::ItemRenamed);
  connect(lvLinks_, &QListWidget::itemSelectionChanged, this, &TInformationPage::UpdateButtons);
  connect(lvLinks_, &TvlkDropFileListView::fileDrop, this, [this](const QString& file) { FileDropped(file); });
  connect(lvLinks_, &TLinksListView::urlDrop, this, &TInformationPage::UrlDropped);
  connect(lvLinks_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Refreshing the states first makes Copy and Paste match the current selection when the menu
    // opens.
    UpdateButtons();
    puLinks_->popup(lvLinks_->viewport()->mapToGlobal(at));
  });
  connect(copyLinkAction_, &QAction::triggered, this, &TInformationPage::CopyLink);
  connect(pasteLinkAction_, &QAction::triggered, this, &TInformationPage::PasteLink);
  // Sets every caption, then the first button states: no group is chosen yet, so add, edit and
  // delete start off.
  Retranslate();
  UpdateButtons();
}

TInformationPage::~TInformationPage() = default;

// Only a pointer is kept, so the given boxes must live as long as the page and its add dialog.
void TInformationPage::SetMessageBoxes(TvlkMessageBoxes& boxes) {
  boxes_ = &boxes;
  addLinkDlg_->Boxes = &boxes;
}

void TInformationPage::Retranslate() {
  // The order matches the addFact calls in the constructor, one caption per row.
  static constexpr const char* kCaptions[] = {N_("Type:"), N_("Trade/equation name:"), N_("Reference:"),
                                              N_("CAS number:"), N_("Formula:")};
  for (std::size_t i = 0; i < captions_.size(); ++i) captions_[i]->setText(Tr(kCaptions[i]));
  lblLinks_->setText(Tr("Links:"));
  addLinkBtn_->setText(Tr("Add link"));
  editLinkBtn_->setText(Tr("Edit link"));
  deleteLinkBtn_->setText(Tr("Delete link"));
  shareLinksBtn_->setText(Tr("Export links"));
  installLinksBtn_->setText(Tr("Import links"));
  copyLinkAction_->setText(Tr("Copy link"));
  pasteLinkAction_->setText(Tr("Paste link"));
  // Why the commands are off, where the user looks for them.
  const QString readOnly =
      !readOnly_        ? QString()
      : folderUnusable_ ? Tr("The links cannot be changed: the per-user folder cannot be used, so a change would not "
                             "be saved.")
                        : Tr("The links cannot be changed: the per-user folder cannot be written, so a change would be "
                             "gone at the next start.");
  // The export button is left out because export still works when read-only, by building the
  // archive in a temporary folder.
  for (QPushButton* button : {addLinkBtn_, editLinkBtn_, deleteLinkBtn_, installLinksBtn_}) button->setToolTip(readOnly);
  addLinkDlg_->Retranslate();
  shareLinksDlg_->Retranslate();
}

// ---- Facts ------------------------------------------------------------------

void TInformationPage::ShowFluidInfo(const QString& type, const QString& tradeName, const QString& reference,
                                     const QString& cas, const QString& formula) {
  lblType_->setText(type);
  lblTradeName_->setText(tradeName);
  lblReference_->setText(reference);
  lblCAS_->setText(cas);
  lblFormula_->setText(formula);
}

// A fluid type has only a type name, so the other facts show "-".
void TInformationPage::ShowCategoryInfo(const QString& typeName) { ShowFluidInfo(typeName, "-", "-", "-", "-"); }

// ---- Showing links ----------------------------------------------------------

void TInformationPage::ClearLinksView() {
  // Blocking signals keeps clear() from reaching ItemRenamed or the selection handler halfway.
  // UpdateButtons then runs once.
  const QSignalBlocker blocker(lvLinks_);
  lvLinks_->clear();
  UpdateButtons();
}

void TInformationPage::ShowSelection(const TLinkSelection& selection) {
  // The selection is copied, so later changes to the caller's object do not reach the page.
  selection_ = selection;
  Reshow();
}

void TInformationPage::Reshow() {
  ClearLinksView();
  // ShowLink skips a target that is already shown, so a target found in several groups appears
  // once, under the first key that holds it.
  for (const std::string& key : selection_.ShownKeys) {
    // A missing group is made, so that links can be added to it.
    const std::string groupKey = GetOrAddLinkGroup(groups_, key).Key;
    const TLinkGroup& group = *FindLinkGroup(groups_, groupKey);
    for (std::size_t i = 0; i < group.Links.size(); ++i) ShowLink(group.Links[i], group.Key, static_cast<int>(i));
  }
  UpdateButtons();
}

const QListWidgetItem* TInformationPage::ShownItemOf(const TInfoLink& link, const QListWidgetItem* except) const {
  // A linear scan by SameLinkTarget. except leaves out the item being edited, so it does not clash
  // with itself.
  for (int i = 0; i < lvLinks_->count(); ++i) {
    const QListWidgetItem* item = lvLinks_->item(i);
    if (item != except && SameLinkTarget(ItemLink(*item), link)) return item;
  }
  return nullptr;
}

bool TInformationPage::IsLinkShown(const TInfoLink& link) const { return ShownItemOf(link) != nullptr; }

void TInformationPage::ShowLink(const TInfoLink& link, const std::string& key, int index) {
  if (IsLinkShown(link)) return;
  const QSignalBlocker blocker(lvLinks_);
  auto* item = new QListWidgetItem(LinkIcon(link), ToQString(link.LinkName));
  // Every shown link can be renamed in place, and its tooltip shows the target.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setData(kKeyRole, ToQString(key));
  item->setData(kIndexRole, index);
  item->setData(kTargetRole, ToQString(link.Link));
  item->setData(kWebRole, link.IsWWW);
  item->setToolTip(ToQString(link.Link));
  lvLinks_->addItem(item);
}

TInfoLink TInformationPage::ItemLink(const QListWidgetItem& item) const {
  // Built from the item alone, so a link with no stored group can still be opened, copied and
  // checked for duplicates.
  return {ToUtf8(item.text()), ToUtf8(item.data(kTargetRole).toString()), item.data(kWebRole).toBool()};
}

TInfoLink* TInformationPage::GroupLink(const QListWidgetItem& item) {
  TLinkGroup* group = FindLinkGroup(groups_, ToUtf8(item.data(kKeyRole).toString()));
  const int index = item.data(kIndexRole).toInt();
  // Null for an unknown key or an index out of range, such as the -1 that AddNewLink gives an item
  // with no group. The pointer points into the group's vector and holds only until that vector
  // changes.
  if (group == nullptr || index < 0 || index >= static_cast<int>(group->Links.size())) return nullptr;
  return &group->Links[static_cast<std::size_t>(index)];
}

TLinkGroup* TInformationPage::CurrentLinkGroup() {
  return selection_.GroupKey.empty() ? nullptr : FindLinkGroup(groups_, selection_.GroupKey);
}

void TInformationPage::UpdateButtons() {
  const bool chosen = !selection_.GroupKey.empty();
  // The current item can stay current after it is deselected, so it must also be selected to
  // count.
  const bool itemSelected = lvLinks_->currentItem() != nullptr && lvLinks_->currentItem()->isSelected();
  const bool changeable = chosen && !readOnly_;
  addLinkBtn_->setEnabled(changeable);
  editLinkBtn_->setEnabled(changeable && itemSelected);
  deleteLinkBtn_->setEnabled(changeable && itemSelected);
  // Import does not need a chosen group, only a writable link store. Paste needs a link copied
  // earlier.
  installLinksBtn_->setEnabled(!readOnly_);
  copyLinkAction_->setEnabled(itemSelected);
  pasteLinkAction_->setEnabled(copiedLink_.has_value() && !readOnly_);
}

void TInformationPage::SetLinksReadOnly(bool readOnly, bool folderUnusable) {
  readOnly_ = readOnly;
  folderUnusable_ = folderUnusable;
  // Mailing is offered only when writable: a read-only export is built in a temporary folder,
  // which ShareLinksBtnClick removes before any mail could read it.
  shareLinksDlg_->SetMailAvailable(!readOnly);
  lvLinks_->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  Retranslate();
  UpdateButtons();
}

// ---- Commands ---------------------------------------------------------------

bool TInformationPage::RefuseShownTarget(const TInfoLink& link, const QListWidgetItem* except) {
  const QListWidgetItem* shown = ShownItemOf(link, except);
  // Shows the error and returns true when another shown item already has the same target, which
  // makes the caller drop the link.
  if (shown == nullptr) return false;
  Error(Tr("The link \"%1\" is not stored: \"%2\" links to the same target already (\"%3\").")
            .arg(ToQString(link.LinkName), shown->text(), ToQString(link.Link)));
  return true;
}

void TInformationPage::AddNewLink(const TInfoLink& link) {
  if (RefuseShownTarget(link, nullptr)) return;
  if (TLinkGroup* group = CurrentLinkGroup()) {
    // A group holds no more links than the link file reads back.
    if (group->Links.size() >= static_cast<std::size_t>(MaxLinksPerGroup)) {
      Error(Tr("The link \"%1\" is not stored: \"%2\" holds the %3 links a fluid or fluid type keeps.")
                .arg(ToQString(link.LinkName), ToQString(group->Key), QString::number(MaxLinksPerGroup)));
      return;
    }
    group->Links.push_back(link);
    ShowLink(link, group->Key, static_cast<int>(group->Links.size()) - 1);
    // If the save fails, the new item stays as shown, holding its index, and the next successful
    // save stores it.
    if (SaveLinks()) Reshow();
  } else {
    // Without a chosen group, which only paste can reach, the link is only shown: its key is empty
    // and its index -1, so GroupLink finds nothing for it.
    ShowLink(link, {}, -1);
  }
  UpdateButtons();
}

void TInformationPage::AddLinkBtnClick() {
  addLinkDlg_->setWindowTitle(Tr("Add Link"));
  // A new link starts empty: the last one's target and web flag would make
  // a document typed in a web link, and its name would prefix the new one.
  addLinkDlg_->SetLink({});
  if (desktop_->ShowModal(*addLinkDlg_)) AddNewLink(addLinkDlg_->GetLink());
}

void TInformationPage::EditLinkBtnClick() {
  QListWidgetItem* item = lvLinks_->currentItem();
  if (item == nullptr) return;
  addLinkDlg_->setWindowTitle(Tr("Edit Link"));
  addLinkDlg_->SetLink(ItemLink(*item));
  if (!desktop_->ShowModal(*addLinkDlg_)) return;
  const TInfoLink edited = addLinkDlg_->GetLink();
  // The edited target is checked against every other shown item. If it clashes, neither the item
  // nor the store changes.
  if (RefuseShownTarget(edited, item)) return;
  // An item with no stored link changes only in the list.
  if (TInfoLink* link = GroupLink(*item)) *link = edited;
  // Blocking keeps setText from reaching ItemRenamed, which would store the name a second time.
  const QSignalBlocker blocker(lvLinks_);
  item->setText(ToQString(edited.LinkName));
  item->setIcon(LinkIcon(edited));
  item->setData(kTargetRole, ToQString(edited.Link));
  item->setData(kWebRole, edited.IsWWW);
  item->setToolTip(ToQString(edited.Link));
  if (SaveLinks()) Reshow();
}

void TInformationPage::ItemRenamed(QListWidgetItem* item) {
  if (item == nullptr) return;
  TInfoLink* link = GroupLink(*item);
  // Stops for items with no stored link, and for item changes that leave the name as it is.
  if (link == nullptr || link->LinkName == ToUtf8(item->text())) return;
  link->LinkName = ToUtf8(item->text());
  // The item is still in use while its change is announced: the list is
  // made again afterwards.
  if (SaveLinks()) QMetaObject::invokeMethod(this, &TInformationPage::Reshow, Qt::QueuedConnection);
}

void TInformationPage::DeleteLinkBtnClick() {
  QListWidgetItem* item = lvLinks_->currentItem();
  if (item == nullptr) return;
  // The "\n\r" is turned into a line break by Confirm.
  if (!desktop_->Confirm(this, Tr("Delete link") + ":\n\r" + item->text())) return;
  TLinkGroup* group = FindLinkGroup(groups_, ToUtf8(item->data(kKeyRole).toString()));
  const TInfoLink* link = GroupLink(*item);
  if (group != nullptr && link != nullptr) {
    // The link's offset from the vector's start gives its index.
    group->Links.erase(group->Links.begin() + (link - group->Links.data()));
    // Later links of the group moved up: the items are made again.
    SaveLinks();
    Reshow();
  } else {
    // An item with no stored link is only removed from the list.
    delete item;
    UpdateButtons();
  }
}

void TInformationPage::OpenLink(QListWidgetItem* item) {
  if (item == nullptr) return;
  // A failed open reports the error text that OpenFluidLink returns.
  const TOpenLinkResult result = OpenFluidLink(ItemLink(*item), *launcher_, *programTypes_);
  if (!result.Opened) Error(ToQString(result.Error));
}

void TInformationPage::CopyLink() {
  // The link's data is copied rather than the item, so paste still works after the list is
  // rebuilt.
  if (const QListWidgetItem* item = lvLinks_->currentItem()) copiedLink_ = ItemLink(*item);
  UpdateButtons();
}

void TInformationPage::PasteLink() {
  if (copiedLink_) AddNewLink(*copiedLink_);
}

void TInformationPage::FileDropped(const QString& path) {
  // A drop stores a link only when Add would be allowed: a group is chosen and the links are
  // writable.
  if (!addLinkBtn_->isEnabled()) return;
  AddNewLink(LinkFromDroppedFile(ToUtf8(path)));
}

void TInformationPage::UrlDropped(const QString& url, const QString& title) {
  if (!addLinkBtn_->isEnabled()) return;
  // A dropped address is stored as a web link, named by the browser's title or, failing that, by
  // the address.
  AddNewLink({ToUtf8(title), ToUtf8(url), true});
}

void TInformationPage::Error(const QString& text) { boxes_->Error(this, text); }

bool TInformationPage::SaveLinks() {
  // Returns false when read-only, and otherwise the result of linksFile_.Save, which runs inside
  // TSettingsSaver with the error text given beside it.
  if (readOnly_) return false;
  // Links not saved stay in the window: the next change or the exit saves them.
  bool merged = false;
  TBoxSaveNotifier notifier(*boxes_, this);
  TSettingsSaver(notifier).Save(
      {{ToUtf8(Tr("The links were not saved.")), [&] { merged = linksFile_.Save(groups_); }}},
      TSaveMoment::WhileRunning);
  // Taking the notice shows each left-out notice once, even when the save succeeded.
  if (const std::string leftOut = linksFile_.TakeLeftOutNotice(); !leftOut.empty())
    Error(ToQString(leftOut));
  return merged;
}

// ---- Export and import --------------------------------------------------------

void TInformationPage::ShareLinksBtnClick() {
  if (!desktop_->ShowModal(*shareLinksDlg_)) return;
  const bool asZop = shareLinksDlg_->CBZop()->isChecked();
  // Unsaved changes are written first, and the list is rebuilt if that works.
  if (SaveLinks()) Reshow();
  // Without a per-user folder to build in, the archive is built in a private
  // temporary folder that goes once the archive is saved.
  std::optional<TRemovedFolder> scratch;
  try {
    if (readOnly_) scratch.emplace(MakePrivateTemporaryFolder());
    const TLinksArchive archive = BuildLinksArchive(groups_, shareLinksDlg_->CBIncDoc()->isChecked(),
                                                    ToUtf8(shareLinksDlg_->EditIncExt()->text()), asZop,
                                                    scratch ? scratch->Path() : LinksExportFolder(userFolder_));
    linksArchivePath_ = archive.Path;
    // Links that were left out are reported, but the archive is still mailed or saved.
    if (!archive.LeftOut.empty()) {
      QStringList lines{Tr("These links were not exported:")};
      for (const std::string& leftOut : archive.LeftOut) lines << ToQString(leftOut);
      Error(lines.join("\n\r"));
    }
  } catch (const std::exception& error) {
    Error(ToQString(error.what()));
    return;
  }
  // When mailing fails, the method falls through and offers to save the archive instead.
  if (shareLinksDlg_->RBMail()->isChecked() && !scratch) {
    // The mail client reads the archive when the user sends the mail: it
    // stays in the export folder until the next export.
    if (MailArchive(asZop)) return;
    Error(Tr("Error occured trying to mail Fluid Links zip-file.") + "\n\r" +
          Tr("Please copy the file to a temporary directory, and mail it manually."));
  }
  SaveArchive(asZop);
}

bool TInformationPage::MailArchive(bool asZop) { return MailLinksArchive(linksArchivePath_, asZop, *launcher_); }

void TInformationPage::SaveArchive(bool asZop) {
  const QString filter = asZop ? Tr("Fluid link zip file (*.zop)|*.zop") : Tr("Fluid link zip file (*.zip)|*.zip");
  std::optional<TvlkChosenFile> target =
      desktop_->SaveFileName(this, filter, asZop ? "zop" : "zip", asZop ? "FluidLinks.zop" : "FluidLinks.zip");
  std::error_code ignored;
  if (target) {
    // Chosen where it was built: the archive is there already, and stays.
    if (std::filesystem::equivalent(std::filesystem::u8path(ToUtf8(target->name)),
                                    std::filesystem::u8path(linksArchivePath_), ignored))
      return;
    // A failed copy is reported, and the built archive is still removed below.
    try {
      CopyLinksArchive(linksArchivePath_, ToUtf8(target->name), target->place);
    } catch (const std::exception& error) {
      Error(ToQString(error.what()));
    }
  }
  // Runs after a copy, a failed copy, or a cancelled dialog, leaving no built archive behind
  // except one saved in place.
  std::filesystem::remove(std::filesystem::u8path(linksArchivePath_), ignored);
}

void TInformationPage::InstallLinksBtnClick() {
  const std::optional<QString> file = desktop_->OpenFileName(
      this, Tr("Import Fluid Links"),
      Tr("Fluid link zip-file (*.zop)|*.zop|Fluid link zip-file (*.zip)|*.zip"));
  if (!file) return;
  try {
    // The archive's links are merged into groups_, and userFolder_ is passed along for the import.
    const TLinksImport imported = ImportLinksArchive(ToUtf8(*file), userFolder_, groups_, *programTypes_);
    QStringList details;
    for (const std::string& line : LinksImportDetails(imported)) details << ToQString(line);
    desktop_->ShowImportSummary(this, ToQString(LinksImportSummary(imported)), details);
  } catch (const std::exception& error) {
    Error(ToQString(error.what()));
  }
  // Runs whether or not the import threw, so the groups as they now stand are saved and shown.
  SaveLinks();
  Reshow();
}

}  // namespace quelvor
