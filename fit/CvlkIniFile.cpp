/*
 * Holds a document as sections of keyed byte items in memory, or hands every call to the text ini
 * base while TextMode() holds. Load opens the file once and records its stamp and digest. It then
 * picks a path from the first four bytes: a sealed image goes to LoadSealed, text-like bytes go to
 * the text store, and anything else is a plain or Blowfish-CFB image whose body LoadBody parses
 * with BodyReader. BuildBody writes the same layout back. BuildImage seals it or wraps it in a
 * header, a SHA-1 digest and optional encipherment, and UpdateFile writes the result atomically.
 */
#include "fit/CvlkIniFile.h"

#include <nettle/blowfish.h>
#include <nettle/cfb.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>

#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"
#include "fit/vlkSealedImage.h"

namespace quelvor {

namespace {

using Digest = std::array<std::uint8_t, SHA1_DIGEST_SIZE>;

// Cipher ids a document header may name; only Blowfish is read and written.
constexpr std::array<std::int32_t, 18> KnownCipherIds{1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 19, 20, 21, 22, 23, 24};

// A linear search of the table; Load only asks whether an id is in it.
bool IsKnownCipherId(std::int32_t id) {
  return std::find(KnownCipherIds.begin(), KnownCipherIds.end(), id) != KnownCipherIds.end();
}

// The volatile pointer keeps the compiler from dropping these stores to a buffer that is about to
// be freed or go out of scope.
void Wipe(void* data, std::size_t size) {
  auto* bytes = static_cast<volatile std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

// One-pass SHA-1, used both to derive the Blowfish key and to check a body's trailing digest.
Digest Sha1(std::span<const std::uint8_t> data) {
  sha1_ctx context;
  sha1_init(&context);
  sha1_update(&context, data.size(), data.data());
  Digest digest;
  sha1_digest(&context, digest.size(), digest.data());
  return digest;
}

// Blowfish in CFB mode over whole blocks; one object enciphers or deciphers
// one stream, so the chain runs on from call to call.
class BlowfishCfb {
 public:
  // The key is the SHA-1 of the phrase, so a phrase of any length gives a 20-byte key. The IV is
  // the key's encipherment of a zero block, so reader and writer derive the same IV from the
  // phrase alone.
  explicit BlowfishCfb(std::string_view passPhrase) {
    Digest key = Sha1({reinterpret_cast<const std::uint8_t*>(passPhrase.data()), passPhrase.size()});
    blowfish_set_key(&context_, key.size(), key.data());  // a weak key is still a key
    Wipe(key.data(), key.size());
    const std::array<std::uint8_t, BLOWFISH_BLOCK_SIZE> zero{};
    blowfish_encrypt(&context_, zero.size(), iv_.data(), zero.data());
  }
  // Zeroes the key schedule and the chain state so neither outlives the object.
  ~BlowfishCfb() {
    Wipe(&context_, sizeof context_);
    Wipe(iv_.data(), iv_.size());
  }
  BlowfishCfb(const BlowfishCfb&) = delete;
  BlowfishCfb& operator=(const BlowfishCfb&) = delete;

  void Encipher(std::span<std::uint8_t> data) {
    cfb_encrypt(&context_, Block(), BLOWFISH_BLOCK_SIZE, iv_.data(), data.size(), data.data(), data.data());
  }
  void Decipher(std::span<std::uint8_t> data) {
    cfb_decrypt(&context_, Block(), BLOWFISH_BLOCK_SIZE, iv_.data(), data.size(), data.data(), data.data());
  }

 private:
  // CFB uses the block cipher's encrypt direction both ways, so Blowfish encryption serves
  // Encipher and Decipher alike.
  static nettle_cipher_func* Block() { return reinterpret_cast<nettle_cipher_func*>(&blowfish_encrypt); }

  blowfish_ctx context_{};
  std::array<std::uint8_t, BLOWFISH_BLOCK_SIZE> iv_{};
};

// Deciphers stream (an image from byte 4 on) when its check block shows
// passPhrase; leaves it as it was otherwise.
bool DecipherBlowfish(std::vector<std::uint8_t>& stream, std::string_view passPhrase) {
  // Fewer than eight bytes cannot hold the check block, so no phrase matches.
  if (stream.size() < 8) return false;
  std::array<std::uint8_t, 8> check;
  std::copy_n(stream.begin(), check.size(), check.begin());
  // Only the 8-byte copy is deciphered; the stream stays as it was until the phrase is confirmed.
  BlowfishCfb(passPhrase).Decipher(check);
  // BuildImage writes the same 4-byte check value twice, so a right phrase deciphers two equal
  // halves.
  const bool matches = std::equal(check.begin(), check.begin() + 4, check.begin() + 4);
  Wipe(check.data(), check.size());
  // A second fresh object restarts the chain at the IV, because the first has moved past the check
  // block. The whole stream, check block included, is deciphered from its start.
  if (matches) BlowfishCfb(passPhrase).Decipher(stream);
  return matches;
}

template <typename T>
void PutLittle(std::vector<std::uint8_t>& out, T value) {
  using U = std::make_unsigned_t<T>;
  // Works in the unsigned type so the shifts are well defined for negative values; for int32 -2
  // the bytes written are FE FF FF FF.
  const U bits = static_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

template <typename T>
T GetLittle(const std::uint8_t* data) {
  using U = std::make_unsigned_t<T>;
  U bits = 0;
  // Bytes go in lowest first, matching PutLittle; the inner cast makes the shift happen in U
  // rather than in int.
  for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(static_cast<U>(data[i]) << (8 * i));
  return static_cast<T>(bits);
}

void PutName(std::vector<std::uint8_t>& out, std::string_view name) {
  // A name is an 8-byte little-endian length followed by its raw bytes with no terminator, as
  // BodyReader::Name expects.
  PutLittle<std::int64_t>(out, static_cast<std::int64_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
}

// tooMany: the message (untranslated) when size does not fit.
std::int32_t CountOf(std::size_t size, const char* tooMany) {
  // Counts and sizes are stored as int32, so a larger size throws rather than being written cut
  // down.
  if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw EvlkFileError(TranslateText(tooMany));
  return static_cast<std::int32_t>(size);
}

// A body that runs out before its counts and sizes say.
struct Truncated {};

// Reads a body front to back; every count and length is checked against what
// is left before anything is allocated.
class BodyReader {
 public:
  explicit BodyReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Left() const { return bytes_.size() - position_; }
  std::size_t Position() const { return position_; }

  // Bounds the count by what is left: with 100 bytes left and entries of at least 12 bytes, a
  // count above 8 throws Truncated before anything is reserved.
  std::int32_t Count(std::size_t smallestEntry) {
    const auto count = Get<std::int32_t>();
    if (count < 0 || static_cast<std::size_t>(count) > Left() / smallestEntry) throw Truncated{};
    return count;
  }
  std::string Name() {
    const auto length = Get<std::int64_t>();
    // A negative length, or one longer than the rest, throws before the string is built.
    if (length < 0 || static_cast<std::uint64_t>(length) > Left()) throw Truncated{};
    std::string name(reinterpret_cast<const char*>(bytes_.data() + position_), static_cast<std::size_t>(length));
    position_ += static_cast<std::size_t>(length);
    return name;
  }
  std::vector<std::uint8_t> Data() {
    // Item data is an int32 size followed by that many bytes, which are copied out.
    const auto size = Get<std::int32_t>();
    if (size < 0 || static_cast<std::size_t>(size) > Left()) throw Truncated{};
    const auto* start = bytes_.data() + position_;
    position_ += static_cast<std::size_t>(size);
    return {start, start + size};
  }

 private:
  template <typename T>
  T Get() {
    // Every fixed-size read checks the remaining length first, so running out anywhere surfaces as
    // Truncated.
    if (Left() < sizeof(T)) throw Truncated{};
    const T value = GetLittle<T>(bytes_.data() + position_);
    position_ += sizeof(T);
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// Smallest section entry: name length and item count; smallest item: key
// length and size.
constexpr std::size_t SmallestSection = 8 + 4;
constexpr std::size_t SmallestItem = 8 + 4;

// A text ini file holds no control characters besides tab and line ends; a
// damaged image whose id happens to name no cipher almost surely does.
bool LooksLikeText(std::string_view bytes) {
  // Bytes from 0x80 up pass, so 8-bit and UTF-8 text is accepted.
  return std::none_of(bytes.begin(), bytes.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 && b != '\t' && b != '\r' && b != '\n';
  });
}

// The text ends at the first zero byte, or at the end of the data when there is none; WriteString
// stores that zero.
std::string_view ItemText(const std::vector<std::uint8_t>& data) {
  const auto* chars = reinterpret_cast<const char*>(data.data());
  const auto zero = std::find(data.begin(), data.end(), std::uint8_t{0});
  return {chars, static_cast<std::size_t>(zero - data.begin())};
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

TvlkIniFile::TvlkIniFile(std::string fileName, std::string passPhrase, TDocumentStart start, const TFileSpot* from)
    : passPhrase_(std::move(passPhrase)), fileName_(std::move(fileName)) {
  // An Empty start loads nothing; otherwise only OpenFile makes a missing file an error.
  if (start != TDocumentStart::Empty) Load(start == TDocumentStart::OpenFile, from);
}

// Zeroes the phrase's characters before the string releases them.
TvlkIniFile::~TvlkIniFile() { Wipe(passPhrase_.data(), passPhrase_.size()); }

// SHA-256 returned as a raw 32-byte binary string, not as hex.
std::string DigestOfBytes(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  return std::string(digest.begin(), digest.end());
}

std::optional<TKnownFile> KnownWritten(const TDocumentPlace& place, std::string_view bytes) {
  TFileStamp stamp;
  // With no stamp from the place there is no known file; otherwise the stamp is paired with the
  // digest of the given bytes.
  if (!place.HeldStamp(stamp)) return std::nullopt;
  return TKnownFile{stamp, DigestOfBytes(bytes)};
}

std::string DigestOfFile(TExistingFile& file, std::uintmax_t maxBytes) {
  sha256_ctx context;
  sha256_init(&context);
  // Hashes each piece ReadEach hands over, with maxBytes passed on as its limit.
  file.ReadEach(maxBytes, [&context](std::string_view piece) {
    sha256_update(&context, piece.size(), reinterpret_cast<const std::uint8_t*>(piece.data()));
  });
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  return std::string(digest.begin(), digest.end());
}

void TvlkIniFile::Load(bool mustExist, const TFileSpot* from) {
  // Opened once: the bytes, their digest and the stamp are of one file.
  std::optional<TExistingFile> opened;
  try {
    if (from != nullptr)
      opened.emplace(from->folder, Utf8FromPath(from->name), fileName_);
    else
      opened.emplace(fileName_);
  } catch (const EvlkNoSuchFile&) {
    // A missing file is a new, empty document unless the caller required it to exist, in which
    // case the same exception is rethrown.
    if (mustExist) throw;
    return;  // a new document
  }
  // The size is checked from the stamp, before anything is read.
  if (opened->Stamp().Size > MaxDocumentFileSize)
    throw EvlkDocumentError(
        TranslateTextWith(N_("The document \"%1\" is too large to be a fluid document"), fileName_));
  const std::string file = opened->ReadAll(MaxDocumentFileSize);
  // Stamp and digest are recorded before the content is checked, so even an empty or damaged file
  // counts as known.
  known_ = TKnownFile{opened->Stamp(), DigestOfBytes(file)};
  place_ = opened->Place();
  if (file.empty()) throw EvlkDocumentError(TranslateTextWith(N_("The document \"%1\" is empty"), fileName_));

  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  // Files under four bytes get id 0 here; the checks below sort them out.
  const std::int32_t id = file.size() >= 4 ? GetLittle<std::int32_t>(bytes) : 0;
  if (file.size() >= 4 && id == SealedImageId) {
    LoadSealed({bytes, file.size()});
    return;
  }
  // The first characters of a text ini file read as an id that names no cipher.
  const bool unknownId = file.size() < 4 || (id > 0 && !IsKnownCipherId(id));
  if (file.size() >= 4 && unknownId && LooksLikeText(file)) {
    LoadFromFile(fileName_);  // the text store reads it (as TExistingFile does)
    origin_ = TDocumentOrigin::TextIni;
    return;
  }
  const std::string damaged = TranslateTextWith(N_("The document \"%1\" is damaged or cut short"), fileName_);
  // Lands here for a file under four bytes, a file with an unknown id that holds control
  // characters, or a header cut short.
  if (unknownId || file.size() < DocumentHeaderSize) throw EvlkDocumentError(damaged);
  // Ids of 0 or below skip this check and the decipher step, and load as plain.
  if (id > 0 && id != BlowfishCipherId)
    throw EvlkDocumentError(TranslateTextWith(
        N_("The document \"%1\" is enciphered with cipher %2, which this program cannot read"), fileName_,
        std::to_string(id)));

  // The stream starts after the 4-byte id: an 8-byte check block, then the body and possibly its
  // digest.
  std::vector<std::uint8_t> stream(bytes + 4, bytes + file.size());
  // Under a phrase of the user's own, a document of the built-in phrase still
  // opens (that phrase protects nothing), so setting a phrase locks no one
  // out of their own older documents; saving seals it.
  if (id > 0 && !DecipherBlowfish(stream, passPhrase_) &&
      !(IsOwnPassPhrase(passPhrase_) && DecipherBlowfish(stream, DefaultDocumentPassPhrase)))
    throw EvlkDocumentError(TranslateTextWith(
        N_("The document \"%1\" cannot be read: it was written with another pass phrase, or it is damaged"),
        fileName_));
  try {
    // The body ends at its sections (older images) or is followed by its digest.
    const std::span<const std::uint8_t> body = std::span(stream).subspan(8);
    const std::size_t end = LoadBody(body);
    // When bytes follow the sections, they must be exactly a 20-byte SHA-1 of the parsed body and
    // must match it; trailing bytes of any other length count as damage.
    if (end != body.size()) {
      const Digest digest = Sha1(body.first(end));
      if (body.size() - end != digest.size() || !std::equal(digest.begin(), digest.end(), body.begin() + end))
        throw Truncated{};
    }
  } catch (const Truncated&) {
    // Drops whatever sections were parsed before the failure.
    sections_.clear();
    throw EvlkDocumentError(damaged);
  }
  // The items hold their own copies, so the deciphered stream is zeroed.
  Wipe(stream.data(), stream.size());
  origin_ = id > 0 ? TDocumentOrigin::Enciphered : TDocumentOrigin::Plain;
  // Cipher makes BuildImage encipher the document again when it is saved.
  Cipher = id > 0;
}

void TvlkIniFile::LoadSealed(std::span<const std::uint8_t> image) {
  // OpenSealedImage does the checking; every verdict except Opened ends in a document error that
  // names the file.
  TSealedOpening opening = OpenSealedImage(image, passPhrase_);
  switch (opening.Verdict) {
    case TSealVerdict::Opened:
      break;
    case TSealVerdict::CutShort:
      throw EvlkDocumentError(TranslateTextWith(N_("The document \"%1\" is cut short"), fileName_));
    case TSealVerdict::Changed:
      throw EvlkDocumentError(
          TranslateTextWith(N_("The document \"%1\" was changed or damaged after it was saved"), fileName_));
    case TSealVerdict::WrongPassPhrase:
      throw EvlkDocumentError(TranslateTextWith(
          N_("The document \"%1\" was saved under another pass phrase: it cannot be opened with this one"), fileName_));
    case TSealVerdict::TooManyRounds:
      throw EvlkDocumentError(TranslateTextWith(
          N_("The document \"%1\" is damaged: it asks for %2 key derivation rounds"), fileName_,
          std::to_string(opening.Rounds)));
  }
  try {
    // A sealed body must be used up exactly, because no digest follows it here; leftover bytes
    // count as a change.
    if (LoadBody(opening.Body) != opening.Body.size()) throw Truncated{};
  } catch (const Truncated&) {
    sections_.clear();
    // The opened body is zeroed on the failure path as well as the success path.
    Wipe(opening.Body.data(), opening.Body.size());
    throw EvlkDocumentError(
        TranslateTextWith(N_("The document \"%1\" was changed or damaged after it was saved"), fileName_));
  }
  Wipe(opening.Body.data(), opening.Body.size());
  origin_ = TDocumentOrigin::Sealed;
  Cipher = true;
}

// Appends to sections_ rather than replacing them, and returns how far it read so that Load can
// find where a trailing digest starts.
std::size_t TvlkIniFile::LoadBody(std::span<const std::uint8_t> body) {
  BodyReader reader(body);
  const std::int32_t sectionCount = reader.Count(SmallestSection);
  for (std::int32_t s = 0; s < sectionCount; ++s) {
    // Duplicate section names are kept; FindItem and the other lookups answer with the first
    // section of a name.
    Section& section = sections_.emplace_back(Section{reader.Name(), {}});
    const std::int32_t itemCount = reader.Count(SmallestItem);
    // The count was already bounded by the bytes left, so this reservation cannot exceed what the
    // body could hold.
    section.items.reserve(static_cast<std::size_t>(itemCount));
    for (std::int32_t i = 0; i < itemCount; ++i) {
      std::string key = reader.Name();
      section.items.push_back({std::move(key), reader.Data()});
    }
  }
  return reader.Position();
}

// Mirrors LoadBody: the section count, then each name and item count, then each key with its
// size-prefixed data.
std::vector<std::uint8_t> TvlkIniFile::BuildBody() const {
  std::vector<std::uint8_t> body;
  PutLittle<std::int32_t>(body,
                          CountOf(sections_.size(), N_("The document holds too many sections to be saved")));
  for (const Section& section : sections_) {
    PutName(body, section.name);
    PutLittle<std::int32_t>(
        body, CountOf(section.items.size(), N_("The document holds too many keys in one section to be saved")));
    for (const Item& item : section.items) {
      PutName(body, item.key);
      PutLittle<std::int32_t>(body,
                              CountOf(item.data.size(), N_("The document holds a value too large to be saved")));
      body.insert(body.end(), item.data.begin(), item.data.end());
    }
  }
  return body;
}

std::vector<std::uint8_t> TvlkIniFile::BuildImage() const {
  std::vector<std::uint8_t> body = BuildBody();
  // Only with Cipher set and a phrase that IsOwnPassPhrase accepts is the document sealed; every
  // other case uses the id, check, body and digest layout.
  if (Cipher && IsOwnPassPhrase(passPhrase_)) {
    std::vector<std::uint8_t> image = SealImage(body, passPhrase_);
    Wipe(body.data(), body.size());
    return image;
  }
  // The digest covers the plain body, so Load checks it after deciphering.
  const Digest digest = Sha1(body);
  std::vector<std::uint8_t> image;
  image.reserve(DocumentHeaderSize + body.size() + digest.size());
  PutLittle<std::int32_t>(image, Cipher ? BlowfishCipherId : PlainImageId);
  std::uint32_t check = 0;
  // The check value is random on each enciphered save and 0 otherwise; DecipherBlowfish only needs
  // its two copies to be equal.
  if (Cipher) check = std::random_device{}();
  PutLittle<std::uint32_t>(image, check);
  PutLittle<std::uint32_t>(image, check);
  image.insert(image.end(), body.begin(), body.end());
  image.insert(image.end(), digest.begin(), digest.end());
  if (Cipher) {
    BlowfishCfb cipher(passPhrase_);
    // The id stays readable so Load can choose the path. The check block, body and digest run
    // through one CFB chain in the same order Load deciphers them.
    cipher.Encipher(std::span(image).subspan(4));
  }
  return image;
}

void TvlkIniFile::UpdateFile() {
  if (TextMode()) {
    TvlkSafeIniFile::UpdateFile();
    return;
  }
  const std::vector<std::uint8_t> image = BuildImage();
  WriteFileAtomically(fileName_, image, true, TFileAccess::Inherit, Place);
  // What was written, as the place now holds it: never the name looked up again.
  if (Place != nullptr)
    known_ = KnownWritten(*Place, {reinterpret_cast<const char*>(image.data()), image.size()});
}

void TvlkIniFile::Clear() {
  if (TextMode()) {
    TvlkSafeIniFile::Clear();
    return;
  }
  sections_.clear();
}

// The returned pointer points into sections_, so inserting into that section or into sections_ may
// invalidate it.
const TvlkIniFile::Item* TvlkIniFile::FindItem(std::string_view section, std::string_view key) const {
  for (const Section& s : sections_) {
    if (!SameText(s.name, section)) continue;
    for (const Item& item : s.items)
      if (SameText(item.key, key)) return &item;
    return nullptr;  // the first section of that name answers
  }
  return nullptr;
}

// Finds the section and key or appends them, so a write never adds a second entry for a name it
// can find; the caller then overwrites the returned bytes.
std::vector<std::uint8_t>& TvlkIniFile::PrepareValue(std::string_view section, std::string_view key) {
  auto s = std::find_if(sections_.begin(), sections_.end(), [&](const Section& x) { return SameText(x.name, section); });
  if (s == sections_.end()) s = sections_.insert(sections_.end(), Section{std::string(section), {}});
  auto item = std::find_if(s->items.begin(), s->items.end(), [&](const Item& x) { return SameText(x.key, key); });
  if (item == s->items.end()) item = s->items.insert(s->items.end(), Item{std::string(key), {}});
  return item->data;
}

bool TvlkIniFile::ReadBinary(std::string_view section, std::string_view key, std::vector<std::uint8_t>& bytes) const {
  const Item* item = FindItem(section, key);
  if (!item) return false;
  // Copies the bytes, whereas BinaryView's span stays valid only while the item is unchanged.
  bytes = item->data;
  return true;
}

std::span<const std::uint8_t> TvlkIniFile::BinaryView(std::string_view section, std::string_view key) const {
  const Item* item = FindItem(section, key);
  return item ? std::span<const std::uint8_t>(item->data) : std::span<const std::uint8_t>();
}

void TvlkIniFile::WriteBinary(std::string_view section, std::string_view key, std::span<const std::uint8_t> bytes) {
  PrepareValue(section, key).assign(bytes.begin(), bytes.end());
}

std::string TvlkIniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  if (TextMode()) return TvlkSafeIniFile::ReadString(section, key, fallback);
  const Item* item = FindItem(section, key);
  // The bytes up to the first zero go through ToUtf8; a missing key gives fallback.
  return item ? ToUtf8(ItemText(item->data)) : std::string(fallback);
}

void TvlkIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (TextMode()) return TvlkSafeIniFile::WriteString(section, key, value);
  std::vector<std::uint8_t>& data = PrepareValue(section, key);
  data.assign(value.begin(), value.end());
  // ReadString stops at this zero, so a value with an embedded zero reads back cut short there.
  data.push_back(0);
}

int TvlkIniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  if (TextMode()) return TvlkSafeIniFile::ReadInteger(section, key, fallback);
  const Item* item = FindItem(section, key);
  // Fewer than four bytes gives fallback; extra bytes are ignored, so an 8-byte float item would
  // read back as its low four bytes.
  return item && item->data.size() >= 4 ? GetLittle<std::int32_t>(item->data.data()) : fallback;
}

void TvlkIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  if (TextMode()) return TvlkSafeIniFile::WriteInteger(section, key, value);
  std::vector<std::uint8_t>& data = PrepareValue(section, key);
  data.clear();
  PutLittle<std::int32_t>(data, value);
}

bool TvlkIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  if (TextMode()) return TvlkSafeIniFile::ReadBool(section, key, fallback);
  const Item* item = FindItem(section, key);
  // Any nonzero first byte reads as true; empty data gives fallback.
  return item && !item->data.empty() ? item->data[0] != 0 : fallback;
}

void TvlkIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  if (TextMode()) return TvlkSafeIniFile::WriteBool(section, key, value);
  PrepareValue(section, key).assign(1, value ? 1 : 0);
}

double TvlkIniFile::ReadFloat(std::string_view section, std::string_view key, double fallback) const {
  if (TextMode()) return TvlkSafeIniFile::ReadFloat(section, key, fallback);
  const Item* item = FindItem(section, key);
  if (!item || item->data.size() < 8) return fallback;
  // The eight bytes are the double's bit pattern, little-endian, as WriteFloat stores them.
  return std::bit_cast<double>(GetLittle<std::uint64_t>(item->data.data()));
}

void TvlkIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  if (TextMode()) return TvlkSafeIniFile::WriteFloat(section, key, value);
  std::vector<std::uint8_t>& data = PrepareValue(section, key);
  data.clear();
  PutLittle<std::uint64_t>(data, std::bit_cast<std::uint64_t>(value));
}

