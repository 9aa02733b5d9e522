// Gallery pages of the desktop program's main window. The window starts as
// the program does, on the build's program folder, with its per-user files
// in a scratch folder (the gallery never touches the user's settings).

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "GalleryRegistry.h"
#include "app/MQuelvor.h"
#include "app/UQuelvorStartup.h"
#include "core/CvlkQuelvor.h"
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

}  // namespace
