/*
 * Seals small user data with AES-256-GCM under a 32-byte key kept in a per-user file, and opens it
 * again. Protect gets the key from LoadKey, which makes it on first use. It lays out a random
 * 12-byte nonce, the cipher text and the 16-byte tag in one buffer, and returns kMarker followed
 * by that buffer in Base64. Unprotect checks the marker, decodes, reads the key without ever
 * making one, and authenticates while it decrypts. Key copies and rejected clear texts are wiped
 * with OPENSSL_cleanse before they are dropped.
 */
#include <win/userdataprotection.h>

#include <kelnaw32/ownfile.h>
#include <kelnaw32/remover.h>
#include <kelnaw32/wholefile.h>

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

namespace keln::win {

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

// Lets CipherPtr free the OpenSSL context on every return path of Protect and Unprotect.
struct CipherFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

// Keys and clear texts leave no copy behind in freed memory.
void wipe(std::string& text) {
  OPENSSL_cleanse(text.data(), text.size());
  text.clear();
}

std::string encodeBase64(const unsigned char* data, size_t size) {
  // Four characters for each started group of three bytes, padding included: 32 bytes give 4 * 11
  // = 44 characters.
  std::string out(4 * ((size + 2) / 3), '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  // A negative count from OpenSSL yields an empty string rather than a huge size.
  out.resize(written < 0 ? 0 : static_cast<size_t>(written));
  return out;
}

std::optional<std::vector<unsigned char>> decodeBase64(std::string_view text) {
  // Only whole four-character groups of the Base64 alphabet are accepted; anything else, an empty
  // text included, gives no value.
  if (text.empty() || text.size() % 4 != 0)
    return std::nullopt;
  for (char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '+' || c == '/' || c == '=';
    if (!ok)
      return std::nullopt;
  }
  // Three bytes per group with the padding counted, so "QQ==" gets a 3-byte buffer.
  std::vector<unsigned char> out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0)
    return std::nullopt;
  size_t size = static_cast<size_t>(n);
  // EVP_DecodeBlock counts the padding as zero bytes.
  if (text.back() == '=')
    --size;
  // Drops a second padding byte: for "QQ==" the 3 decoded bytes shrink to 1.
  if (text.size() > 1 && text[text.size() - 2] == '=')
    --size;
  out.resize(size);
  return out;
}

}  // namespace

UserDataProtector::UserDataProtector(std::filesystem::path keyFile)
    : m_keyFile(std::move(keyFile)) {}

// $XDG_DATA_HOME is tried first, then $HOME/.local/share, then /tmp; a variable set to an empty
// text counts as unset.
std::filesystem::path UserDataProtector::DefaultKeyFile() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = "/tmp";
  }
  return base / "keln" / "userdata.key";
}

bool UserDataProtector::IsProtected(std::string_view stored) {
  // A text shorter than the marker compares as a whole and fails; substr from position 0 never
  // throws.
  return stored.substr(0, kMarker.size()) == kMarker;
}

size_t UserDataProtector::ProtectedSize(size_t clearBytes) {
  // Length of what Protect returns for clearBytes of clear text: for 10 bytes, 12 + 10 + 16 = 38
  // sealed bytes give 4 * 13 = 52 Base64 characters after the marker.
  return kMarker.size() + 4 * ((kNonceBytes + clearBytes + kTagBytes + 2) / 3);
}

