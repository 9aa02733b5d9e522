// The catalogues the build lays into the program folder: complete for every
// extracted text, a type-name file for every fluid type, and the language
// switch of the start-up reaching the unit descriptions and the type names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>
#include <string>
#include <tuple>

#include "app/engine/UPlotSampling.h"
#include "app/engine/UQuelvorStartup.h"
#include "app/engine/UTranslationCatalogues.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkSafeIniFile.h"
#include "core/UvlkConvUtils.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"
#include "tests/app/engine/PoFiles.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::PoTemplates;
using testing::ScratchFolder;
using testing::ShippedLanguages;

const std::string kProgramDir = QUELVOR_PROGRAM_DIR;

std::string LocaleFile(const std::string& code, const std::string& name) {
  return kProgramDir + "/locale/" + code + "/LC_MESSAGES/" + name;
}

TEST(ShippedTranslations, TranslateEveryExtractedText) {
  const std::vector<std::string> languages = ShippedLanguages(kProgramDir);
  for (const char* code : {"de", "fr"})
    EXPECT_NE(std::find(languages.begin(), languages.end(), code), languages.end()) << code << " is not built";
  for (const std::string& code : languages) {
    for (const auto& [domain, texts] : PoTemplates(QUELVOR_SOURCE_DIR)) {
      TMessageCatalog catalog;
      ASSERT_TRUE(catalog.Load(LocaleFile(code, domain + ".mo"))) << code << "/" << domain << ".mo";
      std::string missing;
      for (const std::string& text : texts)
        if (!catalog.Find(text)) missing += "\n  \"" + text + "\"";
      EXPECT_TRUE(missing.empty()) << "po/" << code << "/" << domain << ".po has no (or a fuzzy) translation for:"
                                   << missing;
    }
  }
}

// A caption as its control shows it: "&&" is one "&", a single "&" marks
// the shortcut letter and is not shown.
std::string ShownCaption(std::string_view caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      shown += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      shown += '&';
      ++i;
    }
  }
  return shown;
}

// A message that quotes a button or command by its caption ("\"Same T& X\"
// gives ...") quotes it in every language as the control there reads.
TEST(ShippedTranslations, MessagesQuoteCaptionsAsTheControlsReadThem) {
  for (const std::string& code : ShippedLanguages(kProgramDir)) {
    for (const auto& [domain, texts] : PoTemplates(QUELVOR_SOURCE_DIR)) {
      TMessageCatalog catalog;
      ASSERT_TRUE(catalog.Load(LocaleFile(code, domain + ".mo"))) << code << "/" << domain << ".mo";
      std::map<std::string, std::string> captions;  // as shown -> the text looked up
      for (const std::string& text : texts)
        if (ShownCaption(text) != text) captions.emplace(ShownCaption(text), text);
      for (const std::string& text : texts) {
        const auto translated = catalog.Find(text);
        for (std::size_t open = text.find('"'); translated && open != std::string::npos;) {
          const std::size_t close = text.find('"', open + 1);
          if (close == std::string::npos) break;
          const auto caption = captions.find(text.substr(open + 1, close - open - 1));
          if (caption != captions.end()) {
            const std::string shown = ShownCaption(catalog.Find(caption->second).value_or(caption->second));
            EXPECT_NE(translated->find(shown), std::string_view::npos)
                << "po/" << code << "/" << domain << ".po: \"" << *translated << "\" should quote \"" << shown << "\"";
          }
          open = text.find('"', close + 1);
        }
      }
    }
  }
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

TEST(ShippedTranslations, NameEveryFluidType) {
  ScratchFolder noUserFluids;
  RegisterProgramFluids();
  TFluidsList& registry = FluidsList();
  registry.SetEnvironment({[] { return kProgramDir; }, [&] { return noUserFluids.Path() + "none"; }, {}});
  ASSERT_TRUE(registry.LoadDir(kProgramDir + "/Fluids"));
  for (const std::string& code : ShippedLanguages(kProgramDir)) {
    std::vector<std::string> named;
    std::ifstream in(LocaleFile(code, "TypeTrans.txt"));
    ASSERT_TRUE(in) << "locale/" << code << "/LC_MESSAGES/TypeTrans.txt";
    for (std::string line; std::getline(in, line);)
      if (const auto equals = line.find('='); equals != std::string::npos) named.push_back(Trimmed(line.substr(0, equals)));
    for (int i = 0; i < registry.Count(); ++i) {
      const std::string& type = registry.Entry(i).FluidName;
      EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](const std::string& name) { return SameText(name, type); }))
          << "po/" << code << "/TypeTrans.txt has no line for \"" << type << "\"";
    }
  }
}

