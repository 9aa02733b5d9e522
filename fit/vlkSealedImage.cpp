/*
 * Seals a document body under a pass phrase and opens it again, in the layout the header file's
 * table gives. SealImage writes the header, derives three keys from the phrase and salt through
 * ImageKeys, enciphers the body with RunCtr and appends an HMAC over everything before it.
 * OpenSealedImage checks in rising cost: size, unkeyed header digest, round count and declared
 * length, then the key check and the MAC, and deciphers only after all of them pass.
 */
#include "fit/vlkSealedImage.h"

#include <nettle/aes.h>
#include <nettle/ctr.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/pbkdf2.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

// Offsets into the header, as in the header file's table; each field starts where the one before
// ends, for example the salt at 8 and the nonce at 8 + 16 = 24.
constexpr std::size_t RoundsAt = 4;
constexpr std::size_t SaltAt = 8;
constexpr std::size_t SaltSize = 16;
constexpr std::size_t NonceAt = 24;
constexpr std::size_t NonceSize = AES_BLOCK_SIZE;
constexpr std::size_t LengthAt = 40;
constexpr std::size_t KeyCheckAt = 44;
constexpr std::size_t KeyCheckSize = 16;
constexpr std::size_t HeaderDigestAt = 60;
constexpr std::size_t HeaderDigestSize = 16;
// Fails the build if the fields no longer end exactly at the 76-byte header size.
static_assert(HeaderDigestAt + HeaderDigestSize == SealedHeaderSize);

using Key = std::array<std::uint8_t, SHA256_DIGEST_SIZE>;

// Writes through a volatile pointer, so the stores count as observable and are not dropped as dead
// when the buffer is about to go.
void Wipe(void* data, std::size_t size) {
  auto* bytes = static_cast<volatile std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

void PutLittle32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetLittle32(const std::uint8_t* at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return value;
}

// getrandom may return fewer bytes than asked for, so the loop goes on from where it stopped; an
// interrupted call is retried, and any other error throws.
void FillRandom(std::span<std::uint8_t> bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(TranslateText("The system gives no random numbers to protect the document with"));
    }
    filled += static_cast<std::size_t>(got);
  }
}

Key Hmac(const Key& key, std::span<const std::uint8_t> data) {
  hmac_sha256_ctx context;
  hmac_sha256_set_key(&context, key.size(), key.data());
  hmac_sha256_update(&context, data.size(), data.data());
  Key mac;
  hmac_sha256_digest(&context, mac.size(), mac.data());
  Wipe(&context, sizeof context);
  return mac;
}

Key Hmac(const Key& key, std::string_view label) {
  return Hmac(key, {reinterpret_cast<const std::uint8_t*>(label.data()), label.size()});
}

// Truncated to 16 bytes, since sha256_digest writes only as many bytes as asked for. The hash
// covers bytes 0 to 59, so rounds, salt, nonce, length and key check are all bound, but not the
// digest itself.
std::array<std::uint8_t, HeaderDigestSize> HeaderDigest(const std::uint8_t* header) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, HeaderDigestAt, header);
  std::array<std::uint8_t, HeaderDigestSize> digest;
  sha256_digest(&context, digest.size(), digest.data());
  return digest;
}

// The three keys of one image; wiped when it goes.
struct ImageKeys {
  // The master key exists only inside this constructor; the three labels give three keys from it,
  // and the master is wiped before returning.
  ImageKeys(std::string_view passPhrase, const std::uint8_t* salt, std::uint32_t rounds) {
    Key master;
    pbkdf2_hmac_sha256(passPhrase.size(), reinterpret_cast<const std::uint8_t*>(passPhrase.data()), rounds, SaltSize,
                       salt, master.size(), master.data());
    Cipher = Hmac(master, "quelvor document cipher");
    Mac = Hmac(master, "quelvor document mac");
    Check = Hmac(master, "quelvor document key check");
    Wipe(master.data(), master.size());
  }
  ~ImageKeys() {
    Wipe(Cipher.data(), Cipher.size());
    Wipe(Mac.data(), Mac.size());
    Wipe(Check.data(), Check.size());
  }
  ImageKeys(const ImageKeys&) = delete;
  ImageKeys& operator=(const ImageKeys&) = delete;

  Key Cipher, Mac, Check;
};

