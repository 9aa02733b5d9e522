/*
 * Exercises TvlkBinaryIniFile against byte images built by hand. The helpers U32, Name and Item
 * assemble section counts, length-prefixed names and kind-tagged items, and the tests compare
 * these with BuildImage output and saved files. Each test works inside a ScratchFolder. Documents
 * opened with true as the second argument save when they go out of scope, so several tests close a
 * block before reading the file back. Further cases cover text-form INI input, count limits,
 * truncated and garbled images, random mutations and a save that fails under FileSizeLimit.
 */
#include "core/CvlkBinaryIniFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "core/vlkFileUtil.h"
#include "tests/core/FileSizeLimit.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::FileSizeLimit;
using testing::ReadAll;
using testing::ScratchFolder;
using Bytes = std::vector<std::uint8_t>;

// Turns BuildImage bytes into a string so EXPECT_EQ can compare them with helper-built images.
std::string ToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Little-endian building blocks for hand-made images.
std::string U32(std::uint32_t v) {
  std::string s(4, '\0');
  // Low byte first: U32(0x0102) yields "\x02\x01\0\0".
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}
// A 4-byte length, then a 4-byte high half (zero unless a test sets it), then the name bytes with
// no terminator.
std::string Name(const std::string& name, std::uint32_t high = 0) { return U32(name.size()) + U32(high) + name; }
std::string Item(const std::string& name, std::uint8_t kind, const std::string& data) {
  // The layout is name, then data size, then one kind byte, then data; these tests use kind 0 for
  // strings and kind 1 for integers and floats.
  return Name(name) + U32(data.size()) + std::string(1, static_cast<char>(kind)) + data;
}

// One section "Units" holding a single integer item, exactly what WriteInteger("Units",
// "DensityUnit", 137) saves; it serves as seed, expected output and truncation source.
const std::string kUnitsImage = U32(1) + Name("Units") + U32(1) + Item("DensityUnit", 1, U32(137));

TEST(BinaryIniFile, WritesTheDocumentedLayout) {
  ScratchFolder folder;
  const std::string file = folder.File("doc.quelvor");
  {
    TvlkBinaryIniFile doc(file, true);
    doc.WriteInteger("Units", "DensityUnit", 137);
  }
  // The literal pins the layout independently of the helpers, and the check that follows ties the
  // helpers to the same bytes.
  static constexpr char kExpected[] = "\x01\x00\x00\x00" "\x05\x00\x00\x00\x00\x00\x00\x00" "Units" "\x01\x00\x00\x00"
                                      "\x0B\x00\x00\x00\x00\x00\x00\x00" "DensityUnit" "\x04\x00\x00\x00" "\x01"
                                      "\x89\x00\x00\x00";
  EXPECT_EQ(ReadAll(file), std::string(kExpected, sizeof kExpected - 1));
  EXPECT_EQ(ReadAll(file), kUnitsImage);

  const std::string empty = folder.File("empty.quelvor");
  { TvlkBinaryIniFile doc(empty, true); }
  // A document with no sections saves as nothing but a zero section count.
  EXPECT_EQ(ReadAll(empty), std::string(4, '\0'));
}

