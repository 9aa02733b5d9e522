/*
 * Tests a binary key-value document file through writing, reading, layout and refusals. The layout
 * tests rebuild the older Blowfish form and the sealed form with the Nettle primitives, not with
 * the program's own cipher code. Each fixture test gets its own temporary folder. WriteSample
 * writes one document holding every value type, and ExpectSample checks that a reader sees exactly
 * that document. The remaining tests damage, cut, forge or re-save images and check that opening
 * either throws EvlkDocumentError, with a translated message naming the file, or loads the same
 * content.
 */
#include <gtest/gtest.h>
#include <nettle/aes.h>
#include <nettle/blowfish.h>
#include <nettle/ctr.h>
#include <nettle/hmac.h>
#include <nettle/pbkdf2.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "core/vlkFileUtil.h"
#include "core/vlkTranslate.h"
#include "fit/CvlkIniFile.h"
#include "fit/vlkSealedImage.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

// Reinterprets the view's characters as bytes for the Nettle calls; the result lives only as long
// as the viewed text.
const std::uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// Blowfish in CFB mode over whole blocks from the published definitions (key:
// SHA-1 of the pass phrase, initial value: the encrypted zero block), run on
// bytes 4 to the end of an image, so the older format does not depend on our
// own cipher code.
std::string BlowfishCfb(std::string image, std::string_view passPhrase, bool encipher) {
  // The 20-byte SHA-1 digest of the pass phrase is used directly as the Blowfish key.
  std::array<std::uint8_t, 20> key;
  sha1_ctx sha;
  sha1_init(&sha);
  sha1_update(&sha, passPhrase.size(), Bytes(passPhrase));
  sha1_digest(&sha, key.size(), key.data());
  blowfish_ctx bf;
  blowfish_set_key(&bf, key.size(), key.data());
  std::array<std::uint8_t, 8> previous{}, stream{};
  // The initial value is the zero block enciphered in place.
  blowfish_encrypt(&bf, 8, previous.data(), previous.data());
  // Bytes 0 to 3 (the format id) stay in the clear, so the stream starts at byte 4 and runs in
  // 8-byte steps.
  for (std::size_t at = 4; at < image.size(); at += 8) {
    // The key stream for each block is the encryption of the previous ciphertext block.
    blowfish_encrypt(&bf, 8, stream.data(), previous.data());
    // A final block shorter than 8 bytes takes only as many stream bytes as it has, and it never
    // feeds the chain.
    const std::size_t n = std::min<std::size_t>(8, image.size() - at);
    // When deciphering, the ciphertext must be saved before the XOR overwrites it; when
    // enciphering, it exists only after the XOR.
    if (!encipher && n == 8) std::memcpy(previous.data(), &image[at], 8);
    for (std::size_t i = 0; i < n; ++i) image[at + i] = static_cast<char>(image[at + i] ^ stream[i]);
    if (encipher && n == 8) std::memcpy(previous.data(), &image[at], 8);
  }
  return image;
}

using Key = std::array<std::uint8_t, 32>;

// One-shot HMAC-SHA256 with a 32-byte key, returning the 32-byte tag; it derives the sub-keys and
// checks the MAC.
Key HmacSha256(const Key& key, std::string_view data) {
  hmac_sha256_ctx context;
  hmac_sha256_set_key(&context, key.size(), key.data());
  hmac_sha256_update(&context, data.size(), Bytes(data));
  Key mac;
  hmac_sha256_digest(&context, mac.size(), mac.data());
  return mac;
}

// Returns the full 32-byte SHA-256 digest as a string, so callers can take a prefix with substr.
std::string Sha256(std::string_view data) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, data.size(), Bytes(data));
  std::string digest(32, '\0');
  sha256_digest(&context, 32, reinterpret_cast<std::uint8_t*>(digest.data()));
  return digest;
}

class FluidDocumentFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent runs and different tests from sharing a folder.
    folder_ = fs::temp_directory_path() / ("quelvor-fld-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run that failed before TearDown.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }

  // A small document of every value type.
  std::string WriteSample(bool cipher = true, const std::string& passPhrase = std::string(DefaultDocumentPassPhrase)) {
    // Every call writes the same path, so callers read the bytes before the next call overwrites
    // them.
    const std::string path = File("sample.quelvorfld");
    TvlkIniFile ini(path, passPhrase, TDocumentStart::Empty);
    // Cipher false gives the plain image with the all-0xFF id; true gives an enciphered or sealed
    // one, depending on the phrase.
    ini.Cipher = cipher;
    ini.WriteString("General", "FluidName", "Propylene glycol - water");
    ini.WriteBool("General", "PureFluid", false);
    ini.WriteInteger("Rho", "NRow", -7);
    ini.WriteFloat("Mu", "Units", 1e-5);
    ini.WriteBinary("Rho", "Values", std::vector<std::uint8_t>{0, 1, 2, 255});
    ini.WriteStrings("Notes", "Lines", {"first", "", "third"});
    // Nothing reaches the disk until UpdateFile.
    ini.UpdateFile();
    return path;
  }

  fs::path folder_;
};

// Checks that every value written by WriteSample reads back unchanged, including the exact float
// bits and the binary bytes.
void ExpectSample(const TvlkIniFile& ini) {
  EXPECT_EQ(ini.ReadString("General", "FluidName", "?"), "Propylene glycol - water");
  EXPECT_FALSE(ini.ReadBool("General", "PureFluid", true));
  EXPECT_EQ(ini.ReadInteger("Rho", "NRow", 0), -7);
  EXPECT_EQ(ini.ReadFloat("Mu", "Units", 0), 1e-5);
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(ini.ReadBinary("Rho", "Values", bytes));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 1, 2, 255}));
  // Seeded with a stale entry to prove that ReadStrings replaces the vector rather than appending
  // to it.
  std::vector<std::string> lines{"keep"};
  ini.ReadStrings("Notes", "Lines", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "", "third"}));
  std::vector<std::string> sections = ini.ReadSections();
  // Only the first four sections are compared, so a document with later added sections still
  // passes.
  sections.resize(std::min<std::size_t>(sections.size(), 4));
  EXPECT_EQ(sections, (std::vector<std::string>{"General", "Rho", "Mu", "Notes"}));
}

TEST_F(FluidDocumentFile, EncipheredAndPlainImagesReadBackEveryValueType) {
  for (const bool cipher : {true, false}) {
    const std::string path = WriteSample(cipher);
    const std::string bytes = ReadFileBytes(path);
    // An enciphered image starts with the little-endian id 5, a plain one with four 0xFF bytes.
    EXPECT_EQ(bytes.substr(0, 4), cipher ? std::string("\x05\0\0\0", 4) : std::string("\xFF\xFF\xFF\xFF"));
    // The value is true exactly when the text is absent, which must hold only for the enciphered
    // image.
    EXPECT_EQ(bytes.find("glycol") == std::string::npos, cipher) << "the text shows only in a plain image";
    const TvlkIniFile ini(path);
    EXPECT_EQ(ini.Origin(), cipher ? TDocumentOrigin::Enciphered : TDocumentOrigin::Plain);
    ExpectSample(ini);
  }
}

