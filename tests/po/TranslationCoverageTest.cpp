// Every text the programs' windows and dialogs show goes through the
// translation catalogues, and every shipped language translates it.
//
// The windows are the gallery's pages of the two programs (names beginning
// with one of kProgramPages): a window or dialog registered there is checked
// here too. Each page is made afresh in the language under test, and every
// text it shows is read from its widgets: window titles, labels, buttons,
// group boxes, tabs, menus and actions, tool tips, list, tree and table items
// and headers, combo-box items, string-grid cells.
//
// Three runs:
// - a marking translator puts every looked-up text in marks; a shown text
//   with words outside the marks bypassed the catalogue;
// - each shipped language: every looked-up text must be in its catalogues
//   (the failure names the .po file to complete), and no text may show in
//   English where the catalogue has a translation;
// - back to the built-in English: every page shows what it showed at first.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileSystemModel>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/dialogs/DLanguage.h"
#include "app/engine/CvlkPipeLine.h"
#include "app/engine/ULanguageSetting.h"
#include "app/engine/UTranslationCatalogues.h"
#include "app/MQuelvor.h"
#include "app/pages/UComparePage.h"
#include "app/UPropertyViews.h"
#include "controls/CvlkFontComboBox.h"
#include "controls/CvlkGrids.h"
#include "controls/vlkQtText.h"
#include "core/CvlkQuelvor.h"
#include "core/UvlkConvUtils.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkTranslate.h"
#include "fit/vlkFitDocument.h"
#include "plot/CvlkCurve.h"
#include "plot/CvlkCurves.h"
#include "plot/CvlkLogolist.h"
#include "plot/CvlkPlot.h"
#include "plot/CvlkPlotSurface.h"
#include "tests/app/engine/PoFiles.h"
#include "tests/gallery/GalleryRegistry.h"

namespace quelvor {
namespace {

// The gallery pages that show the programs' own windows and dialogs (the
// other pages demonstrate controls with made-up contents).
const char* const kProgramPages[] = {"app-", "fit-", "plot-dialog-", "plot-resolution-dialog-"};

const std::string kProgramDir = QUELVOR_PROGRAM_DIR;
const QChar kOpenMark(0x2039);
const QChar kCloseMark(0x203A);

// Widgets that show data rather than program texts: the fluid's reference
// (from its fluid file), the user's links, and the language list, which
// names each language in English as the language-code table does.
const std::set<std::string> kDataWidgets = {"LblReference", "LVLinks", "LBLanguages"};

// Shown data rather than program texts: file and folder paths, the math
// label's markup (drawn as symbols), and the fit's trade name and reference
// on the results plot (between the marked program texts around them).
const QRegularExpression kShownData(
    R"(^(/.*|DELTA;X:|Glycol|\s*\x{2039}Ref: \x{203A}Propylene glycol - water table(\x{2039}[^\x{203A}]*\x{203A})*)$)");
// Formulas and generated source code in the data-fit program's formula and
// report texts: code, not language (the dependent's name, "exp", Pascal).
const QRegularExpression kShownCode(
    R"(^\s*(\w+%? = .*|\w+ := .*|begin|end;|type|const|TCoeffArray = .*|A : TCoeffArray = \(|[-+\dE., ]+\)?;?)$)");

struct TShownText {
  std::string page;
  QString where;  // class and object name of the widget
  QString text;
};

// ---- Reading a window's texts ------------------------------------------------

// A widget its window hid (a row for another kind of fluid) shows nothing;
// the pages of a stack and the dialogs a window owns only wait to be shown.
bool SetAside(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget())
    if (w->isHidden() && qobject_cast<const QStackedWidget*>(w->parentWidget()) == nullptr) return true;
  return false;
}

class TTextCollector {
 public:
  TTextCollector(std::string page, std::vector<TShownText>& out) : page_(std::move(page)), out_(out) {}

