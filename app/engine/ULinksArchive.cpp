#include "app/engine/ULinksArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/engine/ULinkSafety.h"
#include "core/vlkExistingFile.h"
#include "core/vlkFileDescriptor.h"
#include "core/vlkFileUtil.h"
#include "core/vlkIniStore.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInstallName = "FluidLinks.install";
constexpr std::string_view kArchiveName = "FluidLinks.zip";
constexpr std::string_view kZopName = "FluidLinks.zop";
constexpr std::size_t kMaxNameBytes = 255;
constexpr int kMaxRenames = 1000;

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

std::string Fold(std::string_view text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// "name (n).ext" for the n-th alternative of a name.
std::string NumberedName(const std::string& name, int n) {
  const auto dot = name.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot > 0;
  const std::string stem = hasExtension ? name.substr(0, dot) : name;
  const std::string extension = hasExtension ? name.substr(dot) : "";
  return stem + " (" + std::to_string(n) + ")" + extension;
}

std::string MiB(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// "*" + the extension of path is one of the (lower-case) patterns.
bool HasSharedExtension(const std::string& path, const std::vector<std::string>& patterns) {
  const std::string pattern = "*" + Fold(Utf8FromPath(PathFromUtf8(path).extension()));
  return std::find(patterns.begin(), patterns.end(), pattern) != patterns.end();
}

// Anything at all at the name: what is no document there (a pipe, a folder,
// another user's link) is named when the export leaves it out; a document
// that is gone is not.
bool SomethingAt(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::symlink_status(PathFromUtf8(path), ec).type() != fs::file_type::not_found;
}

// The importer's rule for an entry name (below).
std::optional<std::string> BareEntryName(std::string_view name, std::string& reason);

// ---- Export ----------------------------------------------------------------

// A folder of the per-user folder, made private when missing; a link or a
// file of that name is not written through.
std::string PrivateFolder(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) throw EvlkFileError(TranslateTextWith(N_("Cannot use \"%1\": it is not a folder"), path));
  } else if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot create \"%1\""), path), std::strerror(errno)));
  }
  return path + '/';
}