TEST(ShippedTranslations, DescribeEveryPipeCategory) {
  const TvlkSafeIniFile pipes(kProgramDir + "/Pipes.dat");
  const std::vector<std::string> categories = pipes.ReadSections();
  ASSERT_FALSE(categories.empty());
  for (const std::string& code : ShippedLanguages(kProgramDir))
    for (const std::string& category : categories)
      EXPECT_TRUE(pipes.ValueExists(category, "Description_" + code))
          << "Pipes.dat (tools/MakePipeData.cpp) describes [" << category << "] not in " << code;
}

// The unit descriptions are made when the families are registered and the
// type names when the registry translates them: both follow a language
// change, keep the unit codes, and come back to the built-in English.
TEST(ShippedTranslations, LanguageSwitchReachesUnitsAndFluidTypes) {
  ScratchFolder user;
  TQuelvorStartup startup({kProgramDir + "/", user.Path(), {}});
  FluidsList().LoadDir(kProgramDir + "/Fluids");
  const int iceSlurry = FluidIndexByName("Ice slurry, NaCl");
  ASSERT_GE(iceSlurry, 0);
  struct Expected {
    const char* code;
    const char* density;
    const char* kgPerCubicMeter;
    const char* iceSlurryType;
  };
  for (const Expected& expected : {Expected{"de", "Dichte", "Kilogramm je Kubikmeter", "Eisbrei"},
                                   Expected{"fr", "Masse volumique", "Kilogramme par mètre cube", "Coulis de glace"},
                                   Expected{"vo", "Density", "Kilogram per cubic meter", "Ice slurry"}}) {
    SCOPED_TRACE(expected.code);
    // The program's language change: the catalogues, then what was made from them.
    startup.SelectLanguage(expected.code);
    ReregisterStdConversions();
    FluidsList().TranslateNames();
    EXPECT_EQ(TranslateText("Density"), expected.density);
    EXPECT_EQ(ConvTypeDescription(cuKilogramPerCubicMeter), expected.kgPerCubicMeter);
    EXPECT_EQ(ConvTypeSymbol(cuKilogramPerCubicMeter), "kg/m^3");
    EXPECT_EQ(FindConvTypeByDescription(expected.kgPerCubicMeter), cuKilogramPerCubicMeter);
    EXPECT_EQ(FluidsList().TypeName(iceSlurry), expected.iceSlurryType);
  }
}

// A concentration with its basis reads as each language writes it: French
// puts a (non-breaking) space before the percent sign, German its unit name
// after a space.
TEST(ShippedTranslations, AConcentrationWithItsBasisIsWrittenAsTheLanguageWritesIt) {
  ScratchFolder user;
  TQuelvorStartup startup({kProgramDir + "/", user.Path(), {}});
  const struct {
    const char* code;
    const char* mass;
    const char* volume;
  } cases[] = {
      {"fr", "PG, 29.27\u00a0% massique", "PG, 29.27\u00a0% volumique"},
      {"de", "PG, 29.27 Massen-%", "PG, 29.27 Vol.-%"},
      {"vo", "PG, 29.27% mass", "PG, 29.27% vol"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    startup.SelectLanguage(c.code);
    EXPECT_EQ(CompareCurveName("PG", fkSolution, cbMass, "29.27"), c.mass);
    EXPECT_EQ(CompareCurveName("PG", fkSolution, cbVolume, "29.27"), c.volume);
  }
}

// The notice about a per-user folder that cannot be used is made when it is
// shown, in the language the program chose from its settings.
TEST(ShippedTranslations, TheUserFolderNoticeIsInTheProgramsLanguage) {
  ScratchFolder user;
  TQuelvorFolders folders{kProgramDir + "/", user.Path()};
  folders.UserReadOnly = folders.UserUnusable = true;
  folders.UserError = EACCES;
  TQuelvorStartup startup(folders);
  for (const auto& [code, folder, cause] : {std::tuple{"de", "Der Benutzerordner", "Zugriff verweigert"},
                                            std::tuple{"fr", "Le dossier de l'utilisateur", "Permission refusée"}}) {
    startup.SelectLanguage(code);
    const std::string notice = UserFolderNotice(folders);
    EXPECT_NE(notice.find(folder), std::string::npos) << notice;
    EXPECT_NE(notice.find(cause), std::string::npos) << notice;
    EXPECT_EQ(notice.find("The program"), std::string::npos) << notice;
  }
  startup.SelectLanguage("vo");
}

}  // namespace
}  // namespace quelvor