// Deciphers an image by hand and reads its layout.
TEST_F(FluidDocumentFile, ImageLayoutFollowsTheCipherAndBodyFormat) {
  // The image holds one section "S" with one integer item; 0x01020304 makes the little-endian byte
  // order visible in the body.
  const std::string path = File("layout.quelvorfld");
  {
    TvlkIniFile ini(path);
    ini.WriteInteger("S", "k", 0x01020304);
    ini.UpdateFile();
  }
  const std::string file = BlowfishCfb(ReadFileBytes(path), DefaultDocumentPassPhrase, false);
  const std::vector<std::uint8_t> image(file.begin(), file.end());
  // 12 header bytes (id plus a 4-byte check value written twice), a 4-byte section count, 13 for
  // the name, 17 for the item, and a 20-byte digest: 66 in all.
  ASSERT_EQ(image.size(), 12u + 4 + (8 + 1 + 4) + (8 + 1 + 4 + 4) + 20);
  // Drops the id, so the check value sits at plain[0..3] and its copy at plain[4..7].
  const std::vector<std::uint8_t> plain(image.begin() + 4, image.end());
  EXPECT_EQ(0, std::memcmp(plain.data(), plain.data() + 4, 4)) << "check value written twice";
  // The body lies between the 8 check bytes and the trailing 20-byte SHA-1 digest.
  const std::vector<std::uint8_t> body(plain.begin() + 8, plain.end() - 20);
  // Names and keys carry an 8-byte length, counts and item sizes a 4-byte one, all little-endian.
  const std::vector<std::uint8_t> expected{1, 0, 0, 0,                          // one section
                                           1, 0, 0, 0, 0, 0, 0, 0, 'S',         // its name
                                           1, 0, 0, 0,                          // one item
                                           1, 0, 0, 0, 0, 0, 0, 0, 'k',         // its key
                                           4, 0, 0, 0, 4, 3, 2, 1};             // size, data
  EXPECT_EQ(body, expected);
  std::array<std::uint8_t, 20> digest;
  sha1_ctx sha;
  sha1_init(&sha);
  sha1_update(&sha, body.size(), body.data());
  sha1_digest(&sha, digest.size(), digest.data());
  // The digest covers only the body, not the header or the check value.
  EXPECT_TRUE(std::equal(digest.begin(), digest.end(), plain.end() - 20)) << "body digest follows the body";
}

// Checks and deciphers a sealed image by hand from the published algorithms
// (PBKDF2-HMAC-SHA256, HMAC-SHA256, SHA-256, AES-256 in CTR mode), so the
// format does not depend on our own code.
TEST_F(FluidDocumentFile, SealedImageLayoutFollowsThePublishedAlgorithms) {
  // A phrase other than the built-in one makes the save produce the sealed form.
  const std::string path = File("sealed.quelvorfld");
  {
    TvlkIniFile ini(path, "pass phrase");
    ini.WriteInteger("S", "k", 0x01020304);
    ini.UpdateFile();
  }
  const std::string image = ReadFileBytes(path);
  const std::vector<std::uint8_t> expected{1, 0, 0, 0,                          // one section
                                           1, 0, 0, 0, 0, 0, 0, 0, 'S',         // its name
                                           1, 0, 0, 0,                          // one item
                                           1, 0, 0, 0, 0, 0, 0, 0, 'k',         // its key
                                           4, 0, 0, 0, 4, 3, 2, 1};             // size, data
  // Sealed layout: a 76-byte header, the 34-byte enciphered body, and a 32-byte MAC, 142 bytes in
  // all.
  ASSERT_EQ(image.size(), 76 + expected.size() + 32);
  EXPECT_EQ(image.substr(0, 4), std::string("\0\1\0\0", 4));
  // Bytes 4 to 7 hold the little-endian PBKDF2 round count.
  EXPECT_EQ(image.substr(4, 4), std::string("\x40\x42\x0F\0", 4)) << "a million rounds";
  // Bytes 40 to 43 hold the body length, 0x22 = 34 = expected.size().
  EXPECT_EQ(image.substr(40, 4), std::string("\x22\0\0\0", 4)) << "body length";
  // Bytes 60 to 75 are the first 16 bytes of SHA-256 over bytes 0 to 59.
  EXPECT_EQ(image.substr(60, 16), Sha256(image.substr(0, 60)).substr(0, 16)) << "header digest";

  Key master;
  // 11 is the length of "pass phrase"; the 16-byte salt is at bytes 8 to 23.
  pbkdf2_hmac_sha256(11, Bytes("pass phrase"), 1'000'000, 16, Bytes(image) + 8, master.size(), master.data());
  // Three sub-keys come from the master key through HMAC under fixed labels, so no derived key is
  // used for two purposes.
  const Key cipherKey = HmacSha256(master, "quelvor document cipher");
  const Key macKey = HmacSha256(master, "quelvor document mac");
  const Key check = HmacSha256(master, "quelvor document key check");
  // Bytes 44 to 59 hold the first 16 bytes of the key-check value.
  EXPECT_EQ(0, std::memcmp(image.data() + 44, check.data(), 16)) << "key check";
  // The MAC covers the header and the ciphertext, everything except itself.
  const Key mac = HmacSha256(macKey, std::string_view(image).substr(0, image.size() - 32));
  EXPECT_EQ(0, std::memcmp(image.data() + image.size() - 32, mac.data(), 32)) << "MAC over everything before it";

  aes256_ctx aes;
  aes256_set_encrypt_key(&aes, cipherKey.data());
  std::array<std::uint8_t, 16> counter;
  // The 16-byte nonce at bytes 24 to 39 is the initial CTR counter block.
  std::memcpy(counter.data(), image.data() + 24, 16);
  std::vector<std::uint8_t> body(expected.size());
  ctr_crypt(&aes, reinterpret_cast<nettle_cipher_func*>(&aes256_encrypt), AES_BLOCK_SIZE, counter.data(), body.size(),
            body.data(), Bytes(image) + 76);
  EXPECT_EQ(body, expected);

  // Reopens and saves with no change; the comma operator makes the read happen after the save.
  const std::string again = (TvlkIniFile(path, "pass phrase").UpdateFile(), ReadFileBytes(path));
  // Bytes 8 to 39 (salt and nonce) must differ between two saves of the same content.
  EXPECT_NE(again.substr(8, 32), image.substr(8, 32)) << "a fresh salt and nonce per save";
}

