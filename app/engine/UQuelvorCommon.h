#pragma once
// The main program's data files: their names, their per-user paths and the
// first-start copies of the shipped files into the per-user folder.

#include <string>
#include <string_view>
#include <vector>

namespace quelvor {

inline constexpr std::string_view SettingsFileName = "Quelvor.ini";
inline constexpr std::string_view PipesFileName = "Pipes.dat";
inline constexpr std::string_view FluidLinksFileName = "FluidLinks.flk";
inline constexpr std::string_view FittingsFileName = "Fittings.dat";
inline constexpr std::string_view LinksInstallFileName = "FluidLinks.install";

// Where the program reads and writes its data files. The first four are full
// paths in the per-user folder; the install file stays a bare name, joined
// to the folders it is looked for in.
struct TDataFiles {
  std::string Settings;
  std::string Pipes;
  std::string FluidLinks;
  std::string Fittings;
  std::string LinksInstall = std::string(LinksInstallFileName);
};

// The data-file paths in userFolder (with or without its trailing '/').
TDataFiles PerUserDataFiles(const std::string& userFolder);

// Copies source to target only when target does not exist: the copy is made
// beside target under a temporary name and then linked into place, so a
// user's file is never overwritten, not even by a second copy racing this
// one, and a failed copy leaves no partial file. True when it copied.
bool CopyFileIfMissing(const std::string& source, const std::string& target);

// Removes the temporary files that saves of the four per-user files, killed
// half-way, left beside them and no running save holds; returns how many.
int RemoveAbandonedSaves(const TDataFiles& files);

// The shipped files ("Pipes.dat", "FluidLinks.flk", "Fittings.dat", in this
// order) copied from programFolder to their per-user paths where those are
// missing. A file the program folder lacks is skipped. Returns the names of
// the files copied.
std::vector<std::string> CopyMissingDataFiles(const std::string& programFolder, const TDataFiles& files);

}  // namespace quelvor
