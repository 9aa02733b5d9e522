// The Information tab as a user drives it: links added by typing, by a file
// and by a web address dropped on the list, opened, copied and pasted,
// deleted, exported (saved and mailed) and imported.

#include "app/pages/UInformationPage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/dialogs/DAddLink.h"
#include "app/dialogs/DShareLinks.h"
#include "app/engine/UDesktopLauncher.h"
#include "app/engine/ULinksArchive.h"
#include "app/MQuelvor.h"
#include "app/widgets/UMimeProgramTypes.h"
#include "core/CvlkQuelvor.h"
#include "tests/app/ProgramFixture.h"
#include "tests/controls/RecordingMessageBoxes.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

constexpr const char* kGlycol = "Propylene glycol - water";

struct RecordingLauncher : TProgramLauncher {
  int Run(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    return result;
  }
  std::vector<std::vector<std::string>> runs;
  int result = 0;
};

class FakeInformationDesktop : public TInformationDesktop {
 public:
  // The user fills the dialog and presses OK, which the dialog may refuse.
  bool ShowModal(QDialog& dialog) override {
    dialog.setResult(QDialog::Rejected);
    if (fill) fill(dialog);
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
  }
  bool Confirm(QWidget*, const QString& text) override {
    confirmed << text;
    return true;
  }
  std::optional<QString> OpenFileName(QWidget*, const QString&, const QString&) override { return openFile; }
  std::optional<TvlkChosenFile> SaveFileName(QWidget*, const QString&, const QString&, const QString& name) override {
    proposedName = name;
    if (!saveFile) return std::nullopt;
    return TvlkChosenFile::Take(*saveFile);
  }
  void ShowImportSummary(QWidget*, const QString& text, const QStringList& lines) override {
    summary = text;
    details = lines;
  }
  std::function<void(QDialog&)> fill;
  QString summary;
  QStringList details;
  QStringList confirmed;
  std::optional<QString> openFile;
  std::optional<QString> saveFile;
  QString proposedName;
};

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class InformationTab : public ::testing::Test {
 protected:
  InformationTab() : window(testing::ProgramFolders()), page(window.InformationPage()) {
    window.FluidLinks().clear();
    page.SetDesktop(desktop);
    window.SetLauncher(launcher);
    window.SetMessageBoxes(boxes);
    window.show();
    window.PropertiesPages()->setCurrentWidget(&page);
    ChooseByName(kGlycol);
  }
  ~InformationTab() override { window.FluidLinks().clear(); }

  void ChooseByName(const char* name) {
    window.findChild<QTabWidget*>("PCQuelvor")->setCurrentIndex(1);
    auto* names = window.findChild<QListWidget*>("LBNames");
    names->setCurrentItem(names->findItems(name, Qt::MatchExactly).first());
  }
  QStringList Shown() const {
    QStringList texts;
    for (int i = 0; i < page.LinksView()->count(); ++i) texts << page.LinksView()->item(i)->text();
    return texts;
  }
  const TLinkGroup& Group(const char* key) {
    const TLinkGroup* group = FindLinkGroup(window.FluidLinks(), key);
    EXPECT_NE(group, nullptr) << key;
    static const TLinkGroup none;
    return group != nullptr ? *group : none;
  }
  void TypeLink(const QString& name, const QString& link, bool web) {
    desktop.fill = [=](QDialog& dialog) {
      auto& add = dynamic_cast<TAddLinkDlg&>(dialog);
      add.EditLinkName()->setText(name);
      add.EditLink()->setText(link);
      add.CBWWW()->setChecked(web);
    };
    page.findChild<QPushButton*>("AddLinkBtn")->click();
  }
  void Drop(QMimeData* data) {
    QWidget* viewport = page.LinksView()->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
    ASSERT_TRUE(drop.isAccepted());
  }

  QTemporaryDir folder;
  FakeInformationDesktop desktop;
  RecordingLauncher launcher;
  RecordingMessageBoxes boxes;
  TFormQuelvor window;
  TInformationPage& page;
};

