/*
 * Decides what a link may open, and opens it. A target becomes a web address through
 * WebAddressToOpen. Any other target must be an existing file that IsProgramFile clears: first by
 * its name, then by its first bytes and by the TProgramTypes database. Only then does
 * OpenFluidLink pass it to xdg-open through the launcher.
 */
#include "app/engine/ULinkSafety.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "app/engine/UDesktopLauncher.h"
#include "app/engine/UFluidLinks.h"
#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

constexpr std::array<std::string_view, 3> kWebSchemes = {"http://", "https://", "ftp://"};
constexpr std::string_view kMailScheme = "mailto:";
constexpr std::string_view kBareWebPrefix = "www.";

// These are compared case-insensitively with ExtensionOf, which includes the dot.
constexpr std::array<std::string_view, 36> kProgramExtensions = {
    ".exe", ".com", ".bat", ".cmd", ".scr",      ".pif",     ".msi", ".msp", ".lnk", ".vbs", ".vbe",     ".js",
    ".jse", ".wsf", ".wsh", ".hta", ".cpl",      ".ps1",     ".reg", ".dll", ".jar", ".sh",  ".bash",    ".csh",
    ".zsh", ".ksh", ".run", ".bin", ".appimage", ".desktop", ".py",  ".pl",  ".rb",  ".so",  ".command", ".elf"};

// Only the part after the last '/' or '\' counts, so a dot in a folder name is ignored. "x.tar.gz"
// gives ".gz", "file." gives "." and "dir.d/run" gives nothing.
std::string_view ExtensionOf(std::string_view name) {
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

// Newlines are not trimmed, which is why IsDesktopEntry splits lines on '\n' first.
std::string Trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() > prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// A mail program asked for "attach=/etc/passwd" sends that file along.
bool HasAttachmentParameter(std::string_view mailAddress) {
  // Each '&'-separated parameter name is percent-decoded and trimmed before the comparison, so an
  // encoded or padded "attach" is still caught.
  const auto query = mailAddress.find('?');
  if (query == std::string_view::npos) return false;
  std::string_view rest = mailAddress.substr(query + 1);
  while (!rest.empty()) {
    const auto end = rest.find('&');
    const std::string_view parameter = rest.substr(0, end);
    const std::string name = Trimmed(PercentDecoded(parameter.substr(0, parameter.find('='))));
    if (SameText(name, "attach") || SameText(name, "attachment")) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

bool HasBlankOrControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

// Every line of the head is tested, not only the first one.
bool IsDesktopEntry(std::string_view head) {
  while (!head.empty()) {
    const auto end = head.find('\n');
    if (Trimmed(head.substr(0, end)) == "[Desktop Entry]") return true;
    if (end == std::string_view::npos) break;
    head.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

std::optional<std::string> WebAddressToOpen(std::string_view text, bool markedAsWeb) {
  if (std::any_of(kWebSchemes.begin(), kWebSchemes.end(), [&](std::string_view scheme) { return StartsWithText(text, scheme); }))
    return std::string(text);
  if (StartsWithText(text, kMailScheme)) {
    if (HasAttachmentParameter(text)) return std::nullopt;
    return std::string(text);
  }
  if (markedAsWeb && StartsWithText(text, kBareWebPrefix) && !HasBlankOrControl(text)) return "http://" + std::string(text);
  return std::nullopt;
}

bool IsWebAddress(std::string_view text) { return WebAddressToOpen(text).has_value(); }

bool IsLocalFileMarkedAsWeb(const TInfoLink& link) {
  struct stat info {};
  // stat succeeds only for a name that exists, so a marked link to a missing file is not counted
  // here.
  return link.IsWWW && !WebAddressToOpen(link.Link, true) && !link.Link.empty() &&
         ::stat(link.Link.c_str(), &info) == 0;
}

bool LinkWithoutTarget(const TInfoLink& link) {
  // An empty target passes all_of, so it counts as a link without a target.
  return std::all_of(link.Link.begin(), link.Link.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

bool EndsInBlankOrDot(std::string_view fileName) {
  return !fileName.empty() && (fileName.back() == '.' || std::isspace(static_cast<unsigned char>(fileName.back())));
}

bool HasProgramExtension(std::string_view fileName) {
  const std::string_view extension = ExtensionOf(fileName);
  return std::any_of(kProgramExtensions.begin(), kProgramExtensions.end(),
                     [&](std::string_view known) { return SameText(extension, known); });
}

bool StartsLikeProgram(std::string_view firstBytes) {
  // The magic prefixes are tested on all of firstBytes. The desktop-entry search looks only at the
  // first ProgramHeadSize bytes.
  return firstBytes.starts_with("\177ELF") || firstBytes.starts_with("MZ") || firstBytes.starts_with("#!") ||
         IsDesktopEntry(firstBytes.substr(0, ProgramHeadSize));
}

bool IsProgramContent(std::string_view name, std::string_view firstBytes, const TProgramTypes& types) {
  const std::string_view head = firstBytes.substr(0, ProgramHeadSize);
  return StartsLikeProgram(head) || types.IsProgram(name, head);
}

bool IsProgramFile(const std::string& path, const TProgramTypes& types) {
  // The name tests come first, so such a file is never opened.
  if (HasProgramExtension(path) || EndsInBlankOrDot(path)) return true;
  // Opened without waiting, so a FIFO in place of a document cannot block.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A file that cannot be opened counts as a program.
  if (fd < 0) return true;
  struct stat info {};
  std::array<char, ProgramHeadSize> head{};
  ssize_t got = -1;
  // Only a regular file is read. Anything else leaves got at -1 and counts as a program. A single
  // read may return fewer bytes than the buffer holds, and an empty file is judged by its name
  // through types.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = ::read(fd, head.data(), head.size());
  ::close(fd);
  if (got < 0) return true;
  return IsProgramContent(path, std::string_view(head.data(), static_cast<std::size_t>(got)), types);
}

TOpenLinkResult OpenFluidLink(const TInfoLink& link, TProgramLauncher& launcher, const TProgramTypes& types) {
  // The refusal is shown in a message box, so it is in the user's language.
  const auto refused = [&link](const char* text) -> TOpenLinkResult { return {false, TranslateTextWith(text, link.Link)}; };
  std::string target = link.Link;
  if (const std::optional<std::string> web = WebAddressToOpen(target, link.IsWWW)) {
    target = *web;
  } else {
    // A link marked as web whose target is no web address is refused without checking the disk.
    if (link.IsWWW) return refused(N_("\"%1\" is not a web address."));
    struct stat info {};
    if (target.empty() || ::stat(target.c_str(), &info) != 0) return refused(N_("\"%1\" does not exist."));
    if (IsProgramFile(target, types)) return refused(N_("\"%1\" is a program; links do not start programs."));
    // A path starting with '-' must not read as an option of the opener.
    if (target.front() != '/') target = "./" + target;
  }
  // A nonzero result from the launcher counts as a failure to open.
  if (launcher.Run({"xdg-open", target}) != 0) return refused(N_("The desktop could not open \"%1\"."));
  return {true, {}};
}

}  // namespace quelvor
