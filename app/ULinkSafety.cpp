/*
 * Decides whether a link may be handed to the desktop opener and runs it if so. OpenFluidLink
 * passes web addresses straight on; any other target must exist and pass none of the program tests
 * in IsProgramFile, which checks file type, execute bits, extension and the first bytes. Refusals
 * come back as translated messages with the link text filled in, not as exceptions.
 */
#include "app/ULinkSafety.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "app/UDesktopLauncher.h"
#include "app/UFluidLinks.h"
#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

constexpr std::array<std::string_view, 4> kWebSchemes = {"http://", "https://", "ftp://", "mailto:"};

constexpr std::array<std::string_view, 36> kProgramExtensions = {
    ".exe", ".com", ".bat", ".cmd", ".scr",      ".pif",     ".msi", ".msp", ".lnk", ".vbs", ".vbe",     ".js",
    ".jse", ".wsf", ".wsh", ".hta", ".cpl",      ".ps1",     ".reg", ".dll", ".jar", ".sh",  ".bash",    ".csh",
    ".zsh", ".ksh", ".run", ".bin", ".appimage", ".desktop", ".py",  ".pl",  ".rb",  ".so",  ".command", ".elf"};

// Only the last path component is examined, so a dot in a folder name is ignored: "a.b/c" gives an
// empty extension and "x/run.SH" gives ".SH".
std::string_view ExtensionOf(std::string_view name) {
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

}  // namespace

bool IsWebAddress(std::string_view text) {
  return std::any_of(kWebSchemes.begin(), kWebSchemes.end(), [&](std::string_view scheme) {
    return text.size() > scheme.size() && SameText(text.substr(0, scheme.size()), scheme);
  });
}

bool HasProgramExtension(std::string_view fileName) {
  const std::string_view extension = ExtensionOf(fileName);
  return std::any_of(kProgramExtensions.begin(), kProgramExtensions.end(),
                     [&](std::string_view known) { return SameText(extension, known); });
}

bool StartsLikeProgram(std::string_view firstBytes) {
  return firstBytes.starts_with("\177ELF") || firstBytes.starts_with("MZ") || firstBytes.starts_with("#!");
}

bool IsProgramFile(const std::string& path) {
  struct stat info {};
  // Anything stat cannot read, or that is not a regular file, counts as a program, so the caller
  // refuses it.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
  // 0111 covers the owner, group and other execute bits; any one set is enough.
  if ((info.st_mode & 0111) != 0 || HasProgramExtension(path)) return true;
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::array<char, 4> head{};
  in.read(head.data(), head.size());
  // A file shorter than four bytes is judged on the bytes gcount reports; only a hard read error
  // counts as a program.
  if (in.bad()) return true;
  return StartsLikeProgram(std::string_view(head.data(), static_cast<std::size_t>(in.gcount())));
}

TOpenLinkResult OpenFluidLink(const TInfoLink& link, TProgramLauncher& launcher) {
  // The refusal is shown in a message box, so it is in the user's language.
  const auto refused = [&link](const char* text) -> TOpenLinkResult { return {false, TranslateTextWith(text, link.Link)}; };
  std::string target = link.Link;
  if (!IsWebAddress(target)) {
    if (link.IsWWW) return refused(N_("\"%1\" is not a web address."));
    struct stat info {};
    // An empty target or one stat cannot find is refused before the program tests.
    if (target.empty() || ::stat(target.c_str(), &info) != 0) return refused(N_("\"%1\" does not exist."));
    if (IsProgramFile(target)) return refused(N_("\"%1\" is a program; links do not start programs."));
    // A path starting with '-' must not read as an option of the opener.
    if (target.front() != '/') target = "./" + target;
  }
  // Web addresses reach here without any file checks, even when IsWWW is false; only a nonzero
  // launcher result counts as failure.
  if (launcher.Run({"xdg-open", target}) != 0) return refused(N_("The desktop could not open \"%1\"."));
  return {true, {}};
}

}  // namespace quelvor