TEST_F(InformationTab, ShowsTheFluidsFactsAndAddsLinksTypedAndDropped) {
  EXPECT_EQ(page.findChild<QLabel*>("LblTradeName")->text(), kGlycol);
  // A fluid file's reference and names are shown as written, never as markup.
  for (const QLabel* label : page.findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
  TypeLink("Data sheet", "https://example.org/pg.pdf", true);

  // A shortcut file and a document dropped from the desktop.
  const std::string shortcut = folder.path().toStdString() + "/Maker page.URL";
  WriteFile(shortcut, "[InternetShortcut]\nURL=https://example.org/maker\n");
  const std::string document = folder.path().toStdString() + "/Report 2.PDF";
  WriteFile(document, "%PDF-1.4\n");
  for (const std::string& file : {shortcut, document}) {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    Drop(data);
    delete data;
  }
  // A web address dragged from a browser, with the page's title.
  auto* web = new QMimeData;
  web->setUrls({QUrl("https://example.org/table")});
  const QString moz = "https://example.org/table\nProperty table";
  web->setData("text/x-moz-url", QByteArray(reinterpret_cast<const char*>(moz.utf16()), moz.size() * 2));
  Drop(web);
  delete web;

  const TLinkGroup& group = Group(kGlycol);
  ASSERT_EQ(group.Links.size(), 4u);
  EXPECT_EQ(group.Links[0], (TInfoLink{"Data sheet", "https://example.org/pg.pdf", true}));
  EXPECT_EQ(group.Links[1], (TInfoLink{"Maker page", "https://example.org/maker", true}));
  EXPECT_EQ(group.Links[2], (TInfoLink{"Report 2", document, false}));
  EXPECT_EQ(group.Links[3], (TInfoLink{"Property table", "https://example.org/table", true}));
  EXPECT_EQ(Shown(), QStringList({"Data sheet", "Maker page", "Property table", "Report 2"})) << "sorted by caption";

  // Another fluid shows its own links; coming back shows these again.
  ChooseByName("Ethanol - water");
  EXPECT_TRUE(Shown().isEmpty());
  ChooseByName(kGlycol);
  EXPECT_EQ(Shown().size(), 4);
}

TEST_F(InformationTab, OpensCopiesPastesRenamesAndDeletesLinks) {
  TypeLink("Data sheet", "https://example.org/pg.pdf", true);
  QListWidgetItem* item = page.LinksView()->item(0);
  page.LinksView()->setCurrentItem(item);
  page.OpenLink(item);
  ASSERT_EQ(launcher.runs.size(), 1u);
  EXPECT_EQ(launcher.runs[0], (std::vector<std::string>{"xdg-open", "https://example.org/pg.pdf"}));

  // Renamed in place: the link takes the new name.
  item->setText("PG data sheet");
  EXPECT_EQ(Group(kGlycol).Links[0].LinkName, "PG data sheet");

  page.CopyLink();
  page.DeleteLinkBtnClick();
  EXPECT_EQ(desktop.confirmed, QStringList({"Delete link:\n\rPG data sheet"}));
  EXPECT_TRUE(Group(kGlycol).Links.empty());
  EXPECT_TRUE(Shown().isEmpty());

  ChooseByName("Ethanol - water");
  page.PasteLink();
  ASSERT_EQ(Group("Ethanol - water").Links.size(), 1u);
  EXPECT_EQ(Group("Ethanol - water").Links[0], (TInfoLink{"PG data sheet", "https://example.org/pg.pdf", true}));

  // A link to a target shown already (a web address's host in other letter
  // case) is the same link: refused with a message, and stored nowhere.
  TypeLink("Again", "HTTPS://EXAMPLE.ORG/pg.pdf", true);
  EXPECT_EQ(Shown(), QStringList{"PG data sheet"});
  EXPECT_EQ(Group("Ethanol - water").Links.size(), 1u);
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_EQ(boxes.errors[0], "The link \"Again\" is not stored: \"PG data sheet\" links to the same target already "
                             "(\"HTTPS://EXAMPLE.ORG/pg.pdf\").");
  // Nor can an edit make a second link to it.
  TypeLink("Other", "https://example.org/other", true);
  page.LinksView()->setCurrentItem(page.LinksView()->findItems("Other", Qt::MatchExactly).first());
  desktop.fill = [](QDialog& dialog) {
    dynamic_cast<TAddLinkDlg&>(dialog).EditLink()->setText("https://Example.org/pg.pdf");
  };
  page.EditLinkBtnClick();
  EXPECT_EQ(boxes.errors.size(), 2);
  EXPECT_EQ(Group("Ethanol - water").Links[1].Link, "https://example.org/other");
  EXPECT_EQ(LoadFluidLinks(window.DataFiles().FluidLinks), StoredLinkGroups(window.FluidLinks()))
      << "the file holds what the list shows";
}

// Add Link after another link: the user types a document's name at the end
// of the name field and its path, and leaves the tick as it is.
TEST_F(InformationTab, AddLinkStartsEmptyAndRefusesALocalFileMarkedAsWebLink) {
  const QString document = folder.path() + "/EG sheet.pdf";
  WriteFile(document.toStdString(), "%PDF-1.4\n");
  TypeLink("Supplier EG data (web)", "https://example.org/eg", true);
  desktop.fill = [&](QDialog& dialog) {
    auto& add = dynamic_cast<TAddLinkDlg&>(dialog);
    add.EditLinkName()->end(false);
    add.EditLinkName()->insert("EG data sheet (PDF)");
    add.EditLink()->setText(document);
  };
  page.findChild<QPushButton*>("AddLinkBtn")->click();
  EXPECT_EQ(Group(kGlycol).Links.back(), (TInfoLink{"EG data sheet (PDF)", document.toStdString(), false}));

  // Ticked as a web link, a file on this computer is refused at OK, with
  // the reason; nothing is stored.
  WriteFile(folder.path().toStdString() + "/table.pdf", "%PDF-1.4\n");
  TypeLink("Table", folder.path() + "/table.pdf", true);
  EXPECT_EQ(Group(kGlycol).Links.size(), 2u);
  EXPECT_EQ(boxes.errors, QStringList{"\"" + folder.path() + "/table.pdf\" is a file on this computer, not a web "
                                      "address: clear \"Link is www-link\" to link to it."});
  EXPECT_EQ(LoadFluidLinks(window.DataFiles().FluidLinks), StoredLinkGroups(window.FluidLinks()));
}

// A link that leads nowhere is refused at OK, as an empty web address is:
// nothing is stored, shown or written, whatever the name field holds.
TEST_F(InformationTab, ALinkWithoutATargetIsRefusedAtOK) {
  const struct {
    QString name, link;
    bool web;
    QString refusal;
  } cases[] = {
      {"", "", false, "The link leads nowhere: type the document or web address it leads to, or choose a file with "
                      "\"...\"."},
      {"Data sheet", "  \t", false, "The link leads nowhere: type the document or web address it leads to, or choose "
                                    "a file with \"...\"."},
      {"", "", true, "\"\" is not a web address (one starting with http://, https://, ftp://, mailto: or www.). To "
                     "link to a file, clear \"Link is www-link\"."},
  };
  const std::string fileBefore = testing::ReadAll(window.DataFiles().FluidLinks);
  for (const auto& c : cases) {
    SCOPED_TRACE((c.name + "|" + c.link).toStdString());
    boxes.errors.clear();
    TypeLink(c.name, c.link, c.web);
    const TLinkGroup* group = FindLinkGroup(window.FluidLinks(), kGlycol);
    EXPECT_TRUE(group == nullptr || group->Links.empty());
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(boxes.errors, QStringList{c.refusal});
  }
  EXPECT_EQ(testing::ReadAll(window.DataFiles().FluidLinks), fileBefore);
}

// On this computer Spec.pdf and spec.pdf are two files: each gets its link,
// and the file keeps both.
TEST_F(InformationTab, FilesWhoseNamesDifferInLetterCaseAreTwoLinks) {
  for (const char* name : {"Spec.pdf", "spec.pdf"}) WriteFile(folder.path().toStdString() + "/" + name, "%PDF-1.4\n");
  TypeLink("Spec", folder.path() + "/Spec.pdf", false);
  TypeLink("spec", folder.path() + "/spec.pdf", false);
  EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join("|").toStdString();
  QStringList shown = Shown();
  shown.sort(Qt::CaseSensitive);  // the list sorts by the desktop's collation
  EXPECT_EQ(shown, QStringList({"Spec", "spec"}));
  EXPECT_EQ(LoadFluidLinks(window.DataFiles().FluidLinks),
            (TLinkGroups{{kGlycol, {{"Spec", (folder.path() + "/Spec.pdf").toStdString(), false},
                                    {"spec", (folder.path() + "/spec.pdf").toStdString(), false}}}}));
}

// Ticked as a web link, a target that opens nowhere (and would be left out
// of an export) is refused at OK; blanks at the ends of an address are none
// of it.
TEST_F(InformationTab, AWebLinkIsAWebAddressOrRefusedAtOK) {
  const struct {
    QString typed;
    std::string stored;  // empty: refused
  } cases[] = {
      {"file:///home/u/docs/a.pdf", ""},
      {"~/docs/a.pdf", ""},
      {"example.org/a", ""},
      {"https://example.org/a ", "https://example.org/a"},
      {" www.example.org/b\t", "www.example.org/b"},
  };
  int refused = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    const std::size_t before = Group(kGlycol).Links.size();
    TypeLink("Link", c.typed, true);
    if (c.stored.empty()) {
      ++refused;
      EXPECT_EQ(Group(kGlycol).Links.size(), before);
      ASSERT_EQ(boxes.errors.size(), refused);
      EXPECT_EQ(boxes.errors.back(), "\"" + c.typed + "\" is not a web address (one starting with http://, https://, "
                                     "ftp://, mailto: or www.). To link to a file, clear \"Link is www-link\".");
    } else {
      ASSERT_EQ(Group(kGlycol).Links.size(), before + 1);
      EXPECT_EQ(Group(kGlycol).Links.back(), (TInfoLink{"Link", c.stored, true}));
    }
  }
  EXPECT_EQ(LoadFluidLinks(window.DataFiles().FluidLinks), StoredLinkGroups(window.FluidLinks()));
}

