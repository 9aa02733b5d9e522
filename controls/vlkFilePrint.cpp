#include "controls/vlkFilePrint.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string_view>
#include <vector>

#include "controls/vlkQtText.h"
#include "core/vlkFileDescriptor.h"
#include "core/vlkFileUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

TvlkPrintDialog::TvlkPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {
  auto* buttons = findChild<QDialogButtonBox*>();
  fileName_ = findChild<QLineEdit*>(QStringLiteral("filename"));
  if (buttons == nullptr || fileName_ == nullptr) return;  // the toolkit's own check stays
  disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
  connect(buttons, &QDialogButtonBox::accepted, this, &TvlkPrintDialog::CheckAndAccept);
}

void TvlkPrintDialog::CheckAndAccept() {
  const QString file = fileName_->isEnabled() ? fileName_->text() : QString();
  const QFileInfo chosen(file);
  // A printer, no name or a folder: the toolkit's checks open no file then.
  if (file.isEmpty() || chosen.isDir()) {
    if (!QMetaObject::invokeMethod(this, "_q_checkFields")) accept();
    return;
  }
  // A folder of the path that another user's link replaced: named before
  // anything is printed, where the toolkit would name only the chosen path.
  if (const QString refusal = ToQString(OtherUsersLinkRefusal(ToUtf8(file))); !refusal.isEmpty()) {
    if (ShowRefusal)
      ShowRefusal(refusal);
    else
      QMessageBox::warning(this, windowTitle(), refusal);
    return;
  }
  if (chosen.exists() || chosen.isSymLink()) {
    const QString question = ToQString(ReplaceFileQuestion(ToUtf8(file)));
    const bool replace = AskReplace ? AskReplace(question)
                                    : QMessageBox::warning(this, windowTitle(), question,
                                                           QMessageBox::Yes | QMessageBox::No,
                                                           QMessageBox::No) == QMessageBox::Yes;
    if (!replace) return;
  }
  accept();
}