// Under a pass phrase of the user's own: opens only with it; a changed byte
// anywhere is reported as changed, never as another pass phrase; a cut file
// as cut short; a hostile round count is refused before any key is derived.
TEST_F(FluidDocumentFile, SealedDocumentTellsWrongPhraseChangesAndCutsApart) {
  // A sample sealed under an own phrase serves as the good image that every case changes.
  const std::string path = WriteSample(true, "site secret");
  const std::string good = ReadFileBytes(path);
  ASSERT_EQ(good.substr(0, 4), std::string("\0\1\0\0", 4));
  const auto flipped = [&](std::size_t at) {
    std::string bad = good;
    // Each flipped byte picks one header field by its offset: 1 id, 5 rounds, 8 salt, 39 nonce, 40
    // body length, 50 key check, 75 header digest, 76 and later body, last byte MAC.
    bad[at] = static_cast<char>(bad[at] ^ 0x10);
    return bad;
  };
  const auto withRounds = [&](std::uint32_t rounds) {  // a forged header, digest and all
    std::string bad = good;
    for (int i = 0; i < 4; ++i) bad[4 + i] = static_cast<char>(rounds >> (8 * i));
    // Recomputes the header digest after the round count is changed, so only the round check
    // itself can refuse the forged image.
    return bad.replace(60, 16, Sha256(bad.substr(0, 60)).substr(0, 16));
  };
  // The id case needs only "damaged", which "changed or damaged" also contains.
  const std::string changed = "changed or damaged", damaged = "damaged", cut = "cut short";
  struct Case {
    const char* what;
    std::string bytes;
    std::string passPhrase;
    std::string message;  // part of the refusal; empty when it opens
  };
  const std::vector<Case> cases{
      {"right phrase", good, "site secret", ""},
      {"wrong phrase", good, "site secreT", "another pass phrase"},
      {"built-in phrase", good, std::string(DefaultDocumentPassPhrase), "another pass phrase"},
      {"id", flipped(1), "site secret", damaged},
      {"rounds", flipped(5), "site secret", changed},
      {"salt", flipped(8), "site secret", changed},
      {"nonce", flipped(39), "site secret", changed},
      {"body length", flipped(40), "site secret", changed},
      {"key check", flipped(50), "site secret", changed},
      {"header digest", flipped(75), "site secret", changed},
      {"body, first byte", flipped(76), "site secret", changed},
      {"body, middle", flipped(good.size() / 2), "site secret", changed},
      {"MAC", flipped(good.size() - 1), "site secret", changed},
      {"a byte added", good + '\0', "site secret", changed},
      {"cut in the header", good.substr(0, 40), "site secret", cut},
      {"cut after the header", good.substr(0, 76), "site secret", cut},
      {"cut in the MAC", good.substr(0, good.size() - 1), "site secret", cut},
      {"no rounds", withRounds(0), "site secret", "0 key derivation rounds"},
      {"endless rounds", withRounds(0xFFFFFFFF), "site secret", "4294967295 key derivation rounds"},
  };
  const std::string probe = File("probe.quelvorfld");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reuses one probe path, so every message must contain that path.
    WriteFileAtomically(probe, c.bytes, false);
    const auto start = std::chrono::steady_clock::now();
    try {
      const TvlkIniFile ini(probe, c.passPhrase);
      EXPECT_TRUE(c.message.empty()) << "opened";
      EXPECT_EQ(ini.Origin(), TDocumentOrigin::Sealed);
      ExpectSample(ini);
    } catch (const EvlkDocumentError& e) {
      const std::string message = e.what();
      EXPECT_FALSE(c.message.empty()) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
      EXPECT_NE(message.find(probe), std::string::npos) << message;
      if (c.message != "another pass phrase") {
        // Damage, cuts and round counts must never be blamed on the pass phrase.
        EXPECT_EQ(message.find("pass phrase"), std::string::npos) << message;
      }
    }
    // This matches "no rounds", "endless rounds" and the flipped "rounds" case; all three must be
    // refused well before a million PBKDF2 rounds could run.
    if (std::string(c.what).ends_with("rounds")) {
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << "no key was derived";
    }
  }
}

