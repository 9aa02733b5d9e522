/*
 * Keeps the C library's number conversions in the C form and takes the shown decimal separator
 * from the desktop locale. AdoptDesktopNumberFormat resets LC_NUMERIC first, then stores the
 * separator.
 */
#include "controls/vlkNumberFormat.h"

#include <QLocale>

#include <clocale>

#include "core/vlkStrUtil.h"

namespace quelvor {

char LocaleDecimalSeparator(const QLocale& locale) {
  return locale.decimalPoint() == QLatin1String(",") ? ',' : '.';
}

void KeepCNumberConversions() { std::setlocale(LC_NUMERIC, "C"); }

void AdoptDesktopNumberFormat() {
  KeepCNumberConversions();
  SetDecimalSeparator(LocaleDecimalSeparator(QLocale::system()));
}

QString ShownFixed(double value, int decimals) {
  QString text = QString::number(value, 'f', decimals);
  // QString::number writes '.' whatever the locale; for example, 3.14159 with 2 decimals under ','
  // becomes "3,14".
  text.replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
  return text;
}

}  // namespace quelvor