bool ChoosePrinterWithDialog(QPrinter& printer, QWidget* parent) {
  TvlkPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

namespace {

constexpr std::string_view kPrintPrefix = "quelvor-print-";
constexpr std::size_t kPrintSuffixLength = 6;  // as QTemporaryDir's XXXXXX

bool IsPrintName(std::string_view name) {
  if (!name.starts_with(kPrintPrefix) || name.size() != kPrintPrefix.size() + kPrintSuffixLength) return false;
  return std::all_of(name.begin() + kPrintPrefix.size(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string RandomPrintName() {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string name(kPrintPrefix);
  for (std::size_t i = 0; i < kPrintSuffixLength; ++i) name += kLetters[random() % kLetters.size()];
  return name;
}

// A print of another running program (an earlier version's print folder
// while it prints, or a print file in the instant before it loses its name)
// changed it within this time; a killed print's leftover is older.
constexpr std::time_t kLeftoverAge = 60;

bool IsOld(const struct stat& info) { return info.st_mtime + kLeftoverAge < std::time(nullptr); }

// Empties and removes the user's own leftover print folder name in folder
// when nothing in it changed lately; what is inside is removed but never
// followed (a folder in it stays, and so does the folder then).
bool RemoveLeftoverFolder(int folder, const char* name) {
  const int fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* const entries = ::fdopendir(fd);
  if (entries == nullptr) {
    ::close(fd);
    return false;
  }
  struct stat held {};
  bool old = ::fstat(fd, &held) == 0 && held.st_uid == ::geteuid() && IsOld(held);
  std::vector<std::string> names;
  while (const dirent* entry = old ? ::readdir(entries) : nullptr) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    struct stat info {};
    old = ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && IsOld(info);
    names.emplace_back(entry->d_name);
  }
  if (old)
    for (const std::string& entry : names) ::unlinkat(fd, entry.c_str(), 0);
  ::closedir(entries);
  struct stat named {};
  return old && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
         named.st_ino == held.st_ino && ::unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

// A print killed before its temporary file lost its name, or (earlier
// versions) while it wrote into a print folder, left it behind for good.
int RemoveLeftoverPrints(int folder) {
  const int listed = ::dup(folder);
  if (listed < 0) return 0;
  DIR* const entries = ::fdopendir(listed);
  if (entries == nullptr) {
    ::close(listed);
    return 0;
  }
  ::rewinddir(entries);
  int removed = 0;
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsPrintName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || info.st_uid != ::geteuid()) continue;
    if (S_ISREG(info.st_mode) && IsOld(info) && ::unlinkat(folder, entry->d_name, 0) == 0) ++removed;
    if (S_ISDIR(info.st_mode) && RemoveLeftoverFolder(folder, entry->d_name)) ++removed;
  }
  ::closedir(entries);
  return removed;
}

// A new file in folder for this user alone, never through a link, that has
// lost its name again: nobody can open it by a name, rename it or put a link
// in its place, and nothing is left when the process ends. -1 and errno on
// failure.
int CreateUnnamedFile(int folder, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = RandomPrintName();
    const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    struct stat held {}, named {};
    // Renamed by someone meanwhile (a folder others may write without the
    // sticky bit): his file at the name is not removed; ours has lost it.
    if (::fstat(fd, &held) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
      ::unlinkat(folder, name.c_str(), 0);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

// The printer opens the file by a name of its own: the process's descriptor,
// which leads to the file held and to nothing else.
QString DescriptorPath(int fd) { return QStringLiteral("/proc/self/fd/%1").arg(fd); }

bool ReachesFile(const QString& path, int fd) {
  struct stat named {}, held {};
  return ::stat(QFile::encodeName(path).constData(), &named) == 0 && ::fstat(fd, &held) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

std::string ReadAt(int fd, off_t offset, std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    const ssize_t read = ::pread(fd, bytes.data() + got, count - got, offset + static_cast<off_t>(got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    got += static_cast<std::size_t>(read);
  }
  bytes.resize(got);
  return bytes;
}

// A whole PDF file ends with "startxref", the offset of its cross-reference
// table and "%%EOF"; a file cut short, or missing a piece, fails here.
bool IsWholePdf(int fd, off_t size) {
  if (size <= 0 || ReadAt(fd, 0, 5) != "%PDF-") return false;
  constexpr off_t kTail = 1024;
  const off_t tailStart = std::max<off_t>(0, size - kTail);
  std::string tail = ReadAt(fd, tailStart, static_cast<std::size_t>(size - tailStart));
  while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back()))) tail.pop_back();
  if (!tail.ends_with("%%EOF")) return false;
  const std::size_t start = tail.rfind("startxref");
  if (start == std::string::npos) return false;
  long long offset = -1;
  if (std::sscanf(tail.c_str() + start, "startxref %lld", &offset) != 1 || offset < 0 || offset >= size) return false;
  return ReadAt(fd, static_cast<off_t>(offset), 4) == "xref";
}

}  // namespace

TvlkFilePrint::TvlkFilePrint(QPrinter& printer) : printer_(printer), fileName_(printer.outputFileName()) {
  const QString folder = QDir::tempPath();
  const TFileDescriptor temporaries(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (temporaries.Get() >= 0) RemoveLeftoverPrints(temporaries.Get());
  if (fileName_.isEmpty()) return;
  const auto cannotCreate = [this](const std::string& cause) {
    throw EvlkFileError(
        WithCause(TranslateTextWith(N_("Cannot create a temporary file for \"%1\""), ToUtf8(fileName_)), cause));
  };
  if (temporaries.Get() < 0)
    cannotCreate(TranslateTextWith(N_("%1 in the temporary folder \"%2\""), ErrnoText(errno), ToUtf8(folder)));
  temporaryName_ = ToUtf8(folder) + "/";
  std::string name;
  file_ = CreateUnnamedFile(temporaries.Get(), name);
  temporaryName_ += name;
  if (file_ < 0)
    cannotCreate(TranslateTextWith(N_("%1 in the temporary folder \"%2\""), ErrnoText(errno), ToUtf8(folder)));
  const QString path = DescriptorPath(file_);
  if (!ReachesFile(path, file_)) {
    ::close(file_);
    file_ = -1;
    cannotCreate(TranslateTextWith(N_("the system folder \"%1\" cannot be used"), "/proc/self/fd"));
  }
  printer_.setOutputFileName(path);
}

TvlkFilePrint::~TvlkFilePrint() {
  if (file_ < 0) return;
  if (printer_.printerState() != QPrinter::Active) printer_.setOutputFileName(fileName_);
  ::close(file_);
}

int TvlkFilePrint::WriteError() const {
  if (file_ < 0) return 0;
  struct stat info {};
  if (::fstat(file_, &info) != 0) return errno;
  // More than the printer's buffer: where its write failed for want of
  // room, this one fails too.
  static const std::array<char, 65536> zeros{};
  off_t at = info.st_size;
  for (int block = 0; block < 4; ++block) {
    const ssize_t written = ::pwrite(file_, zeros.data(), zeros.size(), at);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    at += written;
  }
  return 0;
}

void TvlkFilePrint::ThrowFailed(const std::string& cause) const {
  throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot print to \"%1\""), ToUtf8(fileName_)), cause));
}

void TvlkFilePrint::ThrowWriteError() const {
  if (const int error = WriteError(); error != 0)
    ThrowFailed(TranslateTextWith(N_("%1 in the temporary folder \"%2\""), ErrnoText(error),
                                  ToUtf8(QFileInfo(QString::fromStdString(temporaryName_)).path())));
}

bool TvlkFilePrint::Finish(bool printed) {
  if (file_ < 0) return printed;
  struct stat info {};
  if (::fstat(file_, &info) != 0) ThrowFailed(ErrnoText(errno));
  const bool wroteNothing = info.st_size == 0;
  const bool printerFailed =
      printer_.printerState() == QPrinter::Error || printer_.printerState() == QPrinter::Aborted;
  if (printed && !printerFailed && IsWholePdf(file_, info.st_size)) {
    // Read back through the descriptor's own name, which no one else reaches.
    CopyFileAtomically(ToUtf8(DescriptorPath(file_)), ToUtf8(fileName_));
    return true;
  }
  ThrowWriteError();
  // A print that said why it failed, or that painted nothing.
  if (!printed || (wroteNothing && !printerFailed)) return printed;
  ThrowFailed(TranslateText(N_("the printer did not write a whole PDF file")));
}

bool PrintThroughWriter(QPrinter& printer, const std::function<bool()>& print) {
  TvlkFilePrint filePrint(printer);
  bool printed = false;
  try {
    printed = print();
  } catch (const std::exception&) {
    filePrint.ThrowWriteError();
    throw;
  }
  return filePrint.Finish(printed);
}

}  // namespace quelvor