  void Widget(QWidget* widget) {
    if (kDataWidgets.count(widget->objectName().toStdString()) || SetAside(widget)) return;
    if (widget->isWindow()) Add(widget, widget->windowTitle());
    Add(widget, widget->toolTip());
    Add(widget, widget->statusTip());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      Add(widget, Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                      : label->text());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      Add(widget, button->text());
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      Add(widget, group->title());
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) {
        Add(widget, tabs->tabText(i));
        Add(widget, tabs->tabToolTip(i));
      }
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
      Add(widget, menu->title());
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      // Font names are the system's own.
      if (qobject_cast<QFontComboBox*>(widget) == nullptr && dynamic_cast<TvlkFontComboBox*>(widget) == nullptr)
        for (int i = 0; i < combo->count(); ++i) Add(widget, combo->itemText(i));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      Add(widget, edit->placeholderText());
    } else if (auto* notes = qobject_cast<QPlainTextEdit*>(widget)) {
      // Reports the programs write, line by line; formulas and source code are no language.
      for (const QString& line : notes->toPlainText().split('\n'))
        if (page_.rfind("fit-", 0) != 0 || !kShownCode.match(line).hasMatch()) Add(widget, line);
    } else if (qobject_cast<QHeaderView*>(widget) != nullptr) {
      // Read with its view's model.
    } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
      ItemView(view);
    } else if (auto* plot = dynamic_cast<TvlkPlot*>(widget)) {
      // The plot dialogs' pages edit a sample plot of the gallery's own.
      if (page_.rfind("plot-", 0) != 0) Plot(widget, plot->Surface());
    } else if (auto* grid = dynamic_cast<TvlkStringGrid*>(widget)) {
      for (int row = 0; row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col) Add(widget, ToQString(grid->GetCells(col, row)));
    }
    for (QAction* action : widget->actions()) Action(widget, action);
  }

 private:
  void Action(QWidget* widget, QAction* action) {
    if (!seenActions_.insert(action).second || action->isSeparator()) return;
    Add(widget, action->text());
    if (action->toolTip() != QString(action->text()).remove('&')) Add(widget, action->toolTip());
    Add(widget, action->statusTip());
    if (QMenu* menu = action->menu()) {
      Add(menu, menu->title());
      for (QAction* sub : menu->actions()) Action(menu, sub);
    }
  }

  // A plot draws its texts itself: axis titles, curve names and the title
  // block (its free texts are the user's).
  void Plot(QWidget* widget, TvlkPlotSurface& surface) {
    Add(widget, ToQString(surface.XAxis().DrawnTitle()));
    Add(widget, ToQString(surface.YAxis().DrawnTitle()));
    TvlkCurves& curves = surface.GetCurves();
    for (int i = 1; i <= curves.GetCount(); ++i)
      if (const TvlkCurve* curve = curves.GetCurve(i)) Add(widget, ToQString(curve->Name.Value));
    TvlkLogoList& logo = surface.GetLogoList();
    logo.SetCursor(1);
    for (int i = 1; i <= logo.Count(); ++i) {
      LogoType line;
      logo.Next(line);
      Add(widget, ToQString(line.Text));
    }
  }

  void ItemView(QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    // Folders and files of the disk are the user's.
    if (model == nullptr || qobject_cast<const QFileSystemModel*>(model) != nullptr) return;
    for (int col = 0; col < model->columnCount(); ++col)
      Add(view, model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(), true);
    Items(view, model, QModelIndex());
  }

  void Items(QWidget* view, const QAbstractItemModel* model, const QModelIndex& parent) {
    for (int row = 0; row < model->rowCount(parent); ++row) {
      for (int col = 0; col < model->columnCount(parent); ++col) {
        const QModelIndex index = model->index(row, col, parent);
        Add(view, index.data(Qt::DisplayRole).toString());
        Add(view, index.data(Qt::ToolTipRole).toString());
        if (col == 0 && model->hasChildren(index)) Items(view, model, index);
      }
    }
  }

  // headerNumber: a view numbers rows and columns itself when nobody named them.
  void Add(QWidget* widget, const QString& text, bool headerNumber = false) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return;
    if (headerNumber && trimmed.toInt() > 0) return;
    out_.push_back({page_, QString("%1 '%2'").arg(widget->metaObject()->className(), widget->objectName()), text});
  }

  std::string page_;
  std::vector<TShownText>& out_;
  std::set<QAction*> seenActions_;
};

