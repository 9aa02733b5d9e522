// The data-fit program's messages as a German or French user reads them,
// from the catalogues the build lays into the program folder, looked up as
// the program looks them up: a missing caption is worded by its place in
// the sentence, and a count decides singular or plural.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/engine/UTranslationCatalogues.h"
#include "core/vlkTranslate.h"
#include "fit/vlkFitDocument.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

// Answers every prompt without a window. Confirm records the question and declines it, so the
// steps stop there and the test reads the question's text. AskSaveFileName returns saveName.
struct RecordingPrompts : TFitDocumentPrompts {
  std::string saveName;
  std::vector<std::string> questions;

  TSaveAnswer AskSaveChanges(const std::string&) override { return TSaveAnswer::No; }
  std::string AskOpenFileName(const std::string&) override { return {}; }
  TChosenFileName AskSaveFileName(const std::string&, const std::string&) override { return {saveName, {}}; }
  void ShowError(const std::string&) override {}
  void ShowInformation(const std::string&) override {}
  bool Confirm(const std::string& question) override {
    questions.push_back(question);
    return false;
  }
};

// Densities of 10 % and 40 %, at -10 and -8 °C.
const char* const kDensities = "T\\X\t10\t40\n-10\t1030\t1060\n-8\t1029\t1059\n";

// One case's steps and the line its message must contain, in each language the suite checks.
struct TMessageCase {
  const char* name;
  // The message of the last step, or the question it asked.
  std::function<std::string(TFitDocument&, RecordingPrompts&)> steps;
  std::string english, german, french;  // a line of it
};

// Gives an empty string when nothing was asked, so that case fails on a mismatched message.
std::string LastQuestion(const RecordingPrompts& prompts) {
  return prompts.questions.empty() ? std::string() : prompts.questions.back();
}

const TMessageCase kCases[] = {
    {"a kept value whose row has no temperature any more",
     [](TFitDocument& doc, RecordingPrompts&) {
       doc.PasteText(fpCp, "T\\X\t10\t40\n-10\t3.6\t3.3\n-8\t3.61\t3.31\n");
       doc.SetTemperatureCount(fpCp, 1);
       doc.PasteText(fpRho, kDensities);
       doc.ClearCell(fpRho, 0, 2);
       // This case reads the message from SameTAndX's return. The next case reads the question
       // SameTAndX asked instead.
       return doc.SameTAndX();
     },
     "row 3, column 2: 3.61 (measured at -8, the grid shows no caption)",
     "Zeile 3, Spalte 2: 3.61 (gemessen bei -8, die Tabelle zeigt keine Überschrift)",
     "ligne 3, colonne 2 : 3.61 (mesurée à -8, la grille ne montre aucun en-tête)"},
    {"a kept value measured in a row without a temperature",
     [](TFitDocument& doc, RecordingPrompts&) {
       doc.PasteText(fpCp, "T\\X\t10\t40\n-10\t3.6\t3.3\n\t3.61\t3.31\n");
       doc.SetTemperatureCount(fpCp, 1);
       doc.PasteText(fpRho, kDensities);
       return doc.SameTAndX();
     },
     "row 3, column 2: 3.61 (measured without a caption, the grid shows -8)",
     "Zeile 3, Spalte 2: 3.61 (gemessen ohne Überschrift, die Tabelle zeigt -8)",
     "ligne 3, colonne 2 : 3.61 (mesurée sans en-tête, la grille montre -8)"},
    {"Same T & X giving a temperature and taking one",
     [](TFitDocument& doc, RecordingPrompts& prompts) {
       // Specific heat's row 2 has no temperature where density has -10, and its row 3 has -8
       // where density has none. That is two values in each of the two rows, hence "4 values".
       doc.PasteText(fpCp, "T\\X\t10\t40\n\t3.6\t3.3\n-8\t3.61\t3.31\n");
       doc.PasteText(fpRho, "T\\X\t10\t40\n-10\t1030\t1060\n\t1029\t1059\n");
       doc.SameTAndX();
       return LastQuestion(prompts);
     },
     "Specific heat: 4 values (empty temperature becomes -10, temperature -8 becomes empty)",
     "Spezifische Wärmekapazität: 4 Werte (leere Temperatur wird zu -10, Temperatur -8 wird leer)",
     "Capacité thermique massique : 4 valeurs (la température vide devient -10, la température -8 devient vide)"},
    {"one kept value at other captions",
     [](TFitDocument& doc, RecordingPrompts& prompts) {
       doc.SetFluidName("Brine");
       doc.PasteText(fpRho, kDensities);
       doc.SetConcentrationCount(fpRho, 1);
       doc.PasteBlock(fpRho, 0, 2, "-7\n");
       // SaveAs asks the question the test reads; saveName points it into the scratch folder.
       doc.SaveAs();
       return LastQuestion(prompts);
     },
     "Density: 2 values (column 3, 1 measured at other captions than the grid shows)",
     "Dichte: 2 Werte (Spalte 3, 1 bei anderen Überschriften gemessen, als die Tabelle zeigt)",
     "Masse volumique : 2 valeurs (colonne 3, 1 mesurée à d'autres en-têtes que ceux de la grille)"},
    {"one value of a wide grid's row without a temperature",
     [](TFitDocument& doc, RecordingPrompts&) {
       // Row 3 holds one value, 1025, and no temperature. A count of 1 selects the singular "the
       // value".
       doc.PasteText(fpRho, "T\\X\t10\t20\t30\n-10\t1030\t1040\t1050\n\t1025\t\t\n10\t1020\t1030\t1040\n");
       return doc.LeftOutValuesNote(fpRho);
     },
     "Density: the value of row 3 has no temperature and is left out of the fit",
     "Dichte: Der Wert der Zeile 3 hat keine Temperatur und bleibt beim Fit außen vor",
     "Masse volumique : la valeur de la ligne 3 n'a pas de température et est laissée hors de l'ajustement"},
    {"one value of a column without a concentration",
     [](TFitDocument& doc, RecordingPrompts&) {
       // Column 3 has no concentration in its caption and one value, 1035, so the singular wording
       // is chosen.
       doc.PasteText(fpRho, "T\\X\t10\t\t30\n-10\t1030\t\t1050\n0\t1025\t1035\t1045\n");
       return doc.LeftOutValuesNote(fpRho);
     },
     "Density: the value of column 3 has no concentration and is left out of the fit",
     "Dichte: Der Wert der Spalte 3 hat keine Konzentration und bleibt beim Fit außen vor",
     "Masse volumique : la valeur de la colonne 3 n'a pas de concentration et est laissée hors de "
     "l'ajustement"},
    {"a wide table pasted on the freezing-point page",
     [](TFitDocument& doc, RecordingPrompts& prompts) {
       // Beyond column 2, the data rows hold 1010, 1020 and "good", which is the 3 cells the
       // message counts.
       doc.PasteText(fpFreeze, "X\tTf\tRho\tNote\n10\t-3.4\t1010\n20\t-7.9\t1020\tgood\n30\t-14.5\n");
       return LastQuestion(prompts);
     },
     "This page takes two columns: columns 3 to 4 of the pasted table are left out (3 cells).",
     "Diese Seite nimmt zwei Spalten auf: Die Spalten 3 bis 4 der eingefügten Tabelle werden nicht übernommen (3 "
     "Zellen).",
     "Cette page accepte deux colonnes : les colonnes 3 à 4 du tableau collé ne sont pas reprises (3 cellules)."},
};

