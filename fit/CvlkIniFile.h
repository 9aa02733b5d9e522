#pragma once
// Store of the data-fit program's fluid documents (*.quelvorfld): sections of
// typed binary items, held in memory and saved as one image
//
//   i32 cipher id (5 = Blowfish; -1 = plain), 8-byte check block, body:
//   i32 section count, per section i64 name length, name, i32 item count,
//   per item i64 key length, key, i32 size, data
//
// all little-endian. Under the built-in pass phrase the image runs bytes 4 to
// the end through Blowfish in CFB mode (key: SHA-1 of the pass phrase;
// initial value: the encryption of a zero block); the check block is a random
// 32-bit value written twice, so a wrong pass phrase shows at once. After the
// body the writer appends the SHA-1 digest of the body (on the same cipher
// chain), so damage anywhere is found; a body without it still reads. Every
// installation shares that phrase, so such an image is obfuscated, not
// protected.
//
// Under a pass phrase of the user's own the body is written as a sealed image
// (fit/vlkSealedImage.h: salted slow key derivation, AES-256, HMAC-SHA256).
// Older images under such a phrase still read and are sealed on the next save.
//
// A text ini file opens in its place (text mode): every typed value is then a
// text key of the base class, and the binary items stay empty.
//
// Opening never writes; UpdateFile replaces the file in one step.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/CvlkSafeIniFile.h"
#include "core/vlkExistingFile.h"

namespace quelvor {

// Pass phrase of documents when the settings name none. Documents written
// with one pass phrase cannot be read with another.
inline constexpr std::string_view DefaultDocumentPassPhrase = "Qv-Fld-2026";

// A pass phrase the user set: documents under it are sealed.
inline bool IsOwnPassPhrase(std::string_view passPhrase) { return passPhrase != DefaultDocumentPassPhrase; }

inline constexpr std::int32_t BlowfishCipherId = 5;
inline constexpr std::int32_t PlainImageId = -1;
inline constexpr std::size_t DocumentHeaderSize = 12;
// Larger files are refused before they are read.
inline constexpr std::uintmax_t MaxDocumentFileSize = 256u << 20;

// A file that exists but is not a readable document: cut short, damaged,
// written with another pass phrase or with a cipher this program lacks. The
// message names the file and the cause.
class EvlkDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file as a window last read or wrote it: what the system says of it and
// a digest of its bytes, to tell a change made elsewhere.
struct TKnownFile {
  TFileStamp Stamp;
  std::string Digest;
};

// The digest a TKnownFile keeps: of bytes read already, or of at most
// maxBytes read from file (throws EvlkFileError as TExistingFile::ReadEach).
std::string DigestOfBytes(std::string_view bytes);
std::string DigestOfFile(TExistingFile& file, std::uintmax_t maxBytes);
// The file place holds, known as just written with bytes; nothing when
// place holds none.
std::optional<TKnownFile> KnownWritten(const TDocumentPlace& place, std::string_view bytes);

// What the file held when the object was created: Enciphered is the
// Blowfish image, Sealed the one of a pass phrase of the user's own.
enum class TDocumentOrigin { NewFile, Enciphered, Sealed, Plain, TextIni };

// Whether creating the object reads its file (a missing one starts a new
// document; OpenFile refuses it) or starts an empty document that will
// replace it.
enum class TDocumentStart { LoadFile, OpenFile, Empty };

class TvlkIniFile : public TvlkSafeIniFile {
 public:
  // Loads fileName when it exists. Throws EvlkDocumentError for a file that
  // is not a readable document and EvlkFileError for one that cannot be read
  // (EvlkNoSuchFile, with OpenFile, for one that is not there).
  // With from, the file is read there (a name in a held folder), not walked to again.
  explicit TvlkIniFile(std::string fileName, std::string passPhrase = std::string(DefaultDocumentPassPhrase),
                       TDocumentStart start = TDocumentStart::LoadFile, const TFileSpot* from = nullptr);
  // Writes nothing (saving is UpdateFile's job alone).
  ~TvlkIniFile() override;