// Documents of the older forms (plain, Blowfish under the phrase or under the
// built-in one) still open under a phrase of the user's own and are sealed on
// their next save; the built-in phrase keeps writing the Blowfish form.
TEST_F(FluidDocumentFile, OlderDocumentsOpenUnderAnOwnPhraseAndAreSealedOnSaving) {
  // Both reads happen before the next WriteSample call overwrites the shared sample path.
  const std::string plain = ReadFileBytes(WriteSample(false));
  const std::string builtIn = ReadFileBytes(WriteSample(true));
  std::string blowfish = plain;
  // Puts id 5 and a check value written twice in place of the plain 12-byte header; the body and
  // digest stay as they are.
  blowfish.replace(0, 12, std::string("\5\0\0\0\x11\x22\x33\x44\x11\x22\x33\x44", 12));
  blowfish = BlowfishCfb(blowfish, "site secret", true);
  const std::string path = File("older.quelvorfld");
  WriteFileAtomically(path, blowfish, false);
  for (const std::string& passPhrase : {std::string(DefaultDocumentPassPhrase), std::string("other secret")}) {
    // A Blowfish image made under the user's phrase must not open under the built-in phrase or
    // under another phrase.
    EXPECT_THROW(TvlkIniFile(path, passPhrase), EvlkDocumentError) << passPhrase;
  }
  // All three older images (plain, Blowfish under the phrase, Blowfish under the built-in phrase)
  // must open under "site secret".
  for (const auto& [bytes, origin] : {std::pair{plain, TDocumentOrigin::Plain}, {blowfish, TDocumentOrigin::Enciphered},
                                      {builtIn, TDocumentOrigin::Enciphered}}) {
    WriteFileAtomically(path, bytes, false);
    {
      TvlkIniFile ini(path, "site secret");
      EXPECT_EQ(ini.Origin(), origin);
      ExpectSample(ini);
      ini.Cipher = true;
      ini.UpdateFile();
    }
    // A save under an own phrase with Cipher set writes the sealed id, whatever the form it was
    // read from.
    EXPECT_EQ(ReadFileBytes(path).substr(0, 4), std::string("\0\1\0\0", 4));
    const TvlkIniFile sealed(path, "site secret");
    EXPECT_EQ(sealed.Origin(), TDocumentOrigin::Sealed);
    ExpectSample(sealed);
  }
  // The built-in phrase still produces the Blowfish id 5.
  EXPECT_EQ(builtIn.substr(0, 4), std::string("\5\0\0\0", 4));
}

// Whether a catalogue source translates text (a one-line msgid).
bool Translates(const std::string& poFile, const std::string& text) {
  // Reads the whole catalogue; a missing file gives empty content and so false.
  std::ifstream in(poFile);
  std::stringstream content;
  content << in.rdbuf();
  std::string escaped;
  // Only double quotes are escaped, so the check holds only for one-line texts without other
  // escapes.
  for (const char c : text) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
  const std::string entry = "msgid \"" + escaped + "\"\nmsgstr \"";
  const std::size_t at = content.str().find(entry);
  // The entry counts as translated only when the msgstr does not close at once, that is, when it
  // is not empty.
  return at != std::string::npos && content.str().compare(at + entry.size(), 1, "\"") != 0;
}