std::vector<gallery::Page> ProgramPages() {
  std::vector<gallery::Page> pages;
  for (const gallery::Page& page : gallery::Pages())
    for (const char* prefix : kProgramPages)
      if (page.name.rfind(prefix, 0) == 0) {
        pages.push_back(page);
        break;
      }
  return pages;
}

// Every page made afresh and shown, then its texts.
// The texts of a window and of the menus and dialogs it owns.
void CollectTexts(const std::string& page, QWidget& window, std::vector<TShownText>& texts) {
  TTextCollector collector(page, texts);
  collector.Widget(&window);
  for (QWidget* child : window.findChildren<QWidget*>()) collector.Widget(child);
}

std::vector<TShownText> ShownTexts() {
  std::vector<TShownText> texts;
  for (const gallery::Page& page : ProgramPages()) {
    std::unique_ptr<QWidget> widget = page.make();
    widget->show();
    QApplication::processEvents();
    CollectTexts(page.name, *widget, texts);
  }
  return texts;
}

// ---- Languages ---------------------------------------------------------------

// Qt's own texts (standard buttons, dialogs) come from Qt's catalogues.
class TQtTexts {
 public:
  void Use(std::unique_ptr<QTranslator> translator) {
    if (translator_) QApplication::removeTranslator(translator_.get());
    translator_ = std::move(translator);
    if (translator_) QApplication::installTranslator(translator_.get());
  }
  ~TQtTexts() { Use(nullptr); }

 private:
  std::unique_ptr<QTranslator> translator_;
};

class TMarkingQtTranslator : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char*, const char* sourceText, const char*, int) const override {
    if (sourceText == nullptr || *sourceText == '\0') return {};
    return kOpenMark + QString::fromUtf8(sourceText) + kCloseMark;
  }
};

// The unit descriptions and fluid-type names are made from the catalogues
// when the families are registered and the type names translated.
void RemakeTranslatedTables(const std::string& code) {
  ReregisterStdConversions();
  TCatalogueEnvironment environment = DefaultCatalogueEnvironment();
  environment.ProgramFolder = [] { return kProgramDir; };
  environment.LanguageCode = [code] { return code; };
  FluidsList().SetEnvironment(std::move(environment));
  FluidsList().TranslateNames();
}

// The program's look-up, recording what it was asked for.
struct TLookups {
  std::mutex lock;
  std::map<std::string, std::string> missing;  // text -> domain asked
};

void UseCatalogues(const std::string& code, TLookups& lookups) {
  auto catalogues = std::make_shared<TTranslationCatalogues>(std::string(kMainTextDomain));
  catalogues->AddDomain(std::string(kUnitsTextDomain));
  catalogues->AddDomain("QuelvorFit");
  EXPECT_EQ(catalogues->SelectLanguage(kProgramDir + "/locale", code), code);
  // Found in no catalogue: the program shows the English text.
  auto all = std::make_shared<std::vector<TMessageCatalog>>();
  for (const char* domain : {"Quelvor", "VLKUnits", "QuelvorFit"}) {
    TMessageCatalog catalog;
    if (catalog.Load(kProgramDir + "/locale/" + code + "/LC_MESSAGES/" + domain + ".mo")) all->push_back(catalog);
  }
  SetTextTranslator([catalogues, all, &lookups](std::string_view domain, std::string_view text) {
    if (std::none_of(all->begin(), all->end(), [&](const TMessageCatalog& c) { return c.Find(text).has_value(); })) {
      std::lock_guard guard(lookups.lock);
      lookups.missing.emplace(std::string(text), std::string(domain));
    }
    return catalogues->Translate(domain, text);
  });
  RemakeTranslatedTables(code);
}

