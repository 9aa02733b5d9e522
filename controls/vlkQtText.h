#pragma once
// Qt side of the translation seam: every text a widget shows is looked up by
// its English literal through core/vlkTranslate.h. Messages with values use
// positional arguments on the translated text (Tr("... %1 ...").arg(x)), never
// a translated text as a printf format.

#include <QString>

#include <string>
#include <string_view>

#include "core/vlkTranslate.h"  // N_ for table literals

namespace quelvor {

// The literal in the current language, from the programs' own domain.
QString Tr(const char* englishLiteral);
// The same from another domain (kUnitsTextDomain for unit texts).
QString TrIn(std::string_view domain, const char* englishLiteral);

// UTF-8 both ways, the encoding of every std::string in the core.
QString ToQString(std::string_view utf8);
std::string ToUtf8(const QString& text);

}  // namespace quelvor
