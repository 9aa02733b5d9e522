// Gallery pages of the desktop program's main window. The window starts as
// the program does, on the build's program folder, with its per-user files
// in a scratch folder (the gallery never touches the user's settings).

#include <QDir>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "GalleryRegistry.h"
#include "app/DAddPipeCat.h"
#include "app/DAddPipeType.h"
#include "app/DEditPipe.h"
#include "app/DPipes.h"
#include "app/MQuelvor.h"
#include "app/UPressureDropPage.h"
#include "app/UQuelvorStartup.h"
#include "core/CvlkQuelvor.h"
#include "core/UvlkStdConvs.h"
#include "controls/vlkQtText.h"
#include "core/CvlkSafeIniFile.h"
#include "core/vlkFileUtil.h"

namespace {

using namespace quelvor;

const TQuelvorFolders& GalleryFolders() {
  static QTemporaryDir userFolder;
  static const TQuelvorFolders folders{GetProgramFolder(), userFolder.path().toStdString() + "/", {}};
  static TQuelvorStartup startup(folders);
  return folders;
}

std::unique_ptr<QWidget> MakeMainWindow(const char* tradeName, const char* temperature, const char* concentration,
                                        int notes) {
  auto window = std::make_unique<TFormQuelvor>(GalleryFolders());
  TPropertiesPage& page = window->PropertiesPage();
  window->SelectPropFluid(FluidIndexByName(tradeName));
  page.TypeText(TPropEdit::Concentration, concentration);
  page.TypeText(TPropEdit::Temperature, temperature);
  for (int i = 0; i < notes; ++i) window->AddNote();
  return window;
}

const bool kMainWindowPage = gallery::RegisterPage("app-main-window", "Main window: glycol solution", [] {
  return MakeMainWindow("Propylene glycol - water", "-5", "30", 1);
});

const bool kIceSlurryPage = gallery::RegisterPage("app-main-window-ice-slurry", "Main window: ice slurry", [] {
  return MakeMainWindow("Ice slurry, Propylene Glycol", "-8", "15", 1);
});

// The pressure-drop tab after one report: a catalogue pipe with fittings.
std::unique_ptr<QWidget> MakePressureDropWindow() {
  auto window = MakeMainWindow("Propylene glycol - water", "-5", "30", 0);
  auto* form = static_cast<TFormQuelvor*>(window.get());
  form->PropertiesPages()->setCurrentWidget(form->PressureDropPage());
  TvlkPipeLine& line = form->PropPipeLine();
  line.Diameter = 27.3;
  line.Roughness = 0.045;
  line.Length = 10;
  line.KindName = "EN 10255 M Steel tube, medium series (EN 10255)";
  line.TypeName = "DN 25";
  line.SetNumber(9, 4);
  line.SetNumber(2, 1);
  form->SetPipeGeometry({"27.30", "0.05", "10.00"});
  form->PressureDropPage()->CalcPressureDropAndCapacity();
  return window;
}

const bool kPressureDropPage =
    gallery::RegisterPage("app-pressure-drop", "Main window: pressure drop and capacity", [] {
      return MakePressureDropWindow();
    });

TPipeDialogEnvironment GalleryPipeEnvironment() {
  TPipeDialogEnvironment environment;
  environment.ProgramPipes = GetProgramFolder() + "Pipes.dat";
  environment.UserPipes = environment.ProgramPipes;  // only read: no page presses OK
  environment.LanguageCode = "en";
  return environment;
}

const bool kPipesDialogPage = gallery::RegisterPage("app-pipes-dialog", "Pipes dialog", [] {
  GalleryFolders();
  auto dialog = std::make_unique<TPipesDlg>(GalleryPipeEnvironment());
  TvlkPipeLine line;
  line.LoadFromIni(TvlkSafeIniFile(GetProgramFolder() + "Fittings.dat"), "Fittings");
  line.PipeKind = 1;
  line.PipeType = 4;
  line.Length = 25;
  line.SetNumber(9, 4);
  dialog->SetPipeLine(line, cuMillimeters, cuMillimeters, cuMeters);
  return std::unique_ptr<QWidget>(std::move(dialog));
});

const bool kEditPipeDialogPage = gallery::RegisterPage("app-edit-pipe-dialog", "Edit pipes dialog", [] {
  GalleryFolders();
  return std::unique_ptr<QWidget>(std::make_unique<TEditPipeDlg>(GalleryPipeEnvironment(), cuMillimeters, cuMillimeters));
});

const bool kAddPipeCatPage = gallery::RegisterPage("app-add-pipe-category", "Add pipe category dialog", [] {
  GalleryFolders();
  auto dialog = std::make_unique<TAddPipeCatDlg>(Tr("Edit Pipe Category"));
  dialog->SetName("ASTM A53");
  dialog->SetDescription("Welded and seamless steel pipe, schedule 40");
  dialog->SetUnit(cuInches);
  return std::unique_ptr<QWidget>(std::move(dialog));
});

const bool kAddPipeTypePage = gallery::RegisterPage("app-add-pipe-type", "Add pipe type dialog", [] {
  GalleryFolders();
  auto dialog = std::make_unique<TAddPipeTypeDlg>(Tr("Add Pipe Type"), [] {});
  dialog->SetUnit(cuInches);
  dialog->SetTypeName("NPS 2");
  dialog->SetDin(2.067);
  dialog->SetDout(2.375);
  dialog->SetEps(0.0018);
  return std::unique_ptr<QWidget>(std::move(dialog));
});

}  // namespace
