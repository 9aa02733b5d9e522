/*
 * Keeps the registered pages and the language hook in function-local statics, which are built on
 * first use, so registrations run from other files' namespace-scope constants work in whatever
 * order those files initialise. Pages hands out a copy sorted by name and leaves the registry in
 * registration order.
 */
#include "GalleryRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace quelvor::gallery {

namespace {

std::vector<Page>& Registry() {
  static std::vector<Page> pages;
  return pages;
}

bool IsFileName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

}  // namespace

bool RegisterPage(std::string name, QString title, PageFactory make) {
  // A throw here comes from a caller's namespace-scope constant, so it ends the program before
  // main starts; a name must be non-empty and hold only ASCII letters, digits and '-'.
  if (!IsFileName(name)) throw std::invalid_argument("gallery page name is not a plain file name: " + name);
  auto& pages = Registry();
  const bool taken = std::any_of(pages.begin(), pages.end(), [&](const Page& page) { return page.name == name; });
  if (taken) throw std::invalid_argument("gallery page registered twice: " + name);
  pages.push_back({std::move(name), std::move(title), std::move(make)});
  return true;
}

namespace {

LanguageSwitch& Switch() {
  static LanguageSwitch select;
  return select;
}

}  // namespace

bool RegisterLanguageSwitch(LanguageSwitch select) {
  // A later registration replaces an earlier one.
  Switch() = std::move(select);
  return true;
}

void SelectLanguage(const std::string& code) {
  if (Switch()) Switch()(code);
}

std::vector<Page> Pages() {
  std::vector<Page> pages = Registry();
  std::sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.name < b.name; });
  return pages;
}

}  // namespace quelvor::gallery