// Every refusal names the file and goes through the catalogues, and both
// shipped languages translate it.
TEST_F(FluidDocumentFile, RefusalsNameTheFileInTheUsersLanguage) {
  // Read before the next WriteSample call overwrites the same sample path.
  const std::string sealed = ReadFileBytes(WriteSample(true, "site secret"));
  std::string blowfish = ReadFileBytes(WriteSample(false));
  blowfish.replace(0, 12, std::string("\5\0\0\0\1\2\3\4\1\2\3\4", 12));
  blowfish = BlowfishCfb(blowfish, "site secret", true);
  // Refusal causes: an empty file, a plain count of 2^31 - 1 sections, unknown id 6, a wrong
  // phrase for Blowfish and for sealed, a sealed image cut to 100 bytes, and one with its tail
  // overwritten.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "site secret"},
      {std::string("\xFF\xFF\xFF\xFF\0\0\0\0\0\0\0\0\xFF\xFF\xFF\x7F", 16), "site secret"},
      {std::string("\x06\0\0\0abcdefgh", 12), "site secret"},
      {blowfish, "other secret"},
      {sealed, "other secret"},
      {sealed.substr(0, 100), "site secret"},
      {sealed.substr(0, 100) + std::string(sealed.size() - 100, 'x'), "site secret"},
  };
  std::vector<std::string> lookedUp;
  // The translator wraps every looked-up text in angle brackets and records it, so a message built
  // outside the catalogue would show no brackets.
  SetTextTranslator([&](std::string_view, std::string_view text) {
    lookedUp.emplace_back(text);
    return "<" + std::string(text) + ">";
  });
  const std::string probe = File("refused.quelvorfld");
  std::vector<std::string> messages;
  const auto refusal = [&](const std::string& passPhrase) {
    try {
      TvlkIniFile ini(probe, passPhrase);
    } catch (const EvlkDocumentError& e) {
      return std::string(e.what());
    }
    return std::string("opened");
  };
  for (const auto& [bytes, passPhrase] : cases) {
    WriteFileAtomically(probe, bytes, false);
    messages.push_back(refusal(passPhrase));
  }
  std::ofstream(probe, std::ios::trunc).close();
  // The file is sparse, so passing the size limit by one byte costs no disk space.
  fs::resize_file(probe, MaxDocumentFileSize + 1);  // sparse
  messages.push_back(refusal("site secret"));
  // Restores the default translator before any expectation can stop the test.
  SetTextTranslator({});

  for (const std::string& message : messages) {
    // The whole message, file name included, must come from one catalogue lookup, with the path
    // filled into the translated text.
    EXPECT_TRUE(message.starts_with("<") && message.ends_with(">")) << message;
    EXPECT_NE(message.find(probe), std::string::npos) << message;
  }
  for (const std::string& text : lookedUp) {
    for (const char* language : {"de", "fr"}) {
      EXPECT_TRUE(Translates(std::string(QUELVOR_SOURCE_DIR) + "/po/" + language + "/QuelvorFit.po", text))
          << language << ": " << text;
    }
  }
}

