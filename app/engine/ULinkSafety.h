#pragma once
// What a link may open. Links and archives come from other people: opening a
// link shows a document or a web page with the desktop's handler and never
// runs a program.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quelvor {

class TProgramLauncher;
struct TInfoLink;

// The address the desktop opens for a web link: http, https and ftp as
// written, mailto only without attachment parameters, and, for a link marked
// as a web link, a "www." name as http. nullopt when the text is none of these.
std::optional<std::string> WebAddressToOpen(std::string_view text, bool markedAsWeb = false);
// A web address with its scheme (as WebAddressToOpen of an unmarked link).
bool IsWebAddress(std::string_view text);

// A link marked as a web link whose target is no web address but a file on
// this computer: it would open nowhere and export as a path that names the
// sender's folders.
bool IsLocalFileMarkedAsWeb(const TInfoLink& link);

// A link that leads nowhere: its target is empty or blanks only.
bool LinkWithoutTarget(const TInfoLink& link);

// A file name ending in a blank or a dot: the desktop may see another type in
// it than the user does.
bool EndsInBlankOrDot(std::string_view fileName);

// A name whose extension starts a program or script when opened (".exe",
// ".sh", ".desktop", ...), letter case ignored.
bool HasProgramExtension(std::string_view fileName);
// The first bytes of a program: an ELF or DOS/Windows image, a "#!" script or
// a desktop entry (whatever the file is called, the desktop starts its Exec=).
bool StartsLikeProgram(std::string_view firstBytes);

// What the desktop's type database makes of a file: a program it starts (a
// desktop entry in any of its forms, an executable, a library, a script)
// rather than a document it shows. The desktop decides by name and content
// alike, so both are asked. Answered by the shared MIME database in the
// program, by fakes in tests.
class TProgramTypes {
 public:
  virtual ~TProgramTypes() = default;
  // name: the file's name or path; head: its first bytes.
  virtual bool IsProgram(std::string_view name, std::string_view head) const = 0;
};

// How many first bytes of a file tell a program from a document.
inline constexpr std::size_t ProgramHeadSize = 4096;

// A file that starts like a program or is one by its type, from its name and
// first bytes (only the first ProgramHeadSize of them are looked at).
bool IsProgramContent(std::string_view name, std::string_view firstBytes, const TProgramTypes& types);

// A file that is not a regular one, has a program's extension or a name
// ending in a blank or a dot, starts like a program, or is one by its type.
// The execute bit says nothing: on some disks every file has it. A file that
// cannot be read counts as a program.
bool IsProgramFile(const std::string& path, const TProgramTypes& types);

struct TOpenLinkResult {
  bool Opened = false;
  std::string Error;  // English; empty when opened
};

// Opens the link with xdg-open: a web address (also one stored without the web
// flag), or an existing document that is no program (IsProgramFile). Anything
// else is refused with a reason, and nothing is started.
TOpenLinkResult OpenFluidLink(const TInfoLink& link, TProgramLauncher& launcher, const TProgramTypes& types);

}  // namespace quelvor