  const std::string& Path() const { return fileName_; }
  TDocumentOrigin Origin() const { return origin_; }
  // The file as it was read, opened once, or as UpdateFile wrote it through
  // Place (the bytes written and the file Place then holds); nothing for a
  // new document.
  const std::optional<TKnownFile>& Known() const { return known_; }
  // The folder and the file it was read from, held; nothing for a new document.
  TDocumentPlace TakePlace() { return std::move(place_); }
  bool TextMode() const { return origin_ == TDocumentOrigin::TextIni; }
  // Images are written enciphered unless switched off (then plain, id -1):
  // sealed under a pass phrase of the user's own, else with Blowfish.
  bool Cipher = true;
  // The document's place, aimed at the file's name: the binary image is
  // written there and keeps the held file's mode; it then holds the file
  // written (see WriteFileAtomically).
  TDocumentPlace* Place = nullptr;

  // The image UpdateFile writes in binary mode.
  std::vector<std::uint8_t> BuildImage() const;
  // Binary mode: replaces the file with the image (a failed write keeps the
  // old file). Text mode: the base writes its text. Throws EvlkFileError.
  void UpdateFile() override;
  void Clear() override;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const override;
  void WriteString(std::string_view section, std::string_view key, std::string_view value) override;
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const override;
  void WriteInteger(std::string_view section, std::string_view key, int value) override;
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const override;
  void WriteBool(std::string_view section, std::string_view key, bool value) override;
  double ReadFloat(std::string_view section, std::string_view key, double fallback) const override;
  void WriteFloat(std::string_view section, std::string_view key, double value) override;
  // Binary mode: the list's text as one item, lines ended by CR LF; a
  // missing item leaves the lines.
  void ReadStrings(std::string_view section, std::string_view key, std::vector<std::string>& lines) const override;
  void WriteStrings(std::string_view section, std::string_view key, const std::vector<std::string>& lines) override;

  std::vector<std::string> ReadSections() const override;
  std::vector<std::string> ReadSection(std::string_view section) const override;
  bool SectionExists(std::string_view section) const override;
  bool ValueExists(std::string_view section, std::string_view key) const override;
  void DeleteKey(std::string_view section, std::string_view key) override;
  void EraseSection(std::string_view section) override;

  // Raw items; these always act on the binary store (empty in text mode).
  // ReadBinary answers false and leaves bytes alone for a missing item.
  bool ReadBinary(std::string_view section, std::string_view key, std::vector<std::uint8_t>& bytes) const;
  // The item's bytes where they are held, for a large item read once; empty
  // for a missing one.
  std::span<const std::uint8_t> BinaryView(std::string_view section, std::string_view key) const;
  void WriteBinary(std::string_view section, std::string_view key, std::span<const std::uint8_t> bytes);

 private:
  struct Item {
    std::string key;
    std::vector<std::uint8_t> data;
  };
  struct Section {
    std::string name;
    std::vector<Item> items;
  };

  void Load(bool mustExist, const TFileSpot* from);
  void LoadSealed(std::span<const std::uint8_t> image);
  // Reads the sections; returns where they end.
  std::size_t LoadBody(std::span<const std::uint8_t> body);
  const Item* FindItem(std::string_view section, std::string_view key) const;
  // The item, created at the end of its section (and the section at the end
  // of the list) when missing; an existing item keeps its place and key.
  std::vector<std::uint8_t>& PrepareValue(std::string_view section, std::string_view key);
  std::vector<std::uint8_t> BuildBody() const;

  std::string passPhrase_;
  TDocumentOrigin origin_ = TDocumentOrigin::NewFile;
  std::optional<TKnownFile> known_;
  TDocumentPlace place_;
  std::vector<Section> sections_;
  std::string fileName_;
};

}  // namespace quelvor
