// Gallery pages of the desktop program's main window. The window starts as
// the program does, on the build's program folder, with its per-user files
// in a scratch folder (the gallery never touches the user's settings).

#include <QAction>
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "app/dialogs/DAddPipeCat.h"
#include "app/dialogs/DAddPipeType.h"
#include "app/dialogs/DEditPipe.h"
#include "app/dialogs/DPipes.h"
#include "GalleryRegistry.h"
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/dialogs/DAboutQuelvor.h"
#include "app/dialogs/DAddLink.h"
#include "app/dialogs/DConcFromRho.h"
#include "app/dialogs/DLanguage.h"
#include "app/dialogs/DPreferences.h"
#include "app/dialogs/DPrintReport.h"
#include "app/dialogs/DShareLinks.h"
#include "app/dialogs/DUnitSystem.h"
#include "app/engine/ULanguageSetting.h"
#include "app/engine/UQuelvorCommon.h"
#include "app/engine/UQuelvorStartup.h"
#include "app/engine/UTranslationCatalogues.h"
#include "app/MQuelvor.h"
#include "app/pages/UComparePage.h"
#include "app/pages/UInformationPage.h"
#include "app/pages/UPlotModule.h"
#include "app/pages/UPressureDropPage.h"
#include "app/pages/UTableModule.h"
#include "app/UPropertyViews.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkQtText.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkSafeIniFile.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"
#include "plot/CvlkPagePlotControl.h"

