#pragma once
// The image of a fluid document under a pass phrase of the user's own:
// enciphered and authenticated, so that it opens only with that phrase and
// any change to it is found.
//
//   offset  size  field (integers little-endian)
//    0       4    id (SealedImageId)
//    4       4    key derivation rounds
//    8      16    salt, random per image
//   24      16    nonce: the first counter block of AES-256 in CTR mode,
//                 random per image
//   40       4    body length L
//   44      16    key check
//   60      16    header digest: the first 16 bytes of SHA-256 of bytes 0-59
//   76       L    body, AES-256 in CTR mode
//   76+L    32    HMAC-SHA256 of bytes 0 to 76+L
//
// PBKDF2-HMAC-SHA256 of the pass phrase and the salt gives a master key; the
// cipher key, the MAC key and the key check are HMAC-SHA256 of the master key
// under their own labels, so none gives away another. A wrong phrase shows
// in the key check before the MAC is looked at, so it is told apart from a
// changed body or MAC; the unkeyed header digest finds a changed salt or
// round count, which would otherwise pass for a wrong phrase.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quelvor {

// Not one of the cipher ids of the older images (1-24), and its zero bytes
// never start a text ini file.
inline constexpr std::int32_t SealedImageId = 256;
inline constexpr std::size_t SealedHeaderSize = 76;
inline constexpr std::size_t SealedMacSize = 32;
// About 0.15 s on a current desktop: slow for guessing, quick for opening.
inline constexpr std::uint32_t SealedKeyRounds = 1'000'000;
// A stored count above this is refused before any key is derived, so a
// hostile file cannot keep the program busy.
inline constexpr std::uint32_t MaxSealedKeyRounds = 10'000'000;

enum class TSealVerdict {
  Opened,
  CutShort,         // the file ends before its header or its declared body and MAC
  Changed,          // header, body or MAC differ from what was written
  WrongPassPhrase,  // intact header, but the key check does not match the phrase
  TooManyRounds,    // the header asks for no or an absurd number of key rounds
};

struct TSealedOpening {
  TSealVerdict Verdict = TSealVerdict::Changed;
  std::uint32_t Rounds = 0;
  std::vector<std::uint8_t> Body;  // only when opened
};

// The sealed image of body under passPhrase, with a fresh random salt and
// nonce. Throws std::length_error for a body of 4 GiB or more and
// std::runtime_error when the system gives no random bytes.
std::vector<std::uint8_t> SealImage(std::span<const std::uint8_t> body, std::string_view passPhrase,
                                    std::uint32_t rounds = SealedKeyRounds);

// Checks image (the whole file) and deciphers its body.
TSealedOpening OpenSealedImage(std::span<const std::uint8_t> image, std::string_view passPhrase);

}  // namespace quelvor
