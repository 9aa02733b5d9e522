#pragma once
// The number format of everything a person reads or types: the decimal
// separator of the desktop's locale, taken once when a program starts. Files
// the programs read back keep '.' whatever the locale.

#include <QString>

class QLocale;

namespace quelvor {

// ',' where the locale writes a decimal comma, else '.'.
char LocaleDecimalSeparator(const QLocale& locale);

// The application object switches the C library to the environment's
// locale; its number conversions (printf, strtod) go back to the C form, so a
// file written under one locale reads the same under another. Call after the
// application object is made.
void KeepCNumberConversions();

// Makes the desktop's numeric locale (LC_NUMERIC, as Qt's system locale
// reports it) the program's DecimalSeparator; keeps the C number conversions.
void AdoptDesktopNumberFormat();

// Fixed notation with the given decimals and the program's decimal separator.
QString ShownFixed(double value, int decimals);

}  // namespace quelvor