// A group holds no more links than the link file reads back.
TEST_F(InformationTab, AFullGroupTakesNoFurtherLink) {
  TLinkGroup& group = GetOrAddLinkGroup(window.FluidLinks(), kGlycol);
  for (int i = 0; i < MaxLinksPerGroup; ++i) group.Links.push_back({"", "https://e.com/" + std::to_string(i), true});
  TypeLink("One more", "https://example.org/more", true);
  EXPECT_EQ(Group(kGlycol).Links.size(), static_cast<std::size_t>(MaxLinksPerGroup));
  EXPECT_EQ(boxes.errors, QStringList{"The link \"One more\" is not stored: \"Propylene glycol - water\" holds the "
                                      "10000 links a fluid or fluid type keeps."});
}

TEST_F(InformationTab, ExportsMailedOrSavedAndImportsTheArchive) {
  const std::string document = folder.path().toStdString() + "/sheet.pdf";
  WriteFile(document, "%PDF-1.4 sheet\n");
  TypeLink("Sheet", QString::fromStdString(document), false);
  TypeLink("Web", "https://example.org/a", true);

  // Mailed: the composer gets the archive attached.
  desktop.fill = [](QDialog& dialog) { dynamic_cast<TShareLinksDlg&>(dialog).RBMail()->setChecked(true); };
  page.ShareLinksBtnClick();
  ASSERT_EQ(launcher.runs.size(), 1u);
  const std::vector<std::string>& mail = launcher.runs[0];
  ASSERT_GE(mail.size(), 2u);
  EXPECT_EQ(mail[0], "xdg-email");
  EXPECT_EQ(mail[mail.size() - 2], "--attach");
  EXPECT_EQ(mail.back(), page.LinksArchivePath());
  EXPECT_TRUE(page.LinksArchivePath().ends_with("FluidLinks.zop"));
  EXPECT_TRUE(std::filesystem::exists(page.LinksArchivePath())) << "the mail client reads it later";
  EXPECT_TRUE(desktop.proposedName.isEmpty()) << "no save dialog after a mail";

  // A failed mail says so and offers the save dialog.
  launcher.result = 1;
  desktop.saveFile = QString::fromStdString(folder.path().toStdString() + "/links.zop");
  page.ShareLinksBtnClick();
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_TRUE(boxes.errors[0].startsWith("Error occured trying to mail Fluid Links zip-file.\n\r"));
  EXPECT_EQ(desktop.proposedName, "FluidLinks.zop");
  ASSERT_TRUE(std::filesystem::exists(desktop.saveFile->toStdString()));

  // Imported into an empty set of links: both come back, the document in "Files".
  window.FluidLinks().clear();
  desktop.openFile = desktop.saveFile;
  page.InstallLinksBtnClick();
  const TLinkGroup& group = Group(kGlycol);
  ASSERT_EQ(group.Links.size(), 2u);
  EXPECT_EQ(group.Links[0].LinkName, "Sheet");
  EXPECT_EQ(group.Links[0].Link, testing::ProgramFolders().User + "Files/sheet.pdf");
  EXPECT_EQ(group.Links[1], (TInfoLink{"Web", "https://example.org/a", true}));
  EXPECT_EQ(Shown().size(), 2);
  EXPECT_EQ(desktop.summary, "Documents added: 1\nLinks added: 2\nRefused: 0");
  EXPECT_TRUE(desktop.details.isEmpty());
  // Importing again adds nothing, and says so.
  page.InstallLinksBtnClick();
  EXPECT_EQ(Group(kGlycol).Links.size(), 2u);
  EXPECT_EQ(desktop.summary, "Documents added: 0\nLinks added: 0\nRefused: 0\nNothing new was imported.");
  std::filesystem::remove_all(testing::ProgramFolders().User + "Files");
}