// ---- Checks ------------------------------------------------------------------

// Words that are no program text: fluid names, formulas and CAS numbers of
// the catalogue, unit symbols, font families, the products' names. One
// pattern, longest names first, each standing as a word of its own.
QRegularExpression ProperNames() {
  // The fonts the programs name themselves, whether installed or not.
  std::set<QString> names = {"Quelvor Properties", "Quelvor Fitvane", "Quelvor", "QuelvorFit", "NA", "N/A", "NaN",
                             "Arial", "Times New Roman", "Courier New", "Symbol"};
  for (int i = 0; i < FluidsList().Count(); ++i) {
    const TFluidInfo& entry = FluidsList().Entry(i);
    for (const std::string* name : {&entry.TradeName, &entry.FluidName, &entry.Formula, &entry.CASNr})
      names.insert(ToQString(*name));
    names.insert(ToQString(FluidsList().TypeName(i)));
  }
  for (const StdConvRow& row : StdConvTable()) names.insert(ToQString(row.symbol));
  // The data-fit pages' unit lists hold unit symbols too.
  for (const auto* units : {&DensityUnits, &SpecificHeatUnits, &ConductivityUnits})
    for (const TPageUnit& unit : *units) names.insert(ToQString(unit.Name));
  // The pipe catalogue: category names, pipe type names and the descriptions
  // (each language's own is checked in ShippedTranslations).
  TPipes pipes;
  pipes.LoadFromFile(kProgramDir + "/Pipes.dat", "uk");
  for (int i = 0; i < pipes.Count(); ++i) {
    const TPipeTypes& category = pipes.GetCategory(i);
    names.insert(ToQString(category.SectionName));
    names.insert(ToQString(category.Description));
    for (const auto& [code, description] : category.OtherDescriptions) names.insert(ToQString(description));
    for (int j = 0; j < category.Count(); ++j) names.insert(ToQString(category.TypeName(j)));
  }
  for (const QString& family : QFontDatabase::families()) names.insert(family);
  std::vector<QString> sorted;
  for (const QString& name : names)
    if (!name.trimmed().isEmpty()) sorted.push_back(QRegularExpression::escape(name));
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  QStringList alternatives(sorted.begin(), sorted.end());
  return QRegularExpression(R"((?<!\w)()" + alternatives.join('|') + R"()(?!\w))");
}

// The text outside the marks, without proper names, formulas and numbers.
QString Unmarked(const QString& text, const QRegularExpression& properNames) {
  QString outside;
  int depth = 0;
  for (const QChar c : text) {
    if (c == kOpenMark) {
      ++depth;
    } else if (c == kCloseMark) {
      depth = std::max(0, depth - 1);
    } else if (depth == 0) {
      outside += c;
    }
  }
  outside.replace(properNames, " ");
  // Symbols and formulas: the fitted properties, pipe dimensions and temperature
  // difference, coefficients and variables (A1, T1, X_m, T).
  static const QRegularExpression formula(
      R"(\b(Rho|rho|Cp|Cond|Mu|Tf|Di|Do|Eps|DT|[A-Za-z]+\d+|[A-Za-z]+_\w+|[A-Za-z])\b)");
  outside.replace(formula, " ");
  static const QRegularExpression greek(R"(\p{Greek})");
  outside.replace(greek, " ");
  static const QRegularExpression number(R"([-+]?\b\d+([.,]\d+)?([eE][-+]?\d+)?)");
  outside.replace(number, " ");
  return outside;
}

bool HasWords(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

std::string Listed(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// The .po file where a text missing in a language belongs, by the template
// that holds it.
std::string PoFileFor(const std::string& code, const std::string& text,
                      const std::map<std::string, std::vector<std::string>>& templates) {
  for (const auto& [domain, texts] : templates)
    if (std::find(texts.begin(), texts.end(), text) != texts.end()) return "po/" + code + "/" + domain + ".po";
  return {};
}

class TranslationCoverage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pages' own start-up (the gallery's) goes first; the test's
    // translators replace the one it installs.
    english_ = ShownTexts();
  }
  void TearDown() override {
    qtTexts_.Use(nullptr);
    SetTextTranslator({});
    RemakeTranslatedTables({});
  }

  std::vector<TShownText> english_;
  TQtTexts qtTexts_;
};