class ArchiveWriter {
 public:
  explicit ArchiveWriter(const std::string& path) : path_(path) {
    int error = 0;
    archive_.reset(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive_)
      throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot write \"%1\""), path), ZipErrorText(error)));
    usedNames_.insert(Fold(kInstallName));
  }

  // The archive name of the document, adding it on first use; empty with
  // leftOut set, naming the document and why, when it cannot be added.
  std::string AddDocument(const std::string& path, std::string& leftOut) {
    if (const auto known = added_.find(path); known != added_.end()) return known->second;
    std::string reason;
    const auto refuse = [&](const std::string& why) {
      leftOut = WithCause("\"" + path + "\"", why);
      return std::string();
    };
    // A name the importer refuses (a tab, a program) would export a link
    // that can never import.
    const std::string bare = BareName(path);
    if (BareEntryName(bare, reason) != bare) return refuse(reason);
    if (HasProgramExtension(bare)) return refuse(TranslateText(N_("a program")));
    std::optional<TExistingFile> file;
    try {
      file.emplace(path);
    } catch (const EvlkFileError& error) {
      leftOut = error.what();  // names the document
      return {};
    }
    const std::uint64_t size = file->Stamp().Size;
    if (size > MaxLinkedFileSize) return refuse(TranslateTextWith(N_("larger than %1"), MiB(MaxLinkedFileSize)));
    // What an import takes whole.
    const bool full =
        totalBytes_ + size > MaxArchiveImportSize || added_.size() + 2 > static_cast<std::size_t>(MaxArchiveEntries);
    if (full) return refuse(TranslateText(N_("the archive is full")));
    // Read now, once, from the file checked: the archive takes the bytes
    // from memory when it is written, so no name is opened again then.
    try {
      contents_.push_back(file->ReadAll(MaxLinkedFileSize));
    } catch (const EvlkFileError& error) {
      leftOut = error.what();  // names the document
      return {};
    }
    const std::string& bytes = contents_.back();
    zip_source_t* source = zip_source_buffer(archive_.get(), bytes.data(), bytes.size(), 0);
    if (!source) {
      contents_.pop_back();
      return refuse(zip_strerror(archive_.get()));
    }
    const std::string name = UniqueName(BareName(path));
    const zip_int64_t index = zip_file_add(archive_.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      contents_.pop_back();
      return refuse(zip_strerror(archive_.get()));
    }
    MarkPlainFile(static_cast<zip_uint64_t>(index));
    usedNames_.insert(Fold(name));
    added_.emplace(path, name);
    totalBytes_ += bytes.size();
    return name;
  }

  // Adds the install file and writes the archive; the text must live until then.
  void Finish(const std::string& installText) {
    zip_source_t* source = zip_source_buffer(archive_.get(), installText.data(), installText.size(), 0);
    const zip_int64_t index =
        source ? zip_file_add(archive_.get(), std::string(kInstallName).c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (source) zip_source_free(source);
      Fail();
    }
    MarkPlainFile(static_cast<zip_uint64_t>(index));
    if (zip_close(archive_.get()) != 0) Fail();
    archive_.release();
  }

 private:
  [[noreturn]] void Fail() {
    const std::string reason = zip_strerror(archive_.get());
    archive_.reset();
    std::error_code ec;
    fs::remove(PathFromUtf8(path_), ec);
    throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot write \"%1\""), path_), reason));
  }

  // A plain readable file, whatever mode the original had.
  void MarkPlainFile(zip_uint64_t index) {
    zip_file_set_external_attributes(archive_.get(), index, 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(S_IFREG | 0644) << 16);
  }

  static std::string BareName(const std::string& path) {
    std::string name = Utf8FromPath(PathFromUtf8(path).filename());
    // The importer reads '\' as a separator.
    std::replace(name.begin(), name.end(), '\\', '_');
    return name;
  }

  std::string UniqueName(const std::string& name) const {
    std::string candidate = name;
    for (int n = 2; usedNames_.count(Fold(candidate)) != 0; ++n) candidate = NumberedName(name, n);
    return candidate;
  }

  std::string path_;
  ZipHandle archive_;
  std::set<std::string> usedNames_;           // folded, so names differ beyond letter case
  std::map<std::string, std::string> added_;  // document path -> archive name
  std::deque<std::string> contents_;          // the documents' bytes until the archive is written (stay in place)
  std::uint64_t totalBytes_ = 0;
};

}  // namespace

std::string LinksExportFolder(const std::string& userFolder) {
  return PrivateFolder(AddTrailingBackslash(userFolder) + "Export");
}

void CopyLinksArchive(const std::string& archivePath, const std::string& target, TDocumentPlace& place) {
  CopyFileAtomically(archivePath, target, TFileAccess::Inherit, &place);
  CheckWrittenAt(target, place);
}

TLinksArchive BuildLinksArchive(const TLinkGroups& groups, bool includeFiles, std::string_view patternText, bool asZop,
                                const std::string& folder) {
  const std::vector<std::string> patterns = SplitSharePatterns(patternText);
  TLinksArchive result;
  result.Path = AddTrailingBackslash(folder) + std::string(kArchiveName);
  std::error_code ec;
  fs::remove(PathFromUtf8(result.Path), ec);

  ArchiveWriter writer(result.Path);
  TLinkGroups exported;
  for (const TLinkGroup& group : groups) {
    TLinkGroup kept{group.Key, {}};
    for (const TInfoLink& link : group.Links) {
      // A link marked as a web link to anything but a web address is a file
      // link by its target: no local path goes out as a web address.
      if (link.IsWWW && WebAddressToOpen(link.Link, true)) {
        kept.Links.push_back(link);
      } else if (includeFiles && HasSharedExtension(link.Link, patterns) && SomethingAt(link.Link)) {
        std::string leftOut;
        const std::string name = writer.AddDocument(link.Link, leftOut);
        if (name.empty()) {
          result.LeftOut.push_back(leftOut);
          continue;
        }
        kept.Links.push_back(TInfoLink{link.LinkName, std::string(ExePathMacro) + "\\Files\\" + name, false});
      }
    }
    if (!kept.Links.empty()) exported.push_back(std::move(kept));
  }
  const std::string installText = FluidLinksText(exported);
  writer.Finish(installText);

  if (asZop) {
    const std::string zop = AddTrailingBackslash(folder) + std::string(kZopName);
    fs::rename(PathFromUtf8(result.Path), PathFromUtf8(zop), ec);
    if (ec) {
      fs::remove(PathFromUtf8(result.Path), ec);
      throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot write \"%1\""), zop), ec.message()));
    }
    result.Path = zop;
  }
  return result;
}