// AES-256 in CTR mode, in place; enciphering and deciphering are the same.
void RunCtr(const Key& key, const std::uint8_t* nonce, std::span<std::uint8_t> data) {
  aes256_ctx context;
  aes256_set_encrypt_key(&context, key.data());
  std::array<std::uint8_t, NonceSize> counter;
  // The counter is a copy because ctr_crypt advances it block by block; the nonce in the image
  // stays as written, so opening starts from the same counter.
  std::copy(nonce, nonce + NonceSize, counter.begin());
  ctr_crypt(&context, reinterpret_cast<nettle_cipher_func*>(&aes256_encrypt), AES_BLOCK_SIZE, counter.data(),
            data.size(), data.data(), data.data());
  Wipe(&context, sizeof context);
}

}  // namespace

std::vector<std::uint8_t> SealImage(std::span<const std::uint8_t> body, std::string_view passPhrase,
                                    std::uint32_t rounds) {
  if (body.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error(TranslateText("The document is too large to be saved"));
  std::vector<std::uint8_t> image(SealedHeaderSize);
  PutLittle32(image.data(), static_cast<std::uint32_t>(SealedImageId));
  PutLittle32(image.data() + RoundsAt, rounds);
  FillRandom(std::span(image).subspan(SaltAt, SaltSize));
  FillRandom(std::span(image).subspan(NonceAt, NonceSize));
  PutLittle32(image.data() + LengthAt, static_cast<std::uint32_t>(body.size()));

  const ImageKeys keys(passPhrase, image.data() + SaltAt, rounds);
  // The key check must be in place before the digest is taken, because the digest covers bytes 44
  // to 59 as well.
  std::copy_n(keys.Check.begin(), KeyCheckSize, image.begin() + KeyCheckAt);
  const auto digest = HeaderDigest(image.data());
  std::copy(digest.begin(), digest.end(), image.begin() + HeaderDigestAt);

  // For a 100-byte body the image grows from 76 to 176 bytes here and to 208 once the 32-byte MAC
  // is appended; the MAC covers the header and the enciphered body.
  image.insert(image.end(), body.begin(), body.end());
  RunCtr(keys.Cipher, image.data() + NonceAt, std::span(image).subspan(SealedHeaderSize));
  const Key mac = Hmac(keys.Mac, image);
  image.insert(image.end(), mac.begin(), mac.end());
  return image;
}

TSealedOpening OpenSealedImage(std::span<const std::uint8_t> image, std::string_view passPhrase) {
  TSealedOpening opening;
  const auto verdict = [&](TSealVerdict v) {
    opening.Verdict = v;
    return opening;
  };
  if (image.size() < SealedHeaderSize) return verdict(TSealVerdict::CutShort);
  const auto digest = HeaderDigest(image.data());
  // Checked before the round count is trusted, so a changed round field reads as Changed, not
  // TooManyRounds.
  if (!std::equal(digest.begin(), digest.end(), image.begin() + HeaderDigestAt)) return verdict(TSealVerdict::Changed);
  opening.Rounds = GetLittle32(image.data() + RoundsAt);
  // Refused before PBKDF2 runs, whose cost grows with the count; zero is refused too.
  if (opening.Rounds == 0 || opening.Rounds > MaxSealedKeyRounds) return verdict(TSealVerdict::TooManyRounds);
  // Summed in 64 bits so a length near 2^32 cannot wrap. With L = 100 the expected size is 208: a
  // 207-byte file is CutShort, a 209-byte one Changed.
  const std::uint64_t expected = std::uint64_t{SealedHeaderSize} + GetLittle32(image.data() + LengthAt) + SealedMacSize;
  if (image.size() < expected) return verdict(TSealVerdict::CutShort);
  if (image.size() > expected) return verdict(TSealVerdict::Changed);

  const ImageKeys keys(passPhrase, image.data() + SaltAt, opening.Rounds);
  // memeql_sec compares in time independent of where the bytes differ. The key check comes before
  // the MAC so a wrong phrase is not reported as a changed file.
  if (!memeql_sec(keys.Check.data(), image.data() + KeyCheckAt, KeyCheckSize))
    return verdict(TSealVerdict::WrongPassPhrase);
  const std::size_t macAt = image.size() - SealedMacSize;
  const Key mac = Hmac(keys.Mac, image.first(macAt));
  if (!memeql_sec(mac.data(), image.data() + macAt, SealedMacSize)) return verdict(TSealVerdict::Changed);

  // Bytes 76 up to the MAC are copied out and deciphered in place, only after the MAC has matched.
  opening.Body.assign(image.begin() + SealedHeaderSize, image.begin() + static_cast<std::ptrdiff_t>(macAt));
  RunCtr(keys.Cipher, image.data() + NonceAt, opening.Body);
  opening.Verdict = TSealVerdict::Opened;
  return opening;
}

}  // namespace quelvor
