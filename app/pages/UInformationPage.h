#pragma once
// The "Information" tab of the properties pages: the facts of the chosen
// fluid or category and the list of its links to documents and web pages,
// with adding, editing, renaming, deleting, opening, copying and pasting,
// files and web addresses dropped on the list, and the links archive's
// export (saved or mailed) and import.

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/engine/UFluidLinks.h"
#include "app/engine/UFluidLinksFile.h"
#include "controls/CvlkDropFileComponents.h"
#include "controls/vlkSaveFileDialog.h"

class QDialog;
class QLabel;
class QListWidgetItem;
class QMenu;
class QPushButton;

namespace quelvor {

class TAddLinkDlg;
class TProgramLauncher;
class TProgramTypes;
class TShareLinksDlg;
class TvlkMessageBoxes;

// What the fluid chooser has selected, for the links list.
struct TLinkSelection {
  // The group new links go to: the selected entry's untranslated text; empty
  // when nothing is selected.
  std::string GroupKey;
  // The groups shown: a fluid's own, or a category's and each of its fluids'.
  std::vector<std::string> ShownKeys;
};

// The desktop services the page asks (the tests' fakes answer instead).
class TInformationDesktop {
 public:
  virtual ~TInformationDesktop() = default;
  // Shows a dialog modally; true on OK.
  virtual bool ShowModal(QDialog& dialog);
  // Yes (true) or No.
  virtual bool Confirm(QWidget* parent, const QString& text);
  // An existing file to open, or nothing when cancelled.
  virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& caption, const QString& filter);
  // The file to save to and its place, taken when it was chosen.
  virtual std::optional<TvlkChosenFile> SaveFileName(QWidget* parent, const QString& filter, const QString& suffix,
                                                     const QString& fileName);
  // The outcome of a links import: the summary, and the details (refusals,
  // renamed documents) in a scrollable list however many there are.
  virtual void ShowImportSummary(QWidget* parent, const QString& summary, const QStringList& details);
};

// The links list: files (TvlkDropFileListView) and web addresses dropped on it.
class TLinksListView : public TvlkDropFileListView {
  Q_OBJECT

 public:
  explicit TLinksListView(QWidget* parent = nullptr);

 signals:
  // A web address dropped, with the title the source offered (else the address).
  void urlDrop(const QString& url, const QString& title);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

class TInformationPage : public QWidget {
  Q_OBJECT

 public:
  // groups: the window's link groups; linksFile: the per-user
  // "FluidLinks.flk", written whenever the links change; userFolder: where
  // imported documents and the export's archive go.
  TInformationPage(TLinkGroups& groups, TFluidLinksFile& linksFile, std::string userFolder,
                   QWidget* parent = nullptr);
  ~TInformationPage() override;

  void SetDesktop(TInformationDesktop& desktop) { desktop_ = &desktop; }
  void SetLauncher(TProgramLauncher& launcher) { launcher_ = &launcher; }
  void SetMessageBoxes(TvlkMessageBoxes& boxes);
  // The per-user folder cannot be written: the links are shown, but no
  // command changes them, since a change would be gone at the next start.
  // folderUnusable: it cannot be used at all (another user's), as the
  // commands' hints say.
  void SetLinksReadOnly(bool readOnly, bool folderUnusable = false);

  // The fluid's facts: type (translated), trade name, reference, CAS
  // number and formula.
  void ShowFluidInfo(const QString& type, const QString& tradeName, const QString& reference, const QString& cas,
                     const QString& formula);
  // A category: its name, the other facts "-".
  void ShowCategoryInfo(const QString& typeName);
  // The list anew for the chooser's selection; missing groups are added.
  void ShowSelection(const TLinkSelection& selection);
  void ClearLinksView();
  void Retranslate();

  // ---- The user's commands.
  void AddLinkBtnClick();
  void EditLinkBtnClick();
  void DeleteLinkBtnClick();
  void OpenLink(QListWidgetItem* item);
  void CopyLink();
  void PasteLink();
  void FileDropped(const QString& path);
  void UrlDropped(const QString& url, const QString& title);
  void ShareLinksBtnClick();
  void InstallLinksBtnClick();

  TLinksListView* LinksView() const { return lvLinks_; }
  TAddLinkDlg& AddLinkDialog() { return *addLinkDlg_; }
  TShareLinksDlg& ShareLinksDialog() { return *shareLinksDlg_; }
  // The link an item shows.
  TInfoLink ItemLink(const QListWidgetItem& item) const;
  // The item showing a link to the same target (SameLinkTarget), if any.
  const QListWidgetItem* ShownItemOf(const TInfoLink& link, const QListWidgetItem* except = nullptr) const;
  bool IsLinkShown(const TInfoLink& link) const;
  // The archive path of the last export.
  const std::string& LinksArchivePath() const { return linksArchivePath_; }

 private:
  TLinkGroup* CurrentLinkGroup();
  // The link object an item stands for in its group, or nullptr.
  TInfoLink* GroupLink(const QListWidgetItem& item);
  void ShowLink(const TInfoLink& link, const std::string& key, int index);
  // A link to a target the list shows already is the same link: it is
  // refused with a message rather than stored unseen.
  bool RefuseShownTarget(const TInfoLink& link, const QListWidgetItem* except);
  void AddNewLink(const TInfoLink& link);
  void Reshow();
  void ItemRenamed(QListWidgetItem* item);
  void UpdateButtons();
  bool MailArchive(bool asZop);
  void SaveArchive(bool asZop);
  void Error(const QString& text);
  // Writes the changed links; a failure is shown. True when links another
  // program saved in between were merged in: the list is stale.
  bool SaveLinks();

  TLinkGroups& groups_;
  TFluidLinksFile& linksFile_;
  std::string userFolder_;
  TLinkSelection selection_;
  std::optional<TInfoLink> copiedLink_;
  std::string linksArchivePath_;
  bool showing_ = false;
  bool readOnly_ = false;
  bool folderUnusable_ = false;

  std::unique_ptr<TInformationDesktop> ownDesktop_;
  std::unique_ptr<TProgramLauncher> ownLauncher_;
  std::unique_ptr<TProgramTypes> programTypes_;
  TInformationDesktop* desktop_;
  TProgramLauncher* launcher_;
  TvlkMessageBoxes* boxes_;

  std::vector<QLabel*> captions_;
  QLabel* lblType_ = nullptr;
  QLabel* lblTradeName_ = nullptr;
  QLabel* lblReference_ = nullptr;
  QLabel* lblCAS_ = nullptr;
  QLabel* lblFormula_ = nullptr;
  QLabel* lblLinks_ = nullptr;
  TLinksListView* lvLinks_ = nullptr;
  QMenu* puLinks_ = nullptr;
  QAction* copyLinkAction_ = nullptr;
  QAction* pasteLinkAction_ = nullptr;
  QPushButton* addLinkBtn_ = nullptr;
  QPushButton* editLinkBtn_ = nullptr;
  QPushButton* deleteLinkBtn_ = nullptr;
  QPushButton* shareLinksBtn_ = nullptr;
  QPushButton* installLinksBtn_ = nullptr;
  TAddLinkDlg* addLinkDlg_ = nullptr;
  TShareLinksDlg* shareLinksDlg_ = nullptr;
};

}  // namespace quelvor