namespace {

using namespace quelvor;

// The language the gallery was asked for; empty leaves the program's choice.
std::string& ChosenLanguage() {
  static std::string code;
  return code;
}

// Builds the shared folders once, on first call: the program folder of the build, and a user
// folder that is a temporary directory. Being static, the directory lives until the program exits,
// so every page uses the same scratch settings.
const TQuelvorFolders& GalleryFolders() {
  // QTemporaryDir removes its directory when it is destroyed, so as a function-local static it
  // stays on disk until exit.
  static QTemporaryDir userFolder;
  // The user path gets a trailing "/" because folders.User is joined directly to a settings file
  // name when the language is written.
  static const TQuelvorFolders folders{GetProgramFolder(), userFolder.path().toStdString() + "/", {}, false};
  // As a user's choice in Options > Language: kept in the scratch settings.
  static const bool chosen = !ChosenLanguage().empty() &&
                             (WriteLanguageID(folders.User + std::string(SettingsFileName), ChosenLanguage()), true);
  // The statics are built in declaration order: the language is written into the scratch settings
  // before the startup object is built from the same folders.
  static TQuelvorStartup startup(folders);
  // The flag's initialiser runs once, on the first call. The && skips the write when no language
  // was chosen, and the comma yields true after the write. The void cast only silences an
  // unused-variable warning.
  static_cast<void>(chosen);
  return folders;
}

// Both programs' pages share the gallery, so every domain is searched (the
// data-fit program's too), and the widget library's texts follow.
void SelectGalleryLanguage(const std::string& code) {
  // Empty and "en" both become BuiltInEnglishCode, so ChosenLanguage is never empty after a
  // switch. For example, "" and "en" both give BuiltInEnglishCode, while "de" stays "de".
  ChosenLanguage() = code.empty() || code == "en" ? std::string(BuiltInEnglishCode) : code;
  // Only the first call writes the language into the scratch settings and runs startup. Later
  // switches reach the pages through the catalogues below, not through the settings file.
  GalleryFolders();
  // Static: it is built on the first switch with the main domain, and every later switch reuses
  // it. The extra domains are added again on each call.
  static TTranslationCatalogues catalogues{std::string(kMainTextDomain)};
  // Static, because QApplication keeps only a pointer to an installed translator, and that object
  // must outlive this function.
  static QTranslator libraryTexts;
  catalogues.AddDomain(std::string(kUnitsTextDomain));
  catalogues.AddDomain("QuelvorFit");
  // The catalogues are looked up under the locale folder of the shared folders.
  catalogues.SelectLanguage(LocaleFolder(GalleryFolders()), ChosenLanguage());
  // The lambda needs no capture, because it reaches the function-local static catalogues directly,
  // and they live until exit.
  SetTextTranslator([](std::string_view domain, std::string_view text) { return catalogues.Translate(domain, text); });
  // The library's texts are installed only when a code is selected and the file loads. For code
  // "de", the file is "qtbase_de" in Qt's translations folder.
  if (!catalogues.CurrentCode().empty() &&
      libraryTexts.load(QString::fromStdString("qtbase_" + catalogues.CurrentCode()),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&libraryTexts);
}

// The bool exists only so that the registration call runs during static initialisation at
// namespace scope.
const bool kLanguageSwitch = gallery::RegisterLanguageSwitch(SelectGalleryLanguage);

// The pipe catalogue's descriptions in the gallery's language.
std::string PipeLanguageCode() {
  // This reverses the mapping in SelectGalleryLanguage: BuiltInEnglishCode, or no choice at all,
  // gives back "en" for the pipe catalogue.
  const std::string& code = ChosenLanguage();
  return code.empty() || code == BuiltInEnglishCode ? std::string("en") : code;
}

// Builds a main window with a fluid picked by name, typed concentration and temperature texts, and
// `notes` added notes. It is returned as a QWidget, and callers cast it back to TFormQuelvor.
std::unique_ptr<QWidget> MakeMainWindow(const char* tradeName, const char* temperature, const char* concentration,
                                        int notes) {
  // GalleryFolders() also makes sure the scratch settings and the startup exist before the window
  // is built.
  auto window = std::make_unique<TFormQuelvor>(GalleryFolders());
  TPropertiesPage& page = window->PropertiesPage();
  window->SelectPropFluid(FluidIndexByName(tradeName));
  page.TypeText(TPropEdit::Concentration, concentration);
  page.TypeText(TPropEdit::Temperature, temperature);
  for (int i = 0; i < notes; ++i) window->AddNote();
  return window;
}

// Each registration pairs a page key with a title. The lambda builds a new window each time it is
// called.
const bool kMainWindowPage = gallery::RegisterPage("app-main-window", "Main window: glycol solution", [] {
  return MakeMainWindow("Propylene glycol - water", "-5", "30", 1);
});

const bool kIceSlurryPage = gallery::RegisterPage("app-main-window-ice-slurry", "Main window: ice slurry", [] {
  return MakeMainWindow("Ice slurry, Propylene Glycol", "-8", "15", 1);
});

// The pressure-drop tab after one report: a catalogue pipe with fittings.
std::unique_ptr<QWidget> MakePressureDropWindow() {
  // No notes, so that only the pressure-drop result is shown.
  auto window = MakeMainWindow("Propylene glycol - water", "-5", "30", 0);
  // The static_cast holds because MakeMainWindow always creates a TFormQuelvor.
  auto* form = static_cast<TFormQuelvor*>(window.get());
  // The pressure-drop page lives inside the properties pages, so it is made current there.
  form->PropertiesPages()->setCurrentWidget(form->PressureDropPage());
  TvlkPipeLine& line = form->PropPipeLine();
  line.Diameter = {27.3, cuMillimeters};
  line.Roughness = {0.045, cuMillimeters};
  line.Length = {10, cuMeters};
  line.KindName = "EN 10255 M Steel tube, medium series (EN 10255)";
  line.TypeName = "DN 25";
  line.SetNumber(9, 4);
  line.SetNumber(2, 1);
  // The geometry given to the form repeats the line's diameter, roughness and length as plain
  // numbers, with a default unit selection.
  TPipeGeometry pipe;
  pipe.Give(27.3, 0.045, 10, TUnitSelection{});
  form->SetPipeGeometry(pipe);
  // The calculation runs last, after both the line and the geometry are set, so the report is
  // built from them.
  form->PressureDropPage()->CalcPressureDropAndCapacity();
  return window;
}

const bool kPressureDropPage =
    gallery::RegisterPage("app-pressure-drop", "Main window: pressure drop and capacity", [] {
      return MakePressureDropWindow();
    });

// The pipe dialogs read the program's pipe catalogue, and the descriptions follow the gallery's
// language.
TPipeDialogEnvironment GalleryPipeEnvironment() {
  TPipeDialogEnvironment environment;
  environment.ProgramPipes = GetProgramFolder() + "Pipes.dat";
  environment.UserPipes = environment.ProgramPipes;  // only read: no page presses OK
  environment.LanguageCode = PipeLanguageCode();
  return environment;
}

const bool kPipesDialogPage = gallery::RegisterPage("app-pipes-dialog", "Pipes dialog", [] {
  // Each dialog page calls GalleryFolders() first so that startup has run whatever page is opened
  // first.
  GalleryFolders();
  auto dialog = std::make_unique<TPipesDlg>(GalleryPipeEnvironment());
  TvlkPipeLine line;
  // The fittings come from the program's own Fittings.dat, in the "Fittings" section, before kind,
  // type and length are set.
  line.LoadFromIni(TvlkSafeIniFile(GetProgramFolder() + "Fittings.dat"), "Fittings");
  line.PipeKind = 1;
  line.PipeType = 4;
  line.Length = {25, cuMeters};
  line.SetNumber(9, 4);
  dialog->SetPipeLine(line, cuMillimeters, cuMillimeters, cuMeters, true);
  return std::unique_ptr<QWidget>(std::move(dialog));
});

const bool kEditPipeDialogPage = gallery::RegisterPage("app-edit-pipe-dialog", "Edit pipes dialog", [] {
  GalleryFolders();
  return std::unique_ptr<QWidget>(std::make_unique<TEditPipeDlg>(GalleryPipeEnvironment(), cuMillimeters, cuMillimeters));
});

const bool kAddPipeCatPage = gallery::RegisterPage("app-add-pipe-category", "Add pipe category dialog", [] {
  GalleryFolders();
  // Tr goes through the translator that SelectGalleryLanguage installed, so the title follows the
  // gallery language.
  auto dialog = std::make_unique<TAddPipeCatDlg>(Tr("Edit Pipe Category"));
  dialog->SetName("ASTM A53");
  dialog->SetDescription("Welded and seamless steel pipe, schedule 40");
  dialog->SetUnit(cuInches);
  return std::unique_ptr<QWidget>(std::move(dialog));
});

const bool kAddPipeTypePage = gallery::RegisterPage("app-add-pipe-type", "Add pipe type dialog", [] {
  GalleryFolders();
  // An empty callback: this page only shows the filled-in dialog.
  auto dialog = std::make_unique<TAddPipeTypeDlg>(Tr("Add Pipe Type"), [] {});
  dialog->SetUnit(cuInches);
  dialog->SetTypeName("NPS 2");
  dialog->SetDin(2.067);
  dialog->SetDout(2.375);
  dialog->SetEps(0.0018);
  return std::unique_ptr<QWidget>(std::move(dialog));
});
// The properties pages' plots and tables of a glycol solution.
std::unique_ptr<QWidget> MakePropertyViewPage(bool plots) {
  auto window = MakeMainWindow("Propylene glycol - water", "-5", "30", 0);
  auto& form = static_cast<TFormQuelvor&>(*window);
  TPropertyViews& views = form.PropertyViews();
  // The cast gives both branches of the conditional one pointer type, since PlotsTab returns a
  // reference and Page() a pointer.
  form.PropertiesPages()->setCurrentWidget(plots ? static_cast<QWidget*>(&views.PlotsTab())
                                                 : views.TableModule().Page());
  return window;
}

const bool kPlotsPage = gallery::RegisterPage("app-main-window-plots", "Main window: property plots",
                                              [] { return MakePropertyViewPage(true); });
// The dynamic viscosity over a logarithmic axis, with its curve labels.
const bool kViscosityPlotPage =
    gallery::RegisterPage("app-main-window-plots-viscosity", "Main window: viscosity plot", [] {
      auto window = MakePropertyViewPage(true);
      auto& form = static_cast<TFormQuelvor&>(*window);
      // The index counts the pages of the plot control.
      form.PropertyViews().PlotsTab().PlotControl().SetActivePageIndex(3);
      return window;
    });
const bool kTablesPage = gallery::RegisterPage("app-main-window-tables", "Main window: property tables",
                                               [] { return MakePropertyViewPage(false); });

// The compare tab: two fluids on the compare plots, and the table of every
// fluid at the same diameter.
std::unique_ptr<QWidget> MakeComparePage(bool table) {
  auto window = MakeMainWindow("Propylene glycol - water", "-5", "30", 0);
  auto& form = static_cast<TFormQuelvor&>(*window);
  TComparePage& page = form.PropertyViews().ComparePage();
  // The compare page is selected in MainPages, not in the properties pages.
  form.MainPages()->setCurrentWidget(&page);
  if (table) {
    // The second tab of the compare page holds the table, and the calculation fills it.
    page.Pages()->setCurrentIndex(1);
    page.CalcCompBtnClick();
  } else {
    // Curve names are switched on before any fluid is added.
    form.PropertyViews().PlotModule().Action("ViewCurveNamesCmd")->setChecked(true);
    // For each fluid: select it, choose concentration input, type 30 and add it, which gives two
    // compare curves.
    for (const char* fluid : {"Propylene glycol - water", "Ethylene glycol - water"}) {
      page.SelectCompFluid(FluidIndexByName(fluid));
      // The controls are reached by their object names.
      page.findChild<QRadioButton*>("RBConcComp")->setChecked(true);
      page.findChild<QLineEdit*>("EditConcComp")->setText("30");
      page.AddCompBtnClick();
    }
  }
  return window;
}

const bool kComparePlotsPage = gallery::RegisterPage("app-main-window-compare-plots", "Main window: compare plots",
                                                     [] { return MakeComparePage(false); });
const bool kCompareTablePage = gallery::RegisterPage("app-main-window-compare-table", "Main window: compare table",
                                                     [] { return MakeComparePage(true); });

const bool kAboutPage = gallery::RegisterPage("app-about", "About box", [] {
  auto dialog = std::make_unique<TAboutQuelvorDlg>();
  // Only the About dialog is shown here; the other pages return their widget without calling
  // show().
  dialog->show();
  return dialog;
});

const bool kUnitSystemPage = gallery::RegisterPage("app-options-units", "Unit system (I-P)", [] {
  GalleryFolders();
  auto dialog = std::make_unique<TUnitSystemDlg>();
  dialog->SelectPreset(TUnitPreset::IP);
  return dialog;
});

const bool kLanguagePage = gallery::RegisterPage("app-options-language", "Select language", [] {
  auto dialog = std::make_unique<TLanguageDlg>(LocaleFolder(GalleryFolders()));
  dialog->SelectLanguage("vo");
  return dialog;
});

const bool kPreferencesPage = gallery::RegisterPage("app-options-preferences", "Notepad preferences", [] {
  auto dialog = std::make_unique<TPreferencesDlg>();
  TNotepadPreferences preferences;
  // Only these two preferences are turned off; the rest keep their defaults.
  preferences.BPropInput = false;
  preferences.Cond = false;
  dialog->SetPreferences(preferences);
  return dialog;
});

const bool kPreferencesCalcPage =
    gallery::RegisterPage("app-options-preferences-pressure-drop", "Notepad preferences: pressure drop", [] {
      auto dialog = std::make_unique<TPreferencesDlg>();
      dialog->SetPreferences(TNotepadPreferences{});
      // "PCPreferences" is the outer tab widget. Its second tab is chosen, then the first nested
      // tab widget found in that tab, at its third tab.
      auto* pages = dialog->findChild<QTabWidget*>("PCPreferences");
      pages->setCurrentIndex(1);
      pages->currentWidget()->findChild<QTabWidget*>()->setCurrentIndex(2);
      return dialog;
    });

const bool kPrintReportPage = gallery::RegisterPage("app-print-report", "Print report", [] {
  auto dialog = std::make_unique<TPrintRepDlg>();
  // The window hands over its plot and table pages' captions, translated.
  dialog->FillList(rlPropPlots, {Tr("Density"), Tr("Specific heat"), Tr("Conductivity"), Tr("Dynamic viscosity")});
  dialog->FillList(rlPropTables, {Tr("Density"), Tr("Specific heat")});
  // Of the two table captions, the second is unchecked, so the list shows both states.
  dialog->List(rlPropTables)->item(1)->setCheckState(Qt::Unchecked);
  return dialog;
});

const bool kConcFromRhoPage =
    gallery::RegisterPage("app-conc-from-density", "Concentration from density: not found", [] {
      // Static, so the fluid data loads once from the program's fluid folder and outlives the
      // dialog that refers to it.
      static TvlkQuelvor fluids(ProgramFluidsFolder(GalleryFolders()), 0);
      fluids.SetFluidIndex(FluidIndexByName("Propylene glycol - water"));
      auto dialog = std::make_unique<TConcFromRhoDlg>();
      // The fluid is set at -5, then the density 1200 is typed and the search runs, giving the
      // not-found state named in the title.
      dialog->SetFluid(fluids, -5);
      dialog->EditDensity()->setText("1200");
      dialog->CalcConcButtonClick();
      return dialog;
    });

const bool kAddLinkPage = gallery::RegisterPage("app-add-link", "Add link", [] {
  auto dialog = std::make_unique<TAddLinkDlg>();
  dialog->SetLink({"Data sheet", "https://example.org/propylene-glycol.pdf", true});
  return dialog;
});

const bool kShareLinksPage = gallery::RegisterPage("app-export-links", "Export links", [] {
  return std::make_unique<TShareLinksDlg>();
});

const bool kInformationPage = gallery::RegisterPage("app-main-window-information", "Main window: information", [] {
  auto window = MakeMainWindow("Propylene glycol - water", "-5", "30", 0);
  auto* main = static_cast<TFormQuelvor*>(window.get());
  // Returns the link group for this fluid name, adding it if absent; its links are then replaced
  // by three entries.
  TLinkGroup& group = GetOrAddLinkGroup(main->FluidLinks(), "Propylene glycol - water");
  group.Links = {{"Data sheet", "https://example.org/pg.pdf", true},
                 {"Measurements", "/home/user/Documents/pg-measurements.pdf", false},
                 {"Safety sheet", "/home/user/Documents/pg-safety.txt", false}};
  // Tab 1 of "PCQuelvor" is chosen, and the list item whose text equals the fluid name is
  // selected, before the information page is shown.
  main->findChild<QTabWidget*>("PCQuelvor")->setCurrentIndex(1);
  auto* names = main->findChild<QListWidget*>("LBNames");
  names->setCurrentItem(names->findItems("Propylene glycol - water", Qt::MatchExactly).first());
  main->PropertiesPages()->setCurrentWidget(&main->InformationPage());
  return window;
});

}  // namespace