TEST_F(TranslationCoverage, EveryShownTextGoesThroughTheCatalogues) {
  ASSERT_FALSE(english_.empty()) << "no program pages in the gallery";
  SetTextTranslator([](std::string_view, std::string_view text) {
    return ToUtf8(kOpenMark + ToQString(text) + kCloseMark);
  });
  qtTexts_.Use(std::make_unique<TMarkingQtTranslator>());
  RemakeTranslatedTables({});
  const QRegularExpression properNames = ProperNames();
  std::vector<std::string> bypassing;
  for (const TShownText& shown : ShownTexts()) {
    if (HasWords(Unmarked(shown.text, properNames)) && !kShownData.match(shown.text).hasMatch())
      bypassing.push_back(shown.page + ", " + ToUtf8(shown.where) + ": \"" + ToUtf8(shown.text) + "\"");
  }
  std::sort(bypassing.begin(), bypassing.end());
  bypassing.erase(std::unique(bypassing.begin(), bypassing.end()), bypassing.end());
  EXPECT_TRUE(bypassing.empty())
      << "These texts are shown without the catalogues (the parts outside \u2039\u203A): give the English literal to "
         "Tr() / TranslateText() (N_() where a table holds it), then run "
         "'cmake --build build --target update_translations' and translate it in po/*/*.po:"
      << Listed(bypassing);
}

// Every text looked up has a translation in the language's catalogues, and
// no shown text is English where the catalogues translate it.
void ExpectTranslated(const std::string& code, const TLookups& lookups, const std::vector<TShownText>& shown) {
  const auto templates = testing::PoTemplates(QUELVOR_SOURCE_DIR);
  {
    std::vector<std::string> missing, notExtracted;
    for (const auto& [text, domain] : lookups.missing) {
      const std::string po = PoFileFor(code, text, templates);
      (po.empty() ? notExtracted : missing).push_back((po.empty() ? "" : po + ": ") + "\"" + text + "\"");
    }
    EXPECT_TRUE(missing.empty()) << "Add the translations of these texts to the .po file named, then rebuild:"
                                 << Listed(missing);
    EXPECT_TRUE(notExtracted.empty())
        << "These texts are in no po/*.pot yet: run 'cmake --build build --target update_translations', then "
           "translate them in po/"
        << code << "/*.po:" << Listed(notExtracted);

    // Fluid types by their registered names, where "TypeTrans.txt" names them otherwise.
    std::map<std::string, std::string> typeNames;
    for (int i = 0; i < FluidsList().Count(); ++i)
      if (FluidsList().TypeName(i) != FluidsList().Entry(i).FluidName)
        typeNames.emplace(FluidsList().Entry(i).FluidName, FluidsList().TypeName(i));
    std::vector<std::string> english;
    for (const TShownText& text : shown) {
      const std::string utf8 = ToUtf8(text.text);
      const std::string translated = TranslateText(utf8);
      if ((translated != utf8 && !translated.empty()) || typeNames.count(utf8))
        english.push_back(text.page + ", " + ToUtf8(text.where) + ": \"" + utf8 + "\"");
    }
    std::sort(english.begin(), english.end());
    english.erase(std::unique(english.begin(), english.end()), english.end());
    EXPECT_TRUE(english.empty()) << "Shown in English although the catalogues (or TypeTrans.txt) translate them "
                                    "(translated before the language was chosen, or kept from an earlier one):"
                                 << Listed(english);
  }
}