TEST_F(FluidDocumentFile, ItemsFollowTheirTypeRules) {
  // A new path; the tests work in memory and never save.
  TvlkIniFile ini(File("items.quelvorfld"));
  ini.WriteString("General", "FluidName", "Water");
  // Section and key names match without regard to case; the rewrite replaces the value and keeps
  // the first spelling.
  ini.WriteString("general", "fluidname", "Brine");  // replaces, keeps the stored spelling
  EXPECT_EQ(ini.ReadString("GENERAL", "FLUIDNAME", ""), "Brine");
  EXPECT_EQ(ini.ReadSection("General"), std::vector<std::string>{"FluidName"});

  std::vector<std::uint8_t> bytes;
  ini.WriteString("S", "Empty", "");
  ASSERT_TRUE(ini.ReadBinary("S", "Empty", bytes));
  // An empty string is stored as a single zero byte.
  EXPECT_EQ(bytes, std::vector<std::uint8_t>{0});
  ini.WriteString("S", "Zero", std::string("ab\0cd", 5));
  // Reading a string stops at the first zero byte.
  EXPECT_EQ(ini.ReadString("S", "Zero", ""), "ab");
  ini.WriteInteger("S", "Zero", 7);  // an integer over a string: four bytes in place
  ASSERT_TRUE(ini.ReadBinary("S", "Zero", bytes));
  EXPECT_EQ(bytes.size(), 4u);
  // The replaced item keeps its place, so the order stays Empty, Zero.
  EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"Empty", "Zero"}));
  // A one-byte bool is too short for an integer or a float, so both reads return their defaults.
  ini.WriteBool("S", "Flag", true);  // items shorter than the type read as the default
  EXPECT_EQ(ini.ReadFloat("S", "Flag", 2.5), 2.5);
  EXPECT_EQ(ini.ReadInteger("S", "Flag", 9), 9);
  EXPECT_FALSE(ini.ReadBinary("S", "Missing", bytes));
  // The buffer still holds the 4 bytes from the last successful read.
  EXPECT_EQ(bytes.size(), 4u) << "a missing item leaves the buffer";

  // Deleting takes names in any case, like writing and reading.
  ini.DeleteKey("s", "zero");
  EXPECT_FALSE(ini.ValueExists("S", "Zero"));
  ini.EraseSection("s");
  EXPECT_FALSE(ini.SectionExists("S"));
}

TEST_F(FluidDocumentFile, OpeningNeverWritesAndAFailedCheckKeepsTheFile) {
  const std::string path = WriteSample();
  const std::string before = ReadFileBytes(path);
  const auto time = fs::last_write_time(path);
  {
    // Opened, changed and destroyed without UpdateFile.
    TvlkIniFile ini(path);
    ini.WriteString("General", "FluidName", "changed but never saved");
  }
  EXPECT_EQ(ReadFileBytes(path), before);
  // The modification time also stays, so nothing rewrote the file with equal bytes.
  EXPECT_EQ(fs::last_write_time(path), time);

  // Overwrites the same sample path with a sealed image.
  const std::string sealed = ReadFileBytes(WriteSample(true, "one phrase"));
  // A refused pass phrase must leave the file untouched.
  EXPECT_THROW(TvlkIniFile(path, "another phrase"), EvlkDocumentError);
  EXPECT_EQ(ReadFileBytes(path), sealed);
}

TEST_F(FluidDocumentFile, SavingAgainKeepsSectionsAndChangesTheCheckValue) {
  const std::string path = WriteSample();
  const std::string first = ReadFileBytes(path);
  {
    TvlkIniFile ini(path);
    ini.WriteInteger("Extra", "Key", 1);
    ini.UpdateFile();
  }
  const TvlkIniFile ini(path);
  ExpectSample(ini);
  // A section added later is appended after the existing ones.
  EXPECT_EQ(ini.ReadSections().back(), "Extra");
  EXPECT_EQ(ini.ReadInteger("Extra", "Key", 0), 1);
  // Bytes 4 to 11, the check value written twice, differ between two saves.
  EXPECT_NE(ReadFileBytes(path).substr(4, 8), first.substr(4, 8));
}

TEST_F(FluidDocumentFile, TextIniFileOpensInTextMode) {
  const std::string path = File("text.quelvorfld");
  // CRLF text with no binary id is read as a text ini file.
  WriteFileAtomically(path, std::string_view("[General]\r\nFluidName=Water\r\nPureFluid=1\r\n"));
  const TvlkIniFile ini(path);
  EXPECT_TRUE(ini.TextMode());
  EXPECT_EQ(ini.ReadString("General", "FluidName", ""), "Water");
  EXPECT_TRUE(ini.ReadBool("General", "PureFluid", false));
  std::vector<std::uint8_t> bytes;
  // Binary reads are refused in text mode.
  EXPECT_FALSE(ini.ReadBinary("General", "FluidName", bytes));
}