// ---- Import ----------------------------------------------------------------

namespace {

bool HasControlCharacters(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The bare name of an entry, or the reason it is refused.
std::optional<std::string> BareEntryName(std::string_view name, std::string& reason) {
  if (name.empty() || !IsValidUtf8(name) || HasControlCharacters(name)) {
    reason = TranslateText(N_("the name is not usable"));
    return std::nullopt;
  }
  const bool driveLetter = name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
  if (name.front() == '/' || name.front() == '\\' || driveLetter) {
    reason = TranslateText(N_("an absolute path"));
    return std::nullopt;
  }
  std::string_view bare;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    bare = name.substr(start, end - start);
    if (bare == "..") {
      reason = TranslateText(N_("the path leaves its folder (\"..\")"));
      return std::nullopt;
    }
    start = end + 1;
  }
  if (bare.empty() || bare == "." || bare.size() > kMaxNameBytes) {
    reason = TranslateText(N_("the name is not usable"));
    return std::nullopt;
  }
  if (EndsInBlankOrDot(bare)) {
    reason = TranslateText(N_("the name ends in a blank or a dot"));
    return std::nullopt;
  }
  return std::string(bare);
}

class ZipEntryReader {
 public:
  ZipEntryReader(zip_t* archive, zip_uint64_t index) : file_(zip_fopen_index(archive, index, 0)) {}
  ~ZipEntryReader() {
    if (file_) zip_fclose(file_);
  }
  ZipEntryReader(const ZipEntryReader&) = delete;
  ZipEntryReader& operator=(const ZipEntryReader&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // Bytes read, 0 at the end, -1 on an error (a damaged entry fails its CRC here).
  zip_int64_t Read(char* buffer, std::size_t size) { return zip_fread(file_, buffer, size); }

 private:
  zip_file_t* file_;
};

// Reads at most limit bytes of an entry; nullopt (with reason) when it is
// longer or cannot be read.
std::optional<std::string> ReadEntry(zip_t* archive, zip_uint64_t index, std::uint64_t limit, std::string& reason) {
  ZipEntryReader reader(archive, index);
  if (!reader.IsOpen()) {
    reason = TranslateText(N_("cannot be read:")) + " " + zip_strerror(archive);
    return std::nullopt;
  }
  std::string bytes;
  std::array<char, 65536> buffer;
  for (;;) {
    const zip_int64_t got = reader.Read(buffer.data(), buffer.size());
    if (got < 0) {
      reason = TranslateText(N_("cannot be read (damaged)"));
      return std::nullopt;
    }
    if (got == 0) return bytes;
    if (bytes.size() + static_cast<std::uint64_t>(got) > limit) {
      reason = TranslateTextWith(N_("larger than %1"), MiB(limit));
      return std::nullopt;
    }
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

// The existing file is a regular file (not a link) with exactly these bytes.
bool HoldsSameBytes(const std::string& path, const std::string& otherPath) {
  // Without waiting: a FIFO planted under a document's name must not block.
  const TFileDescriptor a(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  const TFileDescriptor b(::open(otherPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat infoA {
  }, infoB{};
  if (a.Get() < 0 || b.Get() < 0 || ::fstat(a.Get(), &infoA) != 0 || ::fstat(b.Get(), &infoB) != 0) return false;
  if (!S_ISREG(infoA.st_mode) || !S_ISREG(infoB.st_mode) || infoA.st_size != infoB.st_size) return false;
  std::array<char, 65536> bufferA, bufferB;
  for (;;) {
    const ssize_t gotA = ::read(a.Get(), bufferA.data(), bufferA.size());
    if (gotA <= 0) return gotA == 0;
    std::size_t gotB = 0;
    while (gotB < static_cast<std::size_t>(gotA)) {
      const ssize_t got = ::read(b.Get(), bufferB.data() + gotB, static_cast<std::size_t>(gotA) - gotB);
      if (got <= 0) return false;
      gotB += static_cast<std::size_t>(got);
    }
    if (std::memcmp(bufferA.data(), bufferB.data(), static_cast<std::size_t>(gotA)) != 0) return false;
  }
}

class LinksImporter {
 public:
  LinksImporter(const std::string& archivePath, const std::string& userFolder, const TProgramTypes& types)
      : archivePath_(archivePath), types_(types) {
    // Opened once as any file read (no pipe, no device, no other user's
    // link); the archive reads from that descriptor alone.
    const TExistingFile file(archivePath);
    const int fd = ::fcntl(file.Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
      throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot read \"%1\""), archivePath), std::strerror(errno)));
    int error = 0;
    archive_.reset(zip_fdopen(fd, ZIP_RDONLY, &error));
    if (!archive_) {
      ::close(fd);
      throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot read \"%1\""), archivePath), ZipErrorText(error)));
    }
    filesFolder_ = PrivateFolder(AddTrailingBackslash(userFolder) + std::string(LinkedFilesFolderName));
  }