std::unique_ptr<QTranslator> QtCatalogue(const std::string& code) {
  auto qt = std::make_unique<QTranslator>();
  if (qt->load(QString::fromStdString("qtbase_" + code), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return qt;
  ADD_FAILURE() << "Qt's own catalogue qtbase_" << code << " is missing (package qt6-translations-l10n)";
  return nullptr;
}

TEST_F(TranslationCoverage, EveryShippedLanguageTranslatesEveryShownText) {
  for (const std::string& code : testing::ShippedLanguages(kProgramDir)) {
    SCOPED_TRACE(code);
    TLookups lookups;
    UseCatalogues(code, lookups);
    qtTexts_.Use(QtCatalogue(code));
    ExpectTranslated(code, lookups, ShownTexts());
    qtTexts_.Use(nullptr);
  }
}

TEST_F(TranslationCoverage, BuiltInEnglishComesBack) {
  TLookups lookups;
  UseCatalogues("de", lookups);
  ShownTexts();
  SetTextTranslator({});
  RemakeTranslatedTables("vo");
  const std::vector<TShownText> again = ShownTexts();
  ASSERT_EQ(again.size(), english_.size());
  for (std::size_t i = 0; i < again.size(); ++i)
    EXPECT_EQ(ToUtf8(again[i].text), ToUtf8(english_[i].text)) << again[i].page << ", " << ToUtf8(again[i].where);
}

// The window's own language command: every page and dialog it owns follows
// the switch, and the built-in English comes back. The Notepad keeps what was
// written to it, in the language it was written in.
class TLanguageChoice : public TQuelvorDesktop {
 public:
  std::string code;
  int ExecDialog(QDialog& dialog) override {
    auto* languages = dynamic_cast<TLanguageDlg*>(&dialog);
    if (languages == nullptr) return QDialog::Rejected;
    languages->SelectLanguage(code);
    return QDialog::Accepted;
  }
};

TEST_F(TranslationCoverage, MainWindowSwitchesLanguageAndBack) {
  const auto pages = gallery::Pages();
  const auto page = std::find_if(pages.begin(), pages.end(), [](const gallery::Page& p) { return p.name == "app-main-window"; });
  ASSERT_NE(page, pages.end());
  std::unique_ptr<QWidget> widget = page->make();
  auto* window = dynamic_cast<TFormQuelvor*>(widget.get());
  ASSERT_NE(window, nullptr);
  window->show();
  TLanguageChoice desktop;
  window->SetDesktop(desktop);
  TLookups lookups;
  window->SelectLanguage = [&](const std::string& code) {
    if (code == BuiltInEnglishCode) {
      SetTextTranslator({});
      RemakeTranslatedTables({});
      qtTexts_.Use(nullptr);
    } else {
      UseCatalogues(code, lookups);
      qtTexts_.Use(QtCatalogue(code));
    }
  };
  const auto windowTexts = [&] {
    std::vector<TShownText> texts;
    CollectTexts(page->name, *window, texts);
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [](const TShownText& t) { return t.where.endsWith("'NotePad'"); }),
                texts.end());
    return texts;
  };
  // A compare table computed before: its fluid types and concentration units
  // follow the language, its numbers stay.
  ASSERT_TRUE(window->PropertyViews().ComparePage().CalcCompBtnClick());
  const std::vector<TShownText> english = windowTexts();
  for (const std::string& code : testing::ShippedLanguages(kProgramDir)) {
    SCOPED_TRACE(code);
    lookups.missing.clear();
    desktop.code = code;
    window->OptionsLanguageCmdExecute();
    ExpectTranslated(code, lookups, windowTexts());
  }
  desktop.code = std::string(BuiltInEnglishCode);
  window->OptionsLanguageCmdExecute();
  const std::vector<TShownText> again = windowTexts();
  ASSERT_EQ(again.size(), english.size());
  for (std::size_t i = 0; i < again.size(); ++i)
    EXPECT_EQ(ToUtf8(again[i].text), ToUtf8(english[i].text)) << ToUtf8(again[i].where);
}

}  // namespace
}  // namespace quelvor

int main(int argc, char** argv) {
  // The pages start in the built-in English, whatever the environment's language.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
  // Also when the tests are only listed, without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
