#pragma once
// The gallery shows every control, window and dialog of the programs on a page
// of its own, and `make screenshots` saves each page as a PNG picture.
//
// Adding a page is one call in a source file of this folder (one file per
// subsystem: ControlsPages.cpp, PlotPages.cpp, ...):
//
//   const bool kNumericEditPage = quelvor::gallery::RegisterPage(
//       "controls-numeric-edit", "Numeric edit", [] { return MakeNumericEditPage(); });
//
// The name is the picture's file name (letters, digits and '-'); pages are
// shown and saved in name order, so a subsystem prefix groups them. The
// factory builds the widget with representative content; a dialog is returned
// as it is and shown without its event loop.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quelvor::gallery {

using PageFactory = std::function<std::unique_ptr<QWidget>()>;

struct Page {
  std::string name;
  QString title;
  PageFactory make;
};

// Returns true so that a namespace-scope constant can hold the registration.
bool RegisterPage(std::string name, QString title, PageFactory make);

// Every registered page, sorted by name.
std::vector<Page> Pages();

// The gallery shows its pages in one language, chosen before any page is
// built ("de", "fr"; empty or "en" for the built-in English). The programs'
// pages register how their texts are looked up; without one the pages stay
// English.
using LanguageSwitch = std::function<void(const std::string& code)>;
bool RegisterLanguageSwitch(LanguageSwitch select);
void SelectLanguage(const std::string& code);

}  // namespace quelvor::gallery