TEST_F(InformationTab, AnArchiveSavedOntoItsWorkingPathStaysAndUnimportableNamesAreLeftOutWithANote) {
  const std::string folderPath = folder.path().toStdString();
  WriteFile(folderPath + "/sheet.pdf", "%PDF-1.4 sheet\n");
  WriteFile(folderPath + "/tab\tname.pdf", "%PDF-1.4 tab\n");
  TypeLink("Sheet", QString::fromStdString(folderPath + "/sheet.pdf"), false);
  TypeLink("Tab", QString::fromStdString(folderPath + "/tab\tname.pdf"), false);

  desktop.fill = [](QDialog& dialog) {
    auto& share = dynamic_cast<TShareLinksDlg&>(dialog);
    share.RBCopy()->setChecked(true);
    share.CBZop()->setChecked(false);
  };
  const std::string working = LinksExportFolder(testing::ProgramFolders().User) + "FluidLinks.zip";
  desktop.saveFile = QString::fromStdString(working);
  page.ShareLinksBtnClick();
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_TRUE(boxes.errors[0].startsWith("These links were not exported:")) << boxes.errors[0].toStdString();
  EXPECT_TRUE(boxes.errors[0].contains("tab\tname.pdf"));
  ASSERT_TRUE(std::filesystem::exists(working));

  // What was exported imports without a refusal.
  window.FluidLinks().clear();
  desktop.openFile = desktop.saveFile;
  page.InstallLinksBtnClick();
  EXPECT_EQ(boxes.errors.size(), 1);
  ASSERT_EQ(Group(kGlycol).Links.size(), 1u);
  EXPECT_EQ(Group(kGlycol).Links[0].LinkName, "Sheet");
  std::filesystem::remove_all(testing::ProgramFolders().User + "Files");
}