TEST(BinaryIniFile, EveryItemKindRoundTripsThroughAFile) {
  ScratchFolder folder;
  const std::string file = folder.File("doc.quelvor");
  // An empty line and UTF-8 bytes check that strings pass through unchanged.
  const std::vector<std::string> lines{"first", "", "dritte Zeile \xC3\xA4"};
  {
    TvlkBinaryIniFile doc(file, true);
    doc.WriteString("Text", "Plain", "Aspen Temper -10 \xC2\xB0" "C");
    doc.WriteString("Text", "Empty", "");
    doc.WriteInteger("Numbers", "Min", std::numeric_limits<int>::min());
    doc.WriteInteger("Numbers", "Max", std::numeric_limits<int>::max());
    doc.WriteBool("Numbers", "Yes", true);
    doc.WriteBool("Numbers", "No", false);
    doc.WriteFloat("Numbers", "NA", -1.7e308);
    // 4.9e-324 is the smallest positive subnormal double; the exact EXPECT_EQ below shows floats
    // are stored bit for bit.
    doc.WriteFloat("Numbers", "Tiny", 4.9e-324);
    doc.WriteFloat("Numbers", "Third", 1.0 / 3.0);
    doc.WriteStrings("NotePad", "Lines", lines);
    doc.WriteStrings("NotePad", "None", {});
  }
  TvlkBinaryIniFile doc(file);
  EXPECT_FALSE(doc.TextMode());
  // Section and key names match regardless of case.
  EXPECT_EQ(doc.ReadString("text", "PLAIN", "-"), "Aspen Temper -10 \xC2\xB0" "C");
  // A stored empty string wins over the default.
  EXPECT_EQ(doc.ReadString("Text", "Empty", "default"), "");
  EXPECT_EQ(doc.ReadInteger("Numbers", "Min", 0), std::numeric_limits<int>::min());
  EXPECT_EQ(doc.ReadInteger("Numbers", "Max", 0), std::numeric_limits<int>::max());
  EXPECT_TRUE(doc.ReadBool("Numbers", "Yes", false));
  EXPECT_FALSE(doc.ReadBool("Numbers", "No", true));
  EXPECT_EQ(doc.ReadFloat("Numbers", "NA", 0), -1.7e308);
  EXPECT_EQ(doc.ReadFloat("Numbers", "Tiny", 0), 4.9e-324);
  EXPECT_EQ(doc.ReadFloat("Numbers", "Third", 0), 1.0 / 3.0);
  // The prefilled "old" must be replaced, not appended to.
  std::vector<std::string> read{"old"};
  doc.ReadStrings("NotePad", "Lines", read);
  EXPECT_EQ(read, lines);
  std::vector<std::string> untouched{"keep"};
  // Neither an empty stored list nor a missing key changes the vector.
  doc.ReadStrings("NotePad", "None", untouched);
  doc.ReadStrings("NotePad", "Missing", untouched);
  EXPECT_EQ(untouched, std::vector<std::string>{"keep"});
  EXPECT_EQ(doc.ReadInteger("Missing", "Key", -7), -7);
  EXPECT_EQ(doc.ReadString("Text", "Missing", "dflt"), "dflt");
}

TEST(BinaryIniFile, ItemSizesKindsAndNameCase) {
  ScratchFolder folder;
  TvlkBinaryIniFile doc(folder.File("doc.quelvor"));
  doc.WriteString("S", "Empty", "");
  doc.WriteInteger("S", "Value", 5);
  doc.WriteFloat("s", "VALUE", 2.5);  // same key: kind 1 stays, 8 data bytes
  doc.WriteInteger("S", "Short", 1);
  EXPECT_EQ(doc.ReadFloat("S", "value", 0), 2.5);
  EXPECT_EQ(doc.ReadFloat("S", "Short", -1), -1);          // 4 bytes are too few for a double
  EXPECT_EQ(doc.ReadString("S", "Short", "none"), "\x01");  // bytes up to the first zero
  // Writing an empty string stores a single zero byte. The float written onto the integer key
  // keeps kind 1 and stores the double's 8 in-memory bytes.
  double half = 2.5;
  std::string halfBytes(8, '\0');
  std::memcpy(halfBytes.data(), &half, 8);
  EXPECT_EQ(ToText(doc.BuildImage()), U32(1) + Name("S") + U32(3) + Item("Empty", 0, std::string(1, '\0')) +
                                          Item("Value", 1, halfBytes) + Item("Short", 1, U32(1)));
}

TEST(BinaryIniFile, StringItemsTakeTheKindOfATypedWrite) {
  ScratchFolder folder;
  TvlkBinaryIniFile doc(folder.File("doc.quelvor"));
  doc.WriteString("S", "K", "text");
  // A typed write over a string item changes the item's kind to 1.
  doc.WriteInteger("S", "K", 42);
  EXPECT_EQ(doc.ReadInteger("S", "K", 0), 42);
  EXPECT_EQ(ToText(doc.BuildImage()), U32(1) + Name("S") + U32(1) + Item("K", 1, U32(42)));
}

