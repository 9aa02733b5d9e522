/*
 * Bridges the core's UTF-8 std::string texts and its translation lookups to Qt's QString.
 */
#include "controls/vlkQtText.h"


namespace quelvor {

QString Tr(const char* englishLiteral) { return ToQString(TranslateText(englishLiteral)); }

QString TrIn(std::string_view domain, const char* englishLiteral) {
  return ToQString(TranslateTextIn(domain, englishLiteral));
}

QString ToQString(std::string_view utf8) {
  // Passing the size reads exactly the view's bytes, with no terminator needed.
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) { return text.toStdString(); }

}  // namespace quelvor
