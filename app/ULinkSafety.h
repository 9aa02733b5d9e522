#pragma once
// What a link may open. Links and archives come from other people: opening a
// link shows a document or a web page with the desktop's handler and never
// runs a program.

#include <string>
#include <string_view>

namespace quelvor {

class TProgramLauncher;
struct TInfoLink;

// A web address the desktop may open: http, https, ftp or mailto.
bool IsWebAddress(std::string_view text);

// A name whose extension starts a program or script when opened (".exe",
// ".sh", ".desktop", ...), letter case ignored.
bool HasProgramExtension(std::string_view fileName);
// The first bytes of a program: an ELF or DOS/Windows image, or a "#!" script.
bool StartsLikeProgram(std::string_view firstBytes);
// A regular file that is marked executable, has a program's extension or
// starts like a program. A file that cannot be read counts as a program.
bool IsProgramFile(const std::string& path);

struct TOpenLinkResult {
  bool Opened = false;
  std::string Error;  // English; empty when opened
};

// Opens the link with xdg-open: a web address (also one stored without the web
// flag), or an existing document that is no program. Anything else is refused
// with a reason, and nothing is started.
TOpenLinkResult OpenFluidLink(const TInfoLink& link, TProgramLauncher& launcher);

}  // namespace quelvor