TEST(BinaryIniFile, SavingKeepsSectionsThatWereNotWrittenAgain) {
  ScratchFolder folder;
  const std::string file = folder.File("doc.quelvor");
  {
    TvlkBinaryIniFile doc(file, true);
    for (const char* section : {"Units", "CmpInput", "Fittings", "NotePad", "Extra"}) doc.WriteInteger(section, "V", 1);
  }
  {
    TvlkBinaryIniFile doc(file, true);
    // The lower-case name reaches the existing "Units" section rather than adding a new one.
    doc.WriteInteger("units", "V", 2);
    doc.WriteInteger("NotePad", "V", 3);
  }
  TvlkBinaryIniFile doc(file);
  EXPECT_EQ(doc.ReadInteger("Units", "V", 0), 2);
  EXPECT_EQ(doc.ReadInteger("CmpInput", "V", 0), 1);
  EXPECT_EQ(doc.ReadInteger("Extra", "V", 0), 1);
  // The saved image keeps five sections, with "Units" first in its original spelling.
  EXPECT_TRUE(ToText(doc.BuildImage()).starts_with(U32(5) + Name("Units")));
}

TEST(BinaryIniFile, LoadingReportsCountAndSectionNumbers) {
  ScratchFolder folder;
  const std::string file = folder.Write("doc.quelvor", U32(2) + Name("A") + U32(0) + Name("B") + U32(0));
  std::vector<int> events;
  TvlkBinaryIniFile doc(
      file, false, [&](TvlkBinaryIniFile&, int count) { events.push_back(-count); },
      [&](TvlkBinaryIniFile&, int number) { events.push_back(number); });
  // The count callback fires first (recorded negated to tell it apart), then the section callback
  // fires once per section, numbered from 1.
  EXPECT_EQ(events, (std::vector<int>{-2, 1, 2}));
}

// The text file's keys all survive the save, not only those read this time.
TEST(BinaryIniFile, TextIniIsReadInPlaceAndSavedAsBinaryWithEveryKey) {
  ScratchFolder folder;
  // The input has a UTF-8 byte-order mark, CRLF line ends, a comment line and a comment after a
  // header.
  const std::string file = folder.Write("old.quelvor",
                                        "\xEF\xBB\xBF; saved by an older version\r\n\r\n[General] ; header\r\n"
                                        "A=hello\r\nB=2,5\r\nFlag=1\r\nNumL=2\r\nL1=x\r\nL2=y\r\n[Units]\r\nT=113\r\n");
  {
    TvlkBinaryIniFile doc(file, true);
    EXPECT_TRUE(doc.TextMode());
    EXPECT_EQ(doc.ReadString("General", "A", ""), "hello");
    // In text form a comma is accepted as the decimal separator.
    EXPECT_EQ(doc.ReadFloat("General", "B", 0), 2.5);
    EXPECT_EQ(doc.ReadInteger("General", "Missing", 9), 9);  // text mode stores what it read
  }
  // The automatic save wrote binary: two sections, with General first.
  EXPECT_TRUE(ReadAll(file).starts_with(U32(2) + Name("General")));
  TvlkBinaryIniFile doc(file);
  EXPECT_FALSE(doc.TextMode());
  EXPECT_EQ(doc.ReadString("General", "A", ""), "hello");
  EXPECT_EQ(doc.ReadFloat("General", "B", 0), 2.5);
  EXPECT_TRUE(doc.ReadBool("General", "Flag", false));
  EXPECT_EQ(doc.ReadInteger("Units", "T", 0), 113);
  // The default stored by the text-mode read above was saved along with the file's own keys.
  EXPECT_EQ(doc.ReadInteger("General", "Missing", 0), 9);
  std::vector<std::string> lines;
  // A list is read from the count key NumL and the keys L1 to L2.
  doc.ReadStrings("General", "L", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"x", "y"}));
}

// A text value that holds no number reads as NaN, as a stored NaN does: the
// caller's check sees it instead of a default it cannot tell from a value.
TEST(BinaryIniFile, ATextValueThatIsNoNumberReadsAsNaN) {
  ScratchFolder folder;
  // 1e400 lies beyond the double range, and "-5 C" carries trailing text; each of these yields
  // NaN, while a missing key still gives the default.
  TvlkBinaryIniFile doc(folder.Write("t.ini", "[S]\nNan=nan\nInf=-inf\nHuge=1e400\nWord=abc\nUnit=-5 C\nEmpty=\n"
                                              "Comma=2,5\n"));
  for (const char* key : {"Nan", "Inf", "Huge", "Word", "Unit", "Empty"})
    EXPECT_TRUE(std::isnan(doc.ReadFloat("S", key, 7))) << key;
  EXPECT_EQ(doc.ReadFloat("S", "Comma", 7), 2.5);
  EXPECT_EQ(doc.ReadFloat("S", "Missing", 7), 7);
}