class FitMessages : public ::testing::TestWithParam<const char*> {
 protected:
  // Resets the translator after each language so later tests get untranslated texts, even after a
  // failed assertion.
  void TearDown() override { SetTextTranslator({}); }
};

TEST_P(FitMessages, ReadAsTheLanguageWritesThem) {
  const std::string code = GetParam();
  auto catalogues = std::make_shared<TTranslationCatalogues>(std::string(kMainTextDomain));
  catalogues->AddDomain("QuelvorFit");
  catalogues->AddDomain(std::string(kUnitsTextDomain));
  catalogues->SelectLanguage(std::string(QUELVOR_PROGRAM_DIR) + "/locale", code);
  // "vo" selects no catalogue, so the current code stays empty and the texts stay in English.
  ASSERT_EQ(catalogues->CurrentCode(), code == "vo" ? "" : code);
  // The translator holds the catalogues through a copy of the shared pointer, so they stay alive
  // after this function until TearDown replaces the translator.
  SetTextTranslator([catalogues](std::string_view domain, std::string_view text) {
    return catalogues->Translate(domain, text);
  });
  for (const TMessageCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh scratch folder, prompts and document, so no case sees another's
    // state.
    testing::ScratchFolder scratch;
    RecordingPrompts prompts;
    prompts.saveName = scratch.File("Brine.quelvorfld");
    TFitDocument doc(DefaultFitFolders(scratch.Path() + "program", scratch.Path() + "user"), prompts);
    doc.SetPureFluid(false);
    const std::string message = c.steps(doc, prompts);
    const std::string& line = code == "de" ? c.german : code == "fr" ? c.french : c.english;
    // Both texts are wrapped in newlines so the expected line must match a whole line of the
    // message, not part of one.
    EXPECT_NE(("\n" + message + "\n").find("\n" + line + "\n"), std::string::npos) << message;
  }
}

// "vo": the built-in English.
INSTANTIATE_TEST_SUITE_P(Languages, FitMessages, ::testing::Values("vo", "de", "fr"));

}  // namespace
}  // namespace quelvor
