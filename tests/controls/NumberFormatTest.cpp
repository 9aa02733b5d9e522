/*
 * Checks two things: that a locale's decimal separator becomes the program's separator, with the
 * point used when the locale's own is not ASCII; and that adopting the desktop format leaves
 * snprintf and strtod on the point while ShownFixed writes the program's separator.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/vlkNumberFormat.h"
#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

TEST(NumberFormat, DecimalSeparatorComesFromTheLocale) {
  const struct {
    QLocale locale;
    char separator;
  } cases[] = {
      {QLocale(QLocale::German, QLocale::Germany), ','},
      {QLocale(QLocale::French, QLocale::France), ','},
      {QLocale(QLocale::English, QLocale::UnitedStates), '.'},
      {QLocale::c(), '.'},
      // A separator outside ASCII falls back to the point.
      {QLocale(QLocale::Arabic, QLocale::Egypt), '.'},
  };
  for (const auto& c : cases) EXPECT_EQ(LocaleDecimalSeparator(c.locale), c.separator) << c.locale.name().toStdString();
}

TEST(NumberFormat, ShownNumbersUseTheProgramsSeparatorWhileTheCLibraryKeepsThePoint) {
  // The separator is shared global state, so it is restored at the end for later tests.
  const char saved = DecimalSeparator();
  // What the application object does under a German desktop.
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  AdoptDesktopNumberFormat();
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.2f", 1031.5);
  EXPECT_STREQ(printed, "1031.50") << (german ? "under de_DE" : "de_DE not installed");
  EXPECT_EQ(std::strtod("0.25", nullptr), 0.25);
  SetDecimalSeparator(',');
  // -12.5 with two decimals and ',' gives "-12,50".
  EXPECT_EQ(ShownFixed(-12.5, 2).toStdString(), "-12,50");
  SetDecimalSeparator('.');
  EXPECT_EQ(ShownFixed(-12.5, 1).toStdString(), "-12.5");
  SetDecimalSeparator(saved);
}

}  // namespace
}  // namespace quelvor