// Text-form documents: '.' or ',' is the separator of a float and nothing else
// is; a whole number is read as the platform's integer reader reads it ("$10"
// and "0x10" are sixteen), and one that is none is told, not defaulted in silence.
TEST(BinaryIniFile, TextNumbersAreReadAsThePlatformReadsThem) {
  ScratchFolder folder;
  TvlkBinaryIniFile doc(folder.Write("t.ini", "[S]\nHex=0x10\nDollar=$10\nSpaced=1 020\nSemi=1;5\nWord=abc\n"
                                              "Both=1,234.5\nDot= -2.5E1 \nComma=2,5\nWhole= +12 \nNeg=-3\n"
                                              "Big=99999999999\nEmpty=\n"));
  // "Both" has two separators and "Spaced" has an inner space, so none of these is a float.
  for (const char* key : {"Hex", "Dollar", "Spaced", "Semi", "Word", "Both", "Empty"})
    EXPECT_TRUE(std::isnan(doc.ReadFloat("S", key, 7))) << key;
  // Surrounding spaces and an exponent are accepted.
  EXPECT_EQ(doc.ReadFloat("S", "Dot", 7), -25);
  EXPECT_EQ(doc.ReadFloat("S", "Comma", 7), 2.5);

  TvlkBinaryIniFile ints(folder.Write("i.ini", "[S]\nHex=0x10\nDollar=$10\nNegHex=-$10\nUpper=0XfF\n"
                                               "Spaced=1 020\nWord=abc\nDot=2.5\nBig=99999999999\nEmpty=\n"
                                               "Bare=$\nWhole= +12 \nNeg=-3\nOff=0x0\n"));
  for (const char* key : {"Spaced", "Word", "Dot", "Big", "Empty", "Bare"}) {
    // NoWholeNumberText returns the raw text of a value that is no whole number, the same text
    // ReadString gives, and ReadInteger then falls back to its default. "Big" fails because
    // 99999999999 exceeds the int range.
    EXPECT_EQ(ints.NoWholeNumberText("S", key), ints.ReadString("S", key, "-")) << key;
    EXPECT_EQ(ints.ReadInteger("S", key, 7), 7) << key;
    EXPECT_TRUE(ints.ReadBool("S", key, true)) << key;
  }
  // Both "$" and "0x" mark hex, a sign may precede "$", and the "X" of the prefix may be upper
  // case.
  const std::pair<const char*, int> whole[] = {{"Hex", 16}, {"Dollar", 16}, {"NegHex", -16}, {"Upper", 255},
                                               {"Whole", 12}, {"Neg", -3},     {"Off", 0}};
  for (const auto& [key, value] : whole) {
    EXPECT_EQ(ints.NoWholeNumberText("S", key), std::nullopt) << key;
    EXPECT_EQ(ints.ReadInteger("S", key, 7), value) << key;
  }
  // Bool reads use the same integer reader: "$1" is true and "0x0" is false.
  TvlkBinaryIniFile switches(folder.Write("b.ini", "[S]\nOn=$1\nOff=0x0\n"));
  EXPECT_TRUE(switches.ReadBool("S", "On", false));
  EXPECT_FALSE(switches.ReadBool("S", "Off", true));
  // Once read, a key is a typed item; a missing one is no text at all.
  EXPECT_EQ(ints.NoWholeNumberText("S", "Word"), std::nullopt);
  EXPECT_EQ(ints.NoWholeNumberText("S", "Missing"), std::nullopt);
}

TEST(BinaryIniFile, TextModeReadsSeeThisSessionsWrites) {
  ScratchFolder folder;
  // A text-form file, so reads and writes go to the in-memory text values.
  TvlkBinaryIniFile doc(folder.Write("t.ini", "[S]\nK=old\nNumL=1\nL1=a\n"));
  doc.WriteString("S", "K", "new");
  EXPECT_EQ(doc.ReadString("S", "K", ""), "new");
  std::vector<std::string> lines{"d1", "d2"};
  doc.ReadStrings("S", "L", lines);
  // The one stored line replaces both prefilled entries.
  EXPECT_EQ(lines, std::vector<std::string>{"a"});
  doc.WriteStrings("S", "L", {"b", "c"});
  doc.ReadStrings("S", "L", lines);
  // The written list is visible before any save.
  EXPECT_EQ(lines, (std::vector<std::string>{"b", "c"}));
}

