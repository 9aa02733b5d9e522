#include "app/widgets/UMimeProgramTypes.h"

#include <QByteArray>
#include <QMimeDatabase>
#include <QString>

#include <algorithm>
#include <array>

namespace quelvor {

namespace {

constexpr std::array<const char*, 4> kProgramTypes = {"application/x-desktop", "application/x-executable",
                                                      "application/x-sharedlib", "application/x-shellscript"};

bool IsProgramType(const QMimeType& type) {
  return std::any_of(kProgramTypes.begin(), kProgramTypes.end(),
                     [&](const char* program) { return type.inherits(QString::fromLatin1(program)); });
}

}  // namespace

bool TMimeProgramTypes::IsProgram(std::string_view name, std::string_view head) const {
  const QMimeDatabase database;
  const QString fileName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  const QByteArray data(head.data(), static_cast<qsizetype>(head.size()));
  // Each alone too: the name may say "text" where the content says "desktop
  // entry" (a .txt file holding one), and the reverse (a *.kdelnk file).
  if (IsProgramType(database.mimeTypeForFileNameAndData(fileName, data)) ||
      IsProgramType(database.mimeTypeForData(data)))
    return true;
  const QList<QMimeType> byName = database.mimeTypesForFileName(fileName);
  return std::any_of(byName.begin(), byName.end(), IsProgramType);
}

}  // namespace quelvor