  void ExtractEntries() {
    const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      if (i == MaxArchiveEntries) {
        Refuse(TranslateTextWith(N_("%1 further entries"), std::to_string(count - i)),
               TranslateTextWith(N_("more than %1 entries"), std::to_string(MaxArchiveEntries)));
        break;
      }
      ExtractEntry(static_cast<zip_uint64_t>(i));
    }
  }

  void MergeLinks(TLinkGroups& groups) {
    if (!installText_) return;
    const TLinkGroups imported = ParseFluidLinks(IniStore::Parse(DecodeText(*installText_)));
    // A group is added with its first new link: empty groups bring nothing.
    TLinkGroupsIndex index(groups);
    for (const TLinkGroup& group : imported) {
      for (const TInfoLink& link : group.Links) {
        std::string reason;
        const std::optional<TInfoLink> local = LocalLink(link, reason);
        if (!local) {
          Refuse(TranslateTextWith(N_("link \"%1\""), link.LinkName) + " (" + link.Link + ")", reason);
          continue;
        }
        switch (index.AddLink(group.Key, *local)) {
          case TLinkAddResult::Added: ++result_.LinksAdded; break;
          case TLinkAddResult::SameTarget: break;
          case TLinkAddResult::GroupFull:
            Refuse(TranslateTextWith(N_("link \"%1\""), link.LinkName) + " (" + link.Link + ")",
                   TranslateTextWith(N_("\"%1\" holds the %2 links a fluid or fluid type keeps"), group.Key,
                                     std::to_string(MaxLinksPerGroup)));
            break;
        }
      }
    }
  }

  TLinksImport Result() { return std::move(result_); }

 private:
  void Refuse(const std::string& what, const std::string& reason) { result_.Refused.push_back(WithCause(what, reason)); }

  void ExtractEntry(zip_uint64_t index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
      Refuse(TranslateTextWith(N_("entry %1"), std::to_string(index + 1)), TranslateText(N_("cannot be read")));
      return;
    }
    const std::string name = ToUtf8(stat.name);
    if (name.ends_with('/') || name.ends_with('\\')) return;  // a folder: its files come as entries of their own

    std::string reason;
    const std::optional<std::string> bare = BareEntryName(name, reason);
    if (!bare) return Refuse("\"" + name + "\"", reason);
    if (!CheckEntryType(index, reason)) return Refuse("\"" + name + "\"", reason);
    if (!seenNames_.insert(Fold(*bare)).second)
      return Refuse("\"" + name + "\"", TranslateTextWith(N_("a second entry named \"%1\""), *bare));

    if (SameText(*bare, kInstallName)) {
      installText_ = ReadEntry(archive_.get(), index, MaxLinksInstallSize, reason);
      if (!installText_) Refuse("\"" + name + "\"", reason);
      result_.HasLinkList = installText_.has_value();
      return;
    }
    if (HasProgramExtension(*bare)) return Refuse("\"" + name + "\"", TranslateText(N_("a program")));
    const std::uint64_t size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    if (size > MaxLinkedFileSize) return Refuse("\"" + name + "\"", TranslateTextWith(N_("larger than %1"), MiB(MaxLinkedFileSize)));
    if (totalBytes_ + size > MaxArchiveImportSize)
      return Refuse("\"" + name + "\"", TranslateTextWith(N_("the documents together exceed %1"), MiB(MaxArchiveImportSize)));
    ExtractDocument(index, name, *bare);
  }

  // Links and devices are refused.
  bool CheckEntryType(zip_uint64_t index, std::string& reason) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive_.get(), index, 0, &system, &attributes) != 0) return true;
    if (system != ZIP_OPSYS_UNIX) return true;
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    if ((mode & S_IFMT) == S_IFLNK) {
      reason = TranslateText(N_("a symbolic link"));
      return false;
    }
    if ((mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG) {
      reason = TranslateText(N_("not a plain file"));
      return false;
    }
    // The execute bit is no type: documents from some disks all have it, and
    // nothing is extracted executable.
    return true;
  }

  void ExtractDocument(zip_uint64_t index, const std::string& name, const std::string& bare) {
    std::string temporary = filesFolder_ + ".import-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return Refuse("\"" + name + "\"", TranslateText(N_("cannot be written:")) + " " + std::strerror(errno));
    struct TemporaryRemover {
      const std::string& path;
      ~TemporaryRemover() { ::unlink(path.c_str()); }
    } remover{temporary};
    std::unique_ptr<FILE, int (*)(FILE*)> out(::fdopen(fd, "wb"), &std::fclose);
    if (!out) {
      ::close(fd);
      return Refuse("\"" + name + "\"", TranslateText(N_("cannot be written:")) + " " + std::strerror(errno));
    }

    std::optional<std::uint64_t> written = CopyEntry(index, out.get(), name, bare);
    if (written && std::fclose(out.release()) != 0) {
      Refuse("\"" + name + "\"", TranslateText(N_("cannot be written:")) + " " + std::strerror(errno));
      written.reset();
    }
    if (!written) return;
    totalBytes_ += *written;
    if (const std::optional<TPlaced> placed = Place(temporary, bare)) {
      documentNames_.emplace(Fold(bare), placed->Name);
      // A document the user has already (the same bytes) is no new one.
      if (!placed->Added) return;
      if (placed->Name != bare) result_.Renamed.push_back(bare + " -> " + placed->Name);
      result_.Files.push_back(placed->Name);
    } else {
      Refuse("\"" + name + "\"", TranslateTextWith(N_("cannot be placed in \"%1\""), filesFolder_));
    }
  }

  // Streams the entry into out within the size limits; checks that it is no
  // program by its first bytes and by what its name and content are.
  std::optional<std::uint64_t> CopyEntry(zip_uint64_t index, FILE* out, const std::string& name,
                                         const std::string& bare) {
    ZipEntryReader reader(archive_.get(), index);
    if (!reader.IsOpen()) {
      Refuse("\"" + name + "\"", TranslateText(N_("cannot be read:")) + " " + zip_strerror(archive_.get()));
      return std::nullopt;
    }
    std::uint64_t written = 0;
    std::array<char, 65536> buffer;
    for (bool first = true;; first = false) {
      const zip_int64_t got = reader.Read(buffer.data(), buffer.size());
      if (got < 0) {
        Refuse("\"" + name + "\"", TranslateText(N_("cannot be read (damaged)")));
        return std::nullopt;
      }
      const std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
      // Judged at the first read, an empty entry by its name alone: the name
      // makes it a program as much as its bytes do.
      if (first && IsProgramContent(bare, bytes, types_)) {
        Refuse("\"" + name + "\"", TranslateText(N_("a program")));
        return std::nullopt;
      }
      if (got == 0) return written;
      // Sizes in the archive's directory may lie: count what comes out.
      written += static_cast<std::uint64_t>(got);
      if (written > MaxLinkedFileSize || totalBytes_ + written > MaxArchiveImportSize) {
        Refuse("\"" + name + "\"", written > MaxLinkedFileSize
                                       ? TranslateTextWith(N_("larger than %1"), MiB(MaxLinkedFileSize))
                                       : TranslateTextWith(N_("the documents together exceed %1"), MiB(MaxArchiveImportSize)));
        return std::nullopt;
      }
      if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), out) != static_cast<std::size_t>(got)) {
        Refuse("\"" + name + "\"", TranslateText(N_("cannot be written:")) + " " + std::strerror(errno));
        return std::nullopt;
      }
    }
  }

  struct TPlaced {
    std::string Name;  // in "Files"
    bool Added;        // false: a file of that name held the same bytes already
  };

  // Links the finished temporary file in under bare, or under the first
  // numbered name that is free or already holds the same bytes. A file is
  // never replaced.
  std::optional<TPlaced> Place(const std::string& temporary, const std::string& bare) {
    for (int n = 1; n <= kMaxRenames; ++n) {
      const std::string candidate = n == 1 ? bare : NumberedName(bare, n);
      const std::string path = filesFolder_ + candidate;
      if (::link(temporary.c_str(), path.c_str()) == 0) return TPlaced{candidate, true};
      if (errno != EEXIST) return std::nullopt;
      if (HoldsSameBytes(path, temporary)) return TPlaced{candidate, false};
    }
    return std::nullopt;
  }

  // The link as it points here, or nullopt with the reason.
  std::optional<TInfoLink> LocalLink(const TInfoLink& link, std::string& reason) const {
    if (link.IsWWW) {
      if (WebAddressToOpen(link.Link, true)) return link;
      reason = TranslateText(N_("not a web address"));
      return std::nullopt;
    }
    const std::optional<std::string> name = ArchiveDocumentName(link.Link);
    if (!name) {
      reason = TranslateText(N_("a local file that the archive does not bring"));
      return std::nullopt;
    }
    const auto document = documentNames_.find(Fold(*name));
    if (document == documentNames_.end()) {
      reason = TranslateText(N_("its document was not imported"));
      return std::nullopt;
    }
    return TInfoLink{link.LinkName, filesFolder_ + document->second, false};
  }

  // "<name>" of "$ExePath$\Files\<name>" ('\' or '/' as separators).
  static std::optional<std::string> ArchiveDocumentName(std::string_view target) {
    const std::string prefix = std::string(ExePathMacro) + "?" + std::string(LinkedFilesFolderName) + "?";
    if (target.size() <= prefix.size()) return std::nullopt;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      const char c = target[i];
      const bool matches = prefix[i] == '?' ? (c == '\\' || c == '/') : SameText({&c, 1}, {&prefix[i], 1});
      if (!matches) return std::nullopt;
    }
    const std::string_view name = target.substr(prefix.size());
    if (name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..") return std::nullopt;
    return std::string(name);
  }

  std::string archivePath_;
  const TProgramTypes& types_;
  ZipHandle archive_;
  std::string filesFolder_;
  std::set<std::string> seenNames_;                   // folded bare names of the entries met
  std::map<std::string, std::string> documentNames_;  // folded bare name -> name in "Files"
  std::optional<std::string> installText_;
  std::uint64_t totalBytes_ = 0;
  TLinksImport result_;
};

}  // namespace