TEST(BinaryIniFile, ImageWhoseSectionNameLooksLikeAHeaderStaysBinary) {
  ScratchFolder folder;
  // Ten sections: the count's 0x0A byte ends a "line", and the next one trims to "[General]".
  std::string image = U32(10) + Name("[General]") + U32(10);
  // The first section holds ten items, K0 to K9, and nine empty sections follow to match the count
  // of ten.
  for (int i = 0; i < 10; ++i) image += Item("K" + std::to_string(i), 1, U32(i));
  for (int s = 1; s < 10; ++s) image += Name("S" + std::to_string(s)) + U32(0);
  TvlkBinaryIniFile doc(folder.Write("doc.quelvor", image));
  // Although a line of the image trims to a header, the file is still read as binary.
  EXPECT_FALSE(doc.TextMode());
  EXPECT_EQ(doc.ReadInteger("[General]", "K3", 0), 3);
}

// Sections have empty names. The first section holds itemsInFirst kind-2 items of one data byte
// each, which keeps images at the count limits small.
std::string CountImage(std::uint32_t sections, std::uint32_t itemsInFirst) {
  std::string image = U32(sections);
  image += Name("") + U32(itemsInFirst);
  for (std::uint32_t i = 0; i < itemsInFirst; ++i) image += Item("", 2, "\x01");
  for (std::uint32_t s = 1; s < sections; ++s) image += Name("") + U32(0);
  return image;
}

TEST(BinaryIniFile, CountsUpTo100000AreAccepted) {
  ScratchFolder folder;
  // A value of 100000 is accepted both as the section count and as the item count; 100001 is
  // rejected for either.
  EXPECT_NO_THROW(TvlkBinaryIniFile(folder.Write("a", CountImage(100000, 1))));
  EXPECT_NO_THROW(TvlkBinaryIniFile(folder.Write("b", CountImage(1, 100000))));
  for (const auto& [name, image] : {std::pair{"c", CountImage(100001, 1)}, std::pair{"d", CountImage(1, 100001)}}) {
    const std::string file = folder.Write(name, image);
    try {
      // Opening with automatic save lets the test check that a rejected file is not rewritten.
      TvlkBinaryIniFile doc(file, true);
      ADD_FAILURE() << name << " was accepted";
    } catch (const EvlkNotBinaryIniFile& error) {
      EXPECT_STREQ(error.what(), "Not Binary IniFile");
    }
    EXPECT_EQ(ReadAll(file), image) << "a rejected file is never saved";
  }
}

TEST(BinaryIniFile, RejectsTruncatedAndGarbledImages) {
  ScratchFolder folder;
  // Every proper prefix of kUnitsImage must be rejected, from one byte up to one byte short.
  for (std::size_t length = 1; length < kUnitsImage.size(); ++length)
    EXPECT_THROW(TvlkBinaryIniFile(folder.Write("cut" + std::to_string(length), kUnitsImage.substr(0, length))),
                 EvlkNotBinaryIniFile)
        << length;
  const std::string garbled[] = {
      U32(1) + U32(0xFFFFFFF0) + U32(0) + "Units",                         // name longer than the file
      U32(1) + Name("S") + U32(1) + Name("K") + U32(0x80000000) + "\x01",  // negative size
      U32(1) + Name("S") + U32(1) + Name("K") + U32(0x7FFFFFFF) + "\x01" + "abc",  // size beyond the end
      U32(3) + Name("S") + U32(0),                                          // fewer sections than counted
      // Declared sections that end before the file does: a document of
      // zeros, a lowered section count, bytes appended.
      std::string(64, '\0'),
      U32(1) + Name("A") + U32(0) + Name("B") + U32(1) + Item("K", 1, U32(3)),
      kUnitsImage + std::string(1, '\0'),
  };
  for (const std::string& image : garbled)
    EXPECT_THROW(TvlkBinaryIniFile(folder.Write("bad", image)), EvlkNotBinaryIniFile);
  // The high half of a name length is not part of the length.
  TvlkBinaryIniFile doc(folder.Write("high", U32(1) + Name("S", 7) + U32(1) + Item("K", 1, U32(3))));
  EXPECT_EQ(doc.ReadInteger("S", "K", 0), 3);
}