std::optional<std::string> UserDataProtector::LoadKey(bool create) const {
  std::string key;
  // At most kKeyBytes are read, and a link in place of the key file is refused rather than
  // followed.
  keln::WholeRead read = keln::readWholeFile(m_keyFile, kKeyBytes, key, keln::FileLinks::Refuse);
  if (read.outcome == keln::WholeRead::Outcome::Missing && create) {
    std::error_code ec;
    const auto folder = m_keyFile.parent_path();
    // Only a folder made here is restricted to its owner with mode 0700; one that already exists
    // keeps its mode.
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
      std::filesystem::create_directories(folder, ec);
      if (ec)
        return std::nullopt;
      chmod(folder.c_str(), 0700);
    }
    key.assign(kKeyBytes, '\0');
    // A failed random draw returns no key before any file is made.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(kKeyBytes)) != 1)
      return std::nullopt;
    // Made exclusively: of two processes making the key at once, one wins and the
    // other reads the winner's key below.
    const int out = keln::openOwnFile(m_keyFile, keln::OwnOpen::New, 0600);
    if (out >= 0) {
      const bool written =
          write(out, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && fsync(out) == 0;
      close(out);
      if (!written) {
        // A torn key file that stays is read as no key and made anew.
        (void)keln::removeFile(m_keyFile);
        wipe(key);
        return std::nullopt;
      }
      return key;
    }
    wipe(key);
    // Any failure other than losing the race to another creator ends with no key.
    if (errno != EEXIST)
      return std::nullopt;
    read = keln::readWholeFile(m_keyFile, kKeyBytes, key, keln::FileLinks::Refuse);
  }
  // A failed read, or a key file of any length other than 32 bytes, counts as no key, so a short
  // file is never used.
  if (!read || key.size() != kKeyBytes) {
    wipe(key);
    return std::nullopt;
  }
  return key;
}

std::optional<std::string> UserDataProtector::Protect(std::string_view clear) const {
  auto key = LoadKey(true);
  if (!key)
    return std::nullopt;
  // One buffer holds the whole sealed record: the nonce, then a cipher text as long as the clear
  // text (GCM adds no padding), then the tag.
  std::vector<unsigned char> sealed(kNonceBytes + clear.size() + kTagBytes);
  bool ok = RAND_bytes(sealed.data(), static_cast<int>(kNonceBytes)) == 1;
  CipherPtr ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  // Each step runs only if all the steps before it succeeded. The nonce at the start of sealed
  // doubles as the IV, and the final call writes nothing in GCM, so the tag goes straight after
  // the cipher text.
  ok =
      ok && ctx &&
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                         reinterpret_cast<const unsigned char*>(key->data()), sealed.data()) == 1 &&
      EVP_EncryptUpdate(ctx.get(), sealed.data() + kNonceBytes, &n,
                        reinterpret_cast<const unsigned char*>(clear.data()),
                        static_cast<int>(clear.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), sealed.data() + kNonceBytes + n, &n) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                          sealed.data() + kNonceBytes + clear.size()) == 1;
  // The key is wiped whether sealing worked or not.
  wipe(*key);
  if (!ok)
    return std::nullopt;
  return std::string(kMarker) + encodeBase64(sealed.data(), sealed.size());
}

std::optional<std::string> UserDataProtector::Unprotect(std::string_view stored,
                                                        UnprotectError* error) const {
  auto fail = [error](UnprotectError why) -> std::optional<std::string> {
    if (error)
      *error = why;
    return std::nullopt;
  };
  // Reset first so a caller sees None after success; fail overwrites it with the reason.
  if (error)
    *error = UnprotectError::None;
  if (!IsProtected(stored))
    return fail(UnprotectError::NotProtected);
  const auto sealed = decodeBase64(stored.substr(kMarker.size()));
  // 28 bytes is the least a record can be, the record of an empty clear text.
  if (!sealed || sealed->size() < kNonceBytes + kTagBytes)
    return fail(UnprotectError::Malformed);
  // Opening never creates a key: with no key file the answer is KeyUnavailable.
  auto key = LoadKey(false);
  if (!key)
    return fail(UnprotectError::KeyUnavailable);

  const size_t textBytes = sealed->size() - kNonceBytes - kTagBytes;
  std::string clear(textBytes, '\0');
  // The tag is the record's last 16 bytes and is set before EVP_DecryptFinal_ex, which checks it.
  std::vector<unsigned char> tag(sealed->end() - kTagBytes, sealed->end());
  CipherPtr ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  int tail = 0;
  const bool ok =
      ctx &&
      EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                         reinterpret_cast<const unsigned char*>(key->data()),
                         sealed->data()) == 1 &&
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()), &n,
                        sealed->data() + kNonceBytes, static_cast<int>(textBytes)) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                          tag.data()) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()) + n, &tail) ==
          1;
  wipe(*key);
  if (!ok) {
    // EVP_DecryptUpdate has already written unauthenticated bytes into clear, so they are wiped
    // before the error returns.
    wipe(clear);
    return fail(UnprotectError::Rejected);
  }
  return clear;
}

}  // namespace keln::win