TEST_F(FluidDocumentFile, EmptyDocumentImageIsHeaderCountAndDigest) {
  TvlkIniFile ini(File("empty.quelvorfld"));
  // A path with no file opens as a new, empty document.
  EXPECT_EQ(ini.Origin(), TDocumentOrigin::NewFile);
  ini.UpdateFile();
  // 12 header bytes, a zero section count and a 20-byte digest: 36 bytes.
  EXPECT_EQ(ReadFileBytes(File("empty.quelvorfld")).size(), 12u + 4 + 20);
  EXPECT_TRUE(TvlkIniFile(File("empty.quelvorfld")).ReadSections().empty());
}

// Every cut and every changed byte is reported, or (for a cut that drops
// only the digest, or a change in the unused check block of a plain image)
// loads the very same content: never a different document.
TEST_F(FluidDocumentFile, TruncatedOrGarbledImagesAreReportedNeverMisread) {
  // Runs for both the enciphered and the plain image, since each has its own integrity checks.
  for (const bool cipher : {true, false}) {
    const std::string path = WriteSample(cipher);
    const std::string good = ReadFileBytes(path);
    const std::string probe = File("probe.quelvorfld");
    const auto expectReportedOrSame = [&](const std::string& bytes, const std::string& what) {
      WriteFileAtomically(probe, bytes, false);
      try {
        // Opening may throw; if it opens, it must hold the full sample, never a different
        // document.
        const TvlkIniFile ini(probe);
        SCOPED_TRACE(what);
        ExpectSample(ini);
      } catch (const EvlkDocumentError&) {
      }
    };
    // Every prefix from 0 bytes up to one short of the full image.
    for (std::size_t length = 0; length < good.size(); ++length)
      expectReportedOrSame(good.substr(0, length), "cut to " + std::to_string(length));
    // A fixed seed makes the changed bytes repeat on every run.
    std::mt19937 random(49);
    for (std::size_t at = 0; at < good.size(); ++at) {
      std::string bad = good;
      // XOR with 1 to 255 is never zero, so each position really changes.
      bad[at] = static_cast<char>(bad[at] ^ static_cast<char>(1 + random() % 255));
      expectReportedOrSame(bad, "byte " + std::to_string(at) + " changed");
    }
  }
}

TEST_F(FluidDocumentFile, HostileBodiesAndRandomFilesCrashNothing) {
  const std::string probe = File("hostile.quelvorfld");
  const auto plain = [](std::vector<std::uint8_t> body) {
    std::string bytes("\xFF\xFF\xFF\xFF\0\0\0\0\0\0\0\0", 12);
    bytes.append(body.begin(), body.end());
    return bytes;
  };
  const std::vector<std::string> cases{
      plain({0xFF, 0xFF, 0xFF, 0x7F}),                                      // 2^31 - 1 sections
      plain({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),  // name of 2^63 - 1 bytes
      plain({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 'S', 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 'k', 0xFF, 0xFF, 0xFF,
             0x7F}),                                                        // item larger than the file
      plain({0xFF, 0xFF, 0xFF, 0xFF}),                                      // negative count
      std::string("\x05\0\0\0", 4),                                         // header cut short
      std::string("\x02\0\0\0abcdefgh", 12),                                // an id of no cipher, not text
      std::string("\x06\0\0\0abcdefgh", 12),                                // a cipher this program lacks
  };
  for (const std::string& bytes : cases) {
    WriteFileAtomically(probe, bytes, false);
    // Each case must be refused with the document error, not any other exception or a crash.
    EXPECT_THROW(TvlkIniFile{probe}, EvlkDocumentError);
  }
  std::mt19937 random(4949);
  for (int n = 0; n < 300; ++n) {
    // Random lengths from 0 to 199 bytes of random content.
    std::string bytes(random() % 200, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    // Every third file with at least 4 bytes gets a real id, the enciphered one for odd n and the
    // plain one for even n, so the random bytes reach the decoders past the id check.
    if (n % 3 == 0 && bytes.size() >= 4) std::memcpy(bytes.data(), n % 2 ? "\x05\0\0\0" : "\xFF\xFF\xFF\xFF", 4);
    WriteFileAtomically(probe, bytes, false);
    try {
      const TvlkIniFile ini(probe);
      // Any image that opens must also list its sections without failing.
      ini.ReadSections();
    } catch (const EvlkDocumentError&) {
    }
  }
}

}  // namespace
}  // namespace quelvor