void TvlkIniFile::ReadStrings(std::string_view section, std::string_view key, std::vector<std::string>& lines) const {
  if (TextMode()) return TvlkSafeIniFile::ReadStrings(section, key, lines);
  const Item* item = FindItem(section, key);
  // A missing key leaves lines as it was rather than emptying it.
  if (!item) return;
  lines.clear();
  // Unlike ReadString, all of the data is converted, zero bytes included. Lines end at CR LF, LF
  // or CR, so "a\r\nb\r\n" gives "a" and "b" with no empty last line.
  const std::string text = ToUtf8(std::string_view(reinterpret_cast<const char*>(item->data.data()), item->data.size()));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

void TvlkIniFile::WriteStrings(std::string_view section, std::string_view key, const std::vector<std::string>& lines) {
  if (TextMode()) return TvlkSafeIniFile::WriteStrings(section, key, lines);
  std::string text;
  // Every line ends in CR LF and no zero is added: {"a", "b"} is stored as "a\r\nb\r\n".
  for (const std::string& line : lines) text += line + "\r\n";
  PrepareValue(section, key) = Bytes(text);
}

std::vector<std::string> TvlkIniFile::ReadSections() const {
  if (TextMode()) return TvlkSafeIniFile::ReadSections();
  std::vector<std::string> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> TvlkIniFile::ReadSection(std::string_view section) const {
  if (TextMode()) return TvlkSafeIniFile::ReadSection(section);
  std::vector<std::string> keys;
  // Only the first section of that name supplies keys.
  const auto s = std::find_if(sections_.begin(), sections_.end(), [&](const Section& x) { return SameText(x.name, section); });
  if (s != sections_.end())
    for (const Item& item : s->items) keys.push_back(item.key);
  return keys;
}

bool TvlkIniFile::SectionExists(std::string_view section) const {
  if (TextMode()) return TvlkSafeIniFile::SectionExists(section);
  return std::any_of(sections_.begin(), sections_.end(), [&](const Section& x) { return SameText(x.name, section); });
}

bool TvlkIniFile::ValueExists(std::string_view section, std::string_view key) const {
  if (TextMode()) return TvlkSafeIniFile::ValueExists(section, key);
  return FindItem(section, key) != nullptr;
}

void TvlkIniFile::DeleteKey(std::string_view section, std::string_view key) {
  if (TextMode()) return TvlkSafeIniFile::DeleteKey(section, key);
  const auto s = std::find_if(sections_.begin(), sections_.end(), [&](const Section& x) { return SameText(x.name, section); });
  if (s == sections_.end()) return;
  const auto item = std::find_if(s->items.begin(), s->items.end(), [&](const Item& x) { return SameText(x.key, key); });
  // Erases only the first matching key, in the first matching section.
  if (item != s->items.end()) s->items.erase(item);
}

void TvlkIniFile::EraseSection(std::string_view section) {
  if (TextMode()) return TvlkSafeIniFile::EraseSection(section);
  // Removes every section of that name, not only the first.
  std::erase_if(sections_, [&](const Section& x) { return SameText(x.name, section); });
}

}  // namespace quelvor