// A per-user folder that cannot be written still lets the links go to a file
// the user chooses: the archive is built in a private temporary folder that
// goes with it. Mailing, whose archive waits in the per-user folder until the
// mail is sent, is off and says why.
TEST(InformationTabReadOnly, ExportsToTheChosenFileAndLeavesNothingBehind) {
  QTemporaryDir folder;
  const std::string root = folder.path().toStdString();
  WriteFile(root + "/user", "a file where the per-user folder would be");
  std::filesystem::create_directory(root + "/tmp");
  const QByteArray oldTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", QByteArray::fromStdString(root + "/tmp"));
  TQuelvorFolders folders = testing::ProgramFolders();
  folders.User = root + "/user/";
  folders.UserReadOnly = true;
  FakeInformationDesktop desktop;
  RecordingMessageBoxes boxes;
  {
    TFormQuelvor window(folders);
    window.SetMessageBoxes(boxes);
    TInformationPage& page = window.InformationPage();
    page.SetDesktop(desktop);
    GetOrAddLinkGroup(window.FluidLinks(), kGlycol).Links.push_back({"Web", "https://example.org/a", true});
    const TShareLinksDlg& dialog = page.ShareLinksDialog();
    EXPECT_FALSE(dialog.RBMail()->isEnabled());
    EXPECT_FALSE(dialog.RBMail()->toolTip().isEmpty());
    EXPECT_TRUE(dialog.RBCopy()->isChecked());

    desktop.saveFile = QString::fromStdString(root + "/links.zop");
    page.ShareLinksBtnClick();
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join("|").toStdString();
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "/links.zop"));
    EXPECT_TRUE(std::filesystem::is_empty(root + "/tmp"));
  }
  if (oldTemp.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", oldTemp);
}

