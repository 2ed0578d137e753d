/*
 * Checks the FTP profile file written by SaveFTPSettings and read back by LoadFTPSettings. The
 * file holds a head of kFtpHeadBytes, with the profile count at byte 0, a second integer at byte 4
 * and the shared settings from byte 8. Each profile follows in a record of kFtpProfileBytes, with
 * little-endian integers and fixed text fields. The byte helpers let a test craft a file the way
 * an older writer left it, with clear passwords, or inspect what a save wrote. Each test uses its
 * own folder, and a UserDataProtector whose key file lies in a separate folder; loads go through
 * that protector unless a case passes another reader.
 */
#include <delivery/ftpprofilefile.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <testsupport/hermetic.h>
#include <win/userdataprotection.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace delivery::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode; a missing file gives an empty string, because the two
// iterators then start equal.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file and writes the bytes unchanged. An empty string leaves an empty
// file, which the loader treats differently from no file at all.
void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Stores value little-endian at byte offset at; for example 1080 (0x438) becomes 0x38 0x04 0x00
// 0x00. The caller must leave four bytes of room.
void putInt(std::string& bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

// Inverse of putInt. Each byte goes through unsigned char first, so a byte of 0x80 or more is not
// sign-extended into the higher bits.
int32_t getInt(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

// A head with `count` and `records` records named "P<i>" with the clear
// password "clear<i>", as an older writer left them.
std::string craftedFile(int32_t count, int records) {
  // The size follows records, not count, so the count can claim more records than the bytes hold.
  // The zero fill leaves every text field NUL-terminated after the short name and password.
  std::string bytes(kFtpHeadBytes + records * kFtpProfileBytes, '\0');
  putInt(bytes, 0, count);
  putInt(bytes, 4, 0);
  for (int i = 0; i < records; ++i) {
    const size_t r = kFtpHeadBytes + i * kFtpProfileBytes;
    std::string name = "P" + std::to_string(i);
    std::string password = "clear" + std::to_string(i);
    std::memcpy(&bytes[r], name.data(), name.size());
    // 6152 is the password field's offset within a record; the protected-password checks below
    // read the same offset.
    std::memcpy(&bytes[r + 6152], password.data(), password.size());
  }
  return bytes;
}

// Everything one load gives.
struct Loaded {
  FtpLoadOutcome outcome;
  // Starts at -1, so a load that never sets it is visible.
  int selected = -1;
  FTPSettings_t settings;
  std::vector<FTPProfile_t> profiles;
};

class FtpProfileFileTest : public ::testing::Test {
 protected:
  fs::path folder = keln::test::freshFolder("ftpprofiles");
  fs::path file = FtpProfileFilePath(folder);
  // The key lies outside the profile file's folder, as the real one does.
  keln::win::UserDataProtector protector{keln::test::freshFolder("ftpkey") / "user.key"};

  Loaded load() const { return loadWith(protector); }
  // Each load fills a fresh Loaded, so profiles start empty; appending to existing profiles is
  // tested on its own.
  Loaded loadWith(const keln::win::UserDataProtector& reader) const {
    Loaded l;
    l.outcome = LoadFTPSettings(file, reader, l.selected, l.settings, l.profiles);
    return l;
  }
};

TEST_F(FtpProfileFileTest, LoadResultsFollowWhatTheFileHolds) {
  struct Case {
    const char* name;
    std::string bytes;
    FtpLoadResult result;
    size_t profiles;
  };
  // An empty or cut head is Damaged, never Missing. When the count outruns the records, the whole
  // records that are present still load: count 3 with one record gives one profile. A negative
  // count loads none. A second record cut 100 bytes in is dropped, which leaves the one complete
  // record.
  const Case cases[] = {
      {"empty file", "", FtpLoadResult::Damaged, 0},
      {"head cut short", std::string(kFtpHeadBytes - 1, '\0'), FtpLoadResult::Damaged, 0},
      {"head only, count 0", craftedFile(0, 0), FtpLoadResult::Read, 0},
      {"count 3, one record", craftedFile(3, 1), FtpLoadResult::Damaged, 1},
      {"count 2, two records", craftedFile(2, 2), FtpLoadResult::Read, 2},
      {"negative count", craftedFile(-1, 1), FtpLoadResult::Damaged, 0},
      {"huge count on a small file", craftedFile(0x7fffffff, 1), FtpLoadResult::Damaged, 1},
      {"record cut short", craftedFile(2, 2).substr(0, kFtpHeadBytes + kFtpProfileBytes + 100),
       FtpLoadResult::Damaged, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file, so no case sees bytes from another.
    writeBytes(file, c.bytes);
    const Loaded l = load();
    EXPECT_EQ(l.outcome.result, c.result);
    ASSERT_EQ(l.profiles.size(), c.profiles);
    if (!l.profiles.empty()) {
      // A clear password in the older layout loads as it stands.
      EXPECT_EQ(l.profiles[0].password, "clear0");
    }
  }
  // Only an absent file gives Missing; the empty file in the first case was Damaged.
  fs::remove(file);
  EXPECT_EQ(load().outcome.result, FtpLoadResult::Missing);
}

TEST_F(FtpProfileFileTest, ProfilesAreAppendedToWhatTheCallerHolds) {
  writeBytes(file, craftedFile(1, 1));
  // A profile already in the caller's vector must survive, with the loaded ones added after it.
  std::vector<FTPProfile_t> profiles{NewFTPProfile("kept")};
  int selected = -1;
  FTPSettings_t settings;
  ASSERT_EQ(LoadFTPSettings(file, protector, selected, settings, profiles).result,
            FtpLoadResult::Read);
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles[0].name, "kept");
  EXPECT_EQ(profiles[1].name, "P0");
}

TEST_F(FtpProfileFileTest, SavedFileRoundTripsWithoutClearPasswordsAndIsPrivate) {
  FTPSettings_t settings;
  settings.useProxy = 1;
  settings.proxyAddress = "proxy.example";
  settings.proxyPassword = "proxy-secret";
  FTPProfile_t a = NewFTPProfile("Mastering house");
  a.host = "ftp.example";
  a.port = 2121;
  a.passive = 0;
  a.login = "cutter";
  a.password = "vinyl-and-glass";
  a.initialPath = "/in/";
  a.idleTimeoutMs = 30000;
  FTPProfile_t b = NewFTPProfile("Empty password");
  const std::vector<FTPProfile_t> saved{a, b};
  // Selected index 1 names b, the profile that keeps its default empty password.
  ASSERT_EQ(SaveFTPSettings(file, protector, 1, settings, saved).result, FtpSaveResult::Saved);

  const std::string bytes = readBytes(file);
  // The file is exactly the head plus two records, with nothing after them.
  EXPECT_EQ(bytes.size(), kFtpHeadBytes + 2 * kFtpProfileBytes);
  // The idle time-out is the integer at byte 10248 of the first record, and 30000 comes back as
  // written.
  EXPECT_EQ(getInt(bytes, kFtpHeadBytes + 10248), 30000) << "the idle time-out";
  // Neither the profile password nor the proxy password may appear anywhere in the file in clear
  // text.
  EXPECT_EQ(bytes.find("vinyl-and-glass"), std::string::npos);
  EXPECT_EQ(bytes.find("proxy-secret"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // Only the owner may read or write the file (permission bits 0600).
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const Loaded l = load();
  EXPECT_EQ(l.outcome.result, FtpLoadResult::Read);
  EXPECT_EQ(l.outcome.unreadablePasswords, 0);
  EXPECT_EQ(l.selected, 1);
  EXPECT_EQ(l.settings, settings);
  // Whole-struct equality means passwords come back decrypted, and b's empty password stays empty.
  EXPECT_EQ(l.profiles, saved);
}

// Fixes the bytes that a default FTPSettings_t and one NewFTPProfile produce, at their offsets in
// the head and in the first record.
TEST_F(FtpProfileFileTest, NewSettingsAreWrittenWithTheirDocumentedValues) {
  ASSERT_EQ(
      SaveFTPSettings(file, protector, 0, FTPSettings_t{}, {NewFTPProfile("New Profile")}).result,
      FtpSaveResult::Saved);
  const std::string bytes = readBytes(file);
  // One profile was saved, so the count at byte 0 is 1.
  EXPECT_EQ(getInt(bytes, 0), 1);
  EXPECT_EQ(getInt(bytes, 8 + 0), 0);        // use proxy
  EXPECT_EQ(getInt(bytes, 8 + 2052), 1080);  // proxy port
  EXPECT_EQ(getInt(bytes, 8 + 6152), 0);     // SOCKS version 4
  EXPECT_EQ(getInt(bytes, 8 + 6156), 5);
  EXPECT_EQ(getInt(bytes, 8 + 6160), 10);
  const size_t r = kFtpHeadBytes;
  // The record fields are port 21 at byte 4096, the passive flag 1 at 4100, the path "/" with its
  // NUL at 8200, and 12 zero bytes starting at the idle time-out at 10248.
  EXPECT_EQ(getInt(bytes, r + 4096), 21);
  EXPECT_EQ(getInt(bytes, r + 4100), 1);
  EXPECT_EQ(bytes.substr(r + 8200, 2), std::string("/\0", 2));
  EXPECT_EQ(bytes.substr(r + 10248, 12), std::string(12, '\0'));
}

TEST_F(FtpProfileFileTest, ClearPasswordsOfAnOlderFileLoadAndAreSavedProtected) {
  writeBytes(file, craftedFile(1, 1));
  const Loaded l = load();
  ASSERT_EQ(l.outcome.result, FtpLoadResult::Read);
  ASSERT_EQ(l.profiles.at(0).password, "clear0");
  ASSERT_EQ(SaveFTPSettings(file, protector, l.selected, l.settings, l.profiles).result,
            FtpSaveResult::Saved);
  const std::string bytes = readBytes(file);
  EXPECT_EQ(bytes.find("clear0"), std::string::npos);
  // The rewritten password field starts with the protector's marker, which shows that the clear
  // password from the older file was protected on save.
  EXPECT_EQ(bytes.compare(kFtpHeadBytes + 6152, keln::win::UserDataProtector::kMarker.size(),
                          keln::win::UserDataProtector::kMarker),
            0);
}

TEST_F(FtpProfileFileTest, UnreadableProtectedPasswordsLoadEmptyAndAreCounted) {
  FTPProfile_t p = NewFTPProfile("p");
  p.password = "secret";
  ASSERT_EQ(SaveFTPSettings(file, protector, 0, {}, {p}).result, FtpSaveResult::Saved);
  const std::string good = readBytes(file);
  // Points at the first byte after the marker in the password field, where the encoded protected
  // text begins.
  const size_t at = kFtpHeadBytes + 6152 + keln::win::UserDataProtector::kMarker.size();

  std::string altered = good;
  // Swaps one encoded character for A or B, whichever differs from it. The text stays valid Base64
  // but no longer decrypts.
  altered[at + 4] = altered[at + 4] == 'A' ? 'B' : 'A';
  std::string garbled = good;
  // '!' is outside the Base64 alphabet.
  garbled[at] = '!';

  struct Case {
    const char* name;
    std::string bytes;
    // Held by value, so each case carries its own key.
    keln::win::UserDataProtector reader;
  };
  const Case cases[] = {
      {"altered cipher text", altered, protector},
      {"not Base64 behind the marker", garbled, protector},
      {"another user's key", good,
       keln::win::UserDataProtector(keln::test::freshFolder("otherkey") / "user.key")},
  };
  // The other user's key must exist to be foreign rather than missing.
  ASSERT_TRUE(cases[2].reader.Protect("x"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(file, c.bytes);
    const Loaded l = loadWith(c.reader);
    const auto& outcome = l.outcome;
    const auto& profiles = l.profiles;
    // One unreadable password does not spoil the load: the result stays Read, the count is 1, the
    // password comes back empty and the name is kept.
    EXPECT_EQ(outcome.result, FtpLoadResult::Read);
    EXPECT_EQ(outcome.unreadablePasswords, 1);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].password, "");
    EXPECT_EQ(profiles[0].name, "p");
  }
}

TEST_F(FtpProfileFileTest, APasswordTooLongToProtectIsRefusedAndTheOldFileStays) {
  ASSERT_EQ(SaveFTPSettings(file, protector, 0, {}, {NewFTPProfile("old")}).result,
            FtpSaveResult::Saved);
  const std::string before = readBytes(file);
  FTPProfile_t p = NewFTPProfile("new");
  p.password = std::string(kFtpMaxPasswordBytes, 'x');
  // kFtpMaxPasswordBytes is the longest password whose protected form still fits a text field, so
  // one byte more must be refused.
  EXPECT_LE(keln::win::UserDataProtector::ProtectedSize(p.password.size()), kFtpTextBytes);
  p.password.push_back('x');
  EXPECT_EQ(SaveFTPSettings(file, protector, 0, {}, {p}).result, FtpSaveResult::PasswordTooLong);
  // The refused save leaves the earlier file unchanged byte for byte.
  EXPECT_EQ(readBytes(file), before);
}

TEST_F(FtpProfileFileTest, TextFieldsAreBoundedAndCutOnCharacterBoundaries) {
  std::string bytes = craftedFile(1, 1);
  // A name filling its whole field without a NUL, and a host whose last
  // character was cut in half by an older writer.
  std::memset(&bytes[kFtpHeadBytes], 'n', 2048);
  const std::string host = "h\xC3\xA9\xC3";
  std::memcpy(&bytes[kFtpHeadBytes + 2048], host.data(), host.size());
  // A lead byte behind another lead byte: both go, so that a second load
  // reads what the first one did.
  const std::string login = "u\xC3\xF0";
  std::memcpy(&bytes[kFtpHeadBytes + 4104], login.data(), login.size());
  writeBytes(file, bytes);
  Loaded l = load();
  ASSERT_EQ(l.outcome.result, FtpLoadResult::Read);
  // With no NUL, the name is read up to the end of its field, kFtpTextBytes bytes, and not on into
  // the host field.
  EXPECT_EQ(l.profiles.at(0).name, std::string(kFtpTextBytes, 'n'));
  // The lone lead byte at the end is dropped, and the complete two-byte character before it stays.
  EXPECT_EQ(l.profiles.at(0).host, "h\xC3\xA9");
  // Both lead bytes are dropped, leaving "u".
  EXPECT_EQ(l.profiles.at(0).login, "u");

  // A name of 2047 bytes whose last character would cross the limit.
  FTPProfile_t p = NewFTPProfile(std::string(2046, 'a') + "\xC3\xA9");
  // The 2046 'a's plus a two-byte character would reach byte 2048. The name loads back with only
  // the 'a's, so the save drops the whole character rather than splitting it.
  ASSERT_EQ(SaveFTPSettings(file, protector, 0, {}, {p}).result, FtpSaveResult::Saved);
  l = load();
  ASSERT_EQ(l.outcome.result, FtpLoadResult::Read);
  EXPECT_EQ(l.profiles.at(0).name, std::string(2046, 'a'));
}

TEST(FtpProfileRulesTest, InitialPathsUseSingleForwardSlashes) {
  // Backslashes become slashes and runs of slashes collapse to one. A trailing slash stays where
  // it was given, and an empty or relative path gets no leading slash.
  const std::pair<const char*, const char*> cases[] = {
      {"\\a\\\\b//", "/a/b/"}, {"/", "/"}, {"", ""}, {"in", "in"}, {"///x\\/y", "/x/y"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(NormaliseInitialPath(in), out) << in;
}

}  // namespace
}  // namespace delivery::test
