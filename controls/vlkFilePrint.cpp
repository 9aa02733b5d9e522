#include "controls/vlkFilePrint.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "controls/vlkPrintTemporary.h"
#include "controls/vlkQtText.h"
#include "controls/vlkSaveFileDialog.h"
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
  place_ = TDocumentPlace();
  // A printer, no name or a folder: the toolkit's checks open no file then.
  if (file.isEmpty() || QFileInfo(file).isDir()) {
    if (!QMetaObject::invokeMethod(this, "_q_checkFields")) accept();
    return;
  }
  // The place of the name, taken now: the print goes into this folder; what
  // no write there carries out is named before anything is printed.
  const std::optional<QString> chosen = ChoosePlaceOrRefuse(place_, file, ShowRefusal, *this);
  if (!chosen) return;
  const QString question = *chosen;
  if (!question.isEmpty()) {
    const bool replace = AskReplace ? AskReplace(question)
                                    : QMessageBox::warning(this, windowTitle(), question,
                                                           QMessageBox::Yes | QMessageBox::No,
                                                           QMessageBox::No) == QMessageBox::Yes;
    if (!replace) {
      place_ = TDocumentPlace();
      return;
    }
  }
  accept();
}

bool ChoosePrinterWithDialog(QPrinter& printer, QWidget* parent, TDocumentPlace& place) {
  TvlkPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  place = dialog.TakePlace();
  return true;
}

namespace {

int OpenTemporaryFolder(int access) {
  return ::open(QFile::encodeName(QDir::tempPath()).constData(), access | O_DIRECTORY | O_CLOEXEC);
}

// Files that killed prints left in the temporary folder (earlier versions
// made them there) and in the user's own print folder.
void RemoveLeftovers() {
  if (const TFileDescriptor temporaries(OpenTemporaryFolder(O_RDONLY)); temporaries.Get() >= 0)
    RemoveLeftoverPrints(temporaries.Get());
  std::string path;
  if (const TFileDescriptor prints(OpenPrivatePrintFolder(false, path)); prints.Get() >= 0)
    RemoveLeftoverPrints(prints.Get());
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

TvlkFilePrint::TvlkFilePrint(QPrinter& printer, TDocumentPlace& place)
    : printer_(printer), fileName_(printer.outputFileName()), place_(place) {
  RemoveLeftovers();
  if (fileName_.isEmpty()) return;
  const std::string name = ToUtf8(fileName_);
  if (!place_.AimedAt(name)) place_.Choose(name);
  file_ = std::make_unique<TFileInPlace>(name, &place_);
  const QString path = DescriptorPath(file_->Descriptor());
  if (!ReachesFile(path, file_->Descriptor())) {
    file_.reset();
    throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot print to \"%1\""), name),
                                  TranslateTextWith(N_("the system folder \"%1\" cannot be used"), "/proc/self/fd")));
  }
  printer_.setOutputFileName(path);
}

TvlkFilePrint::~TvlkFilePrint() {
  if (!file_) return;
  if (printer_.printerState() != QPrinter::Active) printer_.setOutputFileName(fileName_);
}

int TvlkFilePrint::WriteError() const {
  if (!file_) return 0;
  const int fd = file_->Descriptor();
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  // More than the printer's buffer: where its write failed for want of
  // room, this one fails too.
  static const std::array<char, 65536> zeros{};
  off_t at = info.st_size;
  for (int block = 0; block < 4; ++block) {
    const ssize_t written = ::pwrite(fd, zeros.data(), zeros.size(), at);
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
  const int error = WriteError();
  if (error != 0) ThrowFailed(ErrnoText(error));
}

bool TvlkFilePrint::Finish(bool printed) {
  if (!file_) return printed;
  const int fd = file_->Descriptor();
  struct stat info {};
  if (::fstat(fd, &info) != 0) ThrowFailed(ErrnoText(errno));
  const bool wroteNothing = info.st_size == 0;
  const bool printerFailed =
      printer_.printerState() == QPrinter::Error || printer_.printerState() == QPrinter::Aborted;
  if (printed && !printerFailed && IsWholePdf(fd, info.st_size)) {
    const std::string name = ToUtf8(fileName_);
    file_->Place();
    file_.reset();
    printer_.setOutputFileName(fileName_);
    CheckWrittenAt(name, place_);
    return true;
  }
  ThrowWriteError();
  // A print that said why it failed, or that painted nothing.
  if (!printed || (wroteNothing && !printerFailed)) return printed;
  ThrowFailed(TranslateText(N_("the printer did not write a whole PDF file")));
}

bool PrintThroughWriter(QPrinter& printer, TDocumentPlace& place, const std::function<bool()>& print) {
  TvlkFilePrint filePrint(printer, place);
  bool printed = false;
  try {
    printed = print();
  } catch (const std::exception&) {
    filePrint.ThrowWriteError();
    throw;
  }
  return filePrint.Finish(printed);
}

bool PrintThroughWriter(QPrinter& printer, const std::function<bool()>& print) {
  TDocumentPlace place;
  return PrintThroughWriter(printer, place, print);
}

}  // namespace quelvor