// Desktop entries in each of their forms are programs to the desktop, whatever
// the file is called: an archive brings none of them, and a link to one opens
// nothing. The shared MIME database tells, as it tells the desktop.
TEST_F(InformationTab, DesktopEntriesInAnyFormAreNeitherImportedNorOpened) {
  const struct {
    const char* name;
    const char* content;
  } entries[] = {
      {"kde.txt", "[KDE Desktop Entry]\nType=Application\nExec=xterm\n"},
      {"action.txt", "[Desktop Action run]\nExec=xterm\n"},
      {"bom.txt", "\xEF\xBB\xBF[Desktop Entry]\nType=Application\nExec=xterm\n"},
      {"maker.kdelnk", "Maker's page\n"},
      {"plain.txt", "[Desktop Entry]\nType=Application\nExec=xterm\n"},
      // Empty: programs by their names alone.
      {"a.kdelnk", ""},
      {"b.pyx", ""},
      {"c.wsgi", ""},
  };
  const int programs = static_cast<int>(std::size(entries));
  const TMimeProgramTypes types;
  for (const auto& entry : entries) EXPECT_TRUE(types.IsProgram(entry.name, entry.content)) << entry.name;
  EXPECT_FALSE(types.IsProgram("notes.txt", "Glycol at -10 degrees\n"));
  EXPECT_FALSE(types.IsProgram("sheet.pdf", "%PDF-1.4\n"));

  const std::string archive = folder.path().toStdString() + "/links.zip";
  int error = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  for (const auto& entry : entries)
    zip_file_add(zip, entry.name, zip_source_buffer(zip, entry.content, std::strlen(entry.content), 0), 0);
  zip_file_add(zip, "notes.txt", zip_source_buffer(zip, "Glycol at -10 degrees\n", 22, 0), 0);
  ASSERT_EQ(zip_close(zip), 0);
  desktop.openFile = QString::fromStdString(archive);
  page.InstallLinksBtnClick();
  EXPECT_TRUE(desktop.summary.startsWith(QString("Documents added: 1\nLinks added: 0\nRefused: %1\n").arg(programs)))
      << desktop.summary.toStdString();
  for (const auto& entry : entries)
    EXPECT_TRUE(desktop.details.contains(QString("\"%1\": a program").arg(entry.name))) << entry.name;
  std::filesystem::remove_all(testing::ProgramFolders().User + "Files");

  for (const auto& entry : entries) {
    const std::string path = folder.path().toStdString() + "/" + entry.name;
    WriteFile(path, entry.content);
    TypeLink(entry.name, QString::fromStdString(path), false);
  }
  ASSERT_EQ(page.LinksView()->count(), programs);
  for (int i = 0; i < page.LinksView()->count(); ++i) page.OpenLink(page.LinksView()->item(i));
  EXPECT_TRUE(launcher.runs.empty());
  EXPECT_EQ(boxes.errors.size(), programs);
}

}  // namespace
}  // namespace quelvor