std::string LinksImportSummary(const TLinksImport& imported) {
  std::vector<std::string> lines = {
      TranslateTextWith(N_("Documents added: %1"), std::to_string(imported.Files.size())),
      TranslateTextWith(N_("Links added: %1"), std::to_string(imported.LinksAdded)),
      TranslateTextWith(N_("Refused: %1"), std::to_string(imported.Refused.size())),
  };
  if (!imported.HasLinkList)
    lines.push_back(TranslateTextWith(N_("The archive has no link list (\"%1\")."), kInstallName));
  if (imported.Files.empty() && imported.LinksAdded == 0 && imported.Refused.empty())
    lines.push_back(TranslateText(N_("Nothing new was imported.")));
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::vector<std::string> LinksImportDetails(const TLinksImport& imported) {
  std::vector<std::string> details = imported.Refused;
  for (const std::string& renamed : imported.Renamed)
    details.push_back(TranslateTextWith(N_("renamed: %1"), renamed));
  return details;
}

TLinksImport ImportLinksArchive(const std::string& archivePath, const std::string& userFolder, TLinkGroups& groups,
                                const TProgramTypes& types) {
  LinksImporter importer(archivePath, userFolder, types);
  importer.ExtractEntries();
  importer.MergeLinks(groups);
  return importer.Result();
}

}  // namespace quelvor