// Mutations of valid documents (binary and text) load or fail cleanly; run
// under the sanitizer build this finds out-of-bounds reads and huge allocations.
TEST(BinaryIniFile, MutatedDocumentsNeverCrash) {
  ScratchFolder folder;
  const std::string seedFile = folder.File("seed");
  {
    TvlkBinaryIniFile doc(seedFile, true);
    doc.WriteString("General", "Name", "Brine");
    doc.WriteInteger("Units", "DensityUnit", 137);
    doc.WriteBool("Units", "Flag", true);
    doc.WriteFloat("CmpInput", "T", -10.5);
    doc.WriteStrings("NotePad", "Lines", {"a", "bc"});
  }
  const std::vector<std::string> corpus{ReadAll(seedFile), kUnitsImage, "[General]\nA=1\nNumL=2\nL1=x\n"};
  // A fixed seed makes any failing round reproducible.
  std::mt19937 random(20261214);
  // Returns a uniform value in [0, n-1]; for n of zero, n-1 would wrap around.
  const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  int loaded = 0, rejected = 0;
  for (int round = 0; round < 10000; ++round) {
    std::string bytes = corpus[pick(corpus.size())];
    // One to four edits, stopping once the bytes are empty so pick never sees zero.
    for (int edits = 1 + static_cast<int>(pick(4)); edits > 0 && !bytes.empty(); --edits) {
      switch (pick(4)) {
        case 0: bytes[pick(bytes.size())] = static_cast<char>(pick(256)); break;
        // Truncates to a shorter length, possibly to nothing.
        case 1: bytes.resize(pick(bytes.size())); break;
        case 2: bytes.insert(pick(bytes.size()), 1, static_cast<char>(pick(256))); break;
        default: {  // a 32-bit field set to a boundary value
          const std::size_t at = pick(bytes.size());
          const std::string value = U32(std::array<std::uint32_t, 5>{0, 1, 100000, 0x7FFFFFFF, 0xFFFFFFFF}[pick(5)]);
          // Near the end fewer than four bytes are replaced, so the string grows.
          bytes.replace(at, std::min<std::size_t>(4, bytes.size() - at), value);
        }
      }
    }
    // A new name each round: truncating a file in place is slow on some file systems.
    const std::string file = folder.Write("mutant" + std::to_string(round), bytes);
    // Deletes each mutant when its round ends, even if some other exception escapes.
    struct Remove {
      std::string path;
      ~Remove() { std::filesystem::remove(path); }
    } remove{file};
    try {
      // Opened without automatic save, so the mutant is only read.
      TvlkBinaryIniFile doc(file);
      doc.ReadString("General", "Name", "");
      doc.ReadFloat("CmpInput", "T", 0);
      doc.ReadInteger("Units", "DensityUnit", 0);
      std::vector<std::string> lines;
      doc.ReadStrings("NotePad", "Lines", lines);
      doc.BuildImage();
      ++loaded;
    } catch (const EvlkNotBinaryIniFile&) {
      ++rejected;
    }
  }
  // Both outcomes must occur, showing that the mutations reach both the load path and the reject
  // path.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(rejected, 0);
}

TEST(BinaryIniFile, ASaveThatFailsHalfWayKeepsThePreviousDocument) {
  ScratchFolder folder;
  const std::string file = folder.Write("doc.quelvor", kUnitsImage);
  {
    // With file writes capped at 4096 bytes, the 100000-byte string cannot be saved.
    FileSizeLimit limit(4096);
    TvlkBinaryIniFile doc(file, true);
    doc.WriteString("NotePad", "Text", std::string(100000, 'x'));
    EXPECT_THROW(doc.SaveToFile(), EvlkFileError);
  }  // the destructor's save fails the same way, without throwing
  // The old bytes are intact, and the folder holds only the one file, with no partial copy left
  // behind.
  EXPECT_EQ(ReadAll(file), kUnitsImage);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(BinaryIniFile, ReadingWithoutAutoSaveNeverTouchesTheFile) {
  ScratchFolder folder;
  const std::string text = "[General]\nA=1\n";
  const std::string file = folder.Write("t.ini", text);
  {
    // No automatic save, so the write below stays in memory.
    TvlkBinaryIniFile doc(file);
    doc.ReadInteger("General", "A", 0);
    doc.WriteInteger("General", "B", 2);
  }
  EXPECT_EQ(ReadAll(file), text);
}

}  // namespace
}  // namespace quelvor
