/*
 * Converts the profile file's bytes to and from the in-memory settings and profiles, using
 * fixed-offset little-endian integers and NUL-ended text fields, with passwords passed through the
 * user data protector. Loading reads the whole file into one buffer, then takes the head and one
 * fixed-size record at a time, and wipes each buffer that held passwords. Saving first checks
 * password lengths, then builds the whole image in memory, and writes it only when every non-empty
 * password could be protected.
 */
#include <delivery/ftpprofilefile.h>
#include <kelnaw32/wholefile.h>
#include <win/atomicfile.h>
#include <win/userdataprotection.h>

#include <openssl/crypto.h>

#include <cstring>

namespace delivery {

namespace {

// Each text field's width in bytes; one byte is kept for the NUL, so a field holds at most 2047
// bytes of text.
constexpr size_t kText = 2048;

// Bytes are assembled least significant first, whatever the machine's byte order: 01 00 00 00
// gives 1, and FF FF FF FF gives -1.
int32_t getInt(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 |
                              static_cast<uint32_t>(b[3]) << 24);
}

void putInt(char* at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A field without its NUL ends at its last byte: never read past the area.
std::string getText(const char* at) {
  const size_t length = strnlen(at, kText - 1);
  std::string text(at, length);
  // A field cut by an older writer may end inside a character; what is left
  // after dropping it may again end in one.
  for (;;) {
    size_t lead = text.size();
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
      --lead;
    if (lead == 0)
      break;
    // `lead - 1` is the last byte that is not a continuation byte; its high bits give its
    // character's length, and a tail shorter than that is dropped whole. Example: a text ending in
    // C3 needs 2 bytes but has 1, so the C3 goes.
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    const size_t need = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (text.size() - (lead - 1) >= need)
      break;
    text.resize(lead - 1);
  }
  return text;
}

void putText(char* at, const std::string& text) {
  const std::string cut = CutUtf8(text, kText - 1);
  std::memcpy(at, cut.data(), cut.size());
  at[cut.size()] = '\0';
}

struct Reader {
  const keln::win::UserDataProtector& protector;
  int unreadable = 0;

  // A stored value the protector does not see as protected is taken as a clear password and
  // returned unchanged; one that fails to unprotect is counted as unreadable and loads as empty.
  std::string password(const char* at) {
    std::string stored = getText(at);
    if (!keln::win::UserDataProtector::IsProtected(stored))
      return stored;
    auto clear = protector.Unprotect(stored);
    if (!clear) {
      ++unreadable;
      return {};
    }
    return *clear;
  }
};

void wipe(std::string& bytes) {
  // OPENSSL_cleanse overwrites the bytes in a way the compiler does not drop as a dead store.
  OPENSSL_cleanse(bytes.data(), bytes.size());
}

}  // namespace

std::filesystem::path FtpProfileFilePath(const std::filesystem::path& settingsFolder) {
  return settingsFolder / "kelnftp.dat";
}

FtpLoadOutcome LoadFTPSettings(const std::filesystem::path& file,
                               const keln::win::UserDataProtector& protector, int& selected,
                               FTPSettings_t& settings, std::vector<FTPProfile_t>& profiles) {
  FtpLoadOutcome outcome;
  // The file holds passwords: its bytes are wiped once read, whatever came.
  std::string bytes;
  const keln::WholeRead read =
      keln::readWholeFile(file, keln::kMaxTextBytes, bytes, keln::FileLinks::Follow);
  // The destructor wipes the buffer on every return below, including the early ones.
  struct Wiper {
    std::string& bytes;
    ~Wiper() { wipe(bytes); }
  } wiper{bytes};
  // Missing or unreadable: no profiles. Larger than any file of profiles:
  // damaged.
  if (!read) {
    if (read.outcome == keln::WholeRead::Outcome::TooLarge)
      outcome.result = FtpLoadResult::Damaged;
    return outcome;
  }
  // From here on, any early return reports damage; only reading all `count` records turns the
  // result into Read.
  outcome.result = FtpLoadResult::Damaged;
  // The next piece of the file, the size of `into`; false past its end.
  std::size_t at = 0;
  const auto take = [&](std::string& into) {
    // The check is a subtraction, so it cannot overflow, because `at` never passes `bytes.size()`.
    if (bytes.size() - at < into.size())
      return false;
    std::memcpy(into.data(), bytes.data() + at, into.size());
    at += into.size();
    return true;
  };
  Reader reader{protector};

  std::string head(kFtpHeadBytes, '\0');
  if (!take(head))
    return outcome;
  const int32_t count = getInt(&head[0]);
  selected = getInt(&head[4]);
  const char* s = &head[8];
  settings.useProxy = getInt(s + 0);
  settings.proxyAddress = getText(s + 4);
  // Offsets follow the field widths: 4 (useProxy) + 2048 (address) = 2052 for the port, and so on
  // up to 6164 bytes after the 8 bytes of count and selection.
  settings.proxyPort = getInt(s + 2052);
  settings.proxyLogin = getText(s + 2056);
  settings.proxyPassword = reader.password(s + 4104);
  settings.proxyKind = getInt(s + 6152);
  settings.reserved1 = getInt(s + 6156);
  settings.reserved2 = getInt(s + 6160);
  outcome.unreadablePasswords = reader.unreadable;
  wipe(head);
  if (count < 0)
    return outcome;

  // Records are read until the count is reached or the file ends; the count
  // never sizes anything.
  std::string record(kFtpProfileBytes, '\0');
  for (int32_t i = 0; i < count; ++i) {
    if (!take(record)) {
      // Profiles taken before the short record stay in `profiles`, and the unreadable passwords
      // counted so far are still reported.
      outcome.unreadablePasswords = reader.unreadable;
      return outcome;
    }
    const char* r = record.data();
    FTPProfile_t profile;
    profile.name = getText(r + 0);
    profile.host = getText(r + 2048);
    profile.port = getInt(r + 4096);
    profile.passive = getInt(r + 4100);
    profile.login = getText(r + 4104);
    profile.password = reader.password(r + 6152);
    profile.initialPath = getText(r + 8200);
    profile.idleTimeoutMs = getInt(r + 10248);
    profiles.push_back(std::move(profile));
  }
  wipe(record);
  outcome.unreadablePasswords = reader.unreadable;
  outcome.result = FtpLoadResult::Read;
  return outcome;
}

FtpSaveOutcome SaveFTPSettings(const std::filesystem::path& file,
                               const keln::win::UserDataProtector& protector, int selected,
                               const FTPSettings_t& settings,
                               const std::vector<FTPProfile_t>& profiles) {
  FtpSaveOutcome outcome;
  // Checked before anything is built, so a password too long for its protected form to fit the
  // field writes nothing.
  auto tooLong = [](const std::string& password) { return password.size() > kFtpMaxPasswordBytes; };
  if (tooLong(settings.proxyPassword)) {
    outcome.result = FtpSaveResult::PasswordTooLong;
    return outcome;
  }
  for (const auto& p : profiles) {
    if (tooLong(p.password)) {
      outcome.result = FtpSaveResult::PasswordTooLong;
      return outcome;
    }
  }

  // The image is zero-filled, so a skipped or empty password leaves its field all NULs, which
  // loads back as empty text.
  std::string bytes(kFtpHeadBytes + profiles.size() * kFtpProfileBytes, '\0');
  bool protectedAll = true;
  // An empty password stays empty: there is nothing to hide.
  auto putPassword = [&](char* at, const std::string& clear) {
    if (clear.empty())
      return;
    auto sealed = protector.Protect(clear);
    // A protected form longer than the field's text is counted as a failure and is not cut.
    if (!sealed || sealed->size() > kFtpTextBytes) {
      protectedAll = false;
      return;
    }
    putText(at, *sealed);
  };

  putInt(&bytes[0], static_cast<int32_t>(profiles.size()));
  putInt(&bytes[4], selected);
  char* s = &bytes[8];
  putInt(s + 0, settings.useProxy);
  putText(s + 4, settings.proxyAddress);
  putInt(s + 2052, settings.proxyPort);
  putText(s + 2056, settings.proxyLogin);
  putPassword(s + 4104, settings.proxyPassword);
  putInt(s + 6152, settings.proxyKind);
  putInt(s + 6156, settings.reserved1);
  putInt(s + 6160, settings.reserved2);
  for (size_t i = 0; i < profiles.size(); ++i) {
    const FTPProfile_t& p = profiles[i];
    char* r = &bytes[kFtpHeadBytes + i * kFtpProfileBytes];
    putText(r + 0, p.name);
    putText(r + 2048, p.host);
    putInt(r + 4096, p.port);
    putInt(r + 4100, p.passive);
    putText(r + 4104, p.login);
    putPassword(r + 6152, p.password);
    putText(r + 8200, p.initialPath);
    putInt(r + 10248, p.idleTimeoutMs);
  }
  // Checked only after the whole image is built, so one failed password stops the write and the
  // old file stays as it was.
  if (!protectedAll) {
    outcome.result = FtpSaveResult::NotProtected;
    return outcome;
  }
  const auto written = keln::win::WriteFileAtomically(file, bytes, 0600);
  outcome.result = written.ok ? FtpSaveResult::Saved : FtpSaveResult::WriteFailed;
  outcome.reason = written.reason;
  return outcome;
}

}  // namespace delivery
