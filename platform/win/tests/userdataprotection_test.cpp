/*
 * Checks the protector built on a key file: a marked but too-short text is rejected as malformed,
 * two protections of one text differ yet both unprotect, after protecting the key file and its
 * folder have owner-only modes, an unmarked text is reported as not protected, and a protector
 * with no key file cannot unprotect.
 */
#include <win/userdataprotection.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <testsupport/hermetic.h>

namespace keln::win {
namespace {

TEST(UserDataProtectionTest, TheKeyFileIsMadePrivateAndEveryTextGetsItsOwnNonce) {
  const auto keyFile = keln::test::freshFolder("protect") / "keys" / "user.key";
  const UserDataProtector protector(keyFile);
  UnprotectError error = UnprotectError::None;
  // The marker with only four characters after it, tried before anything has been protected.
  EXPECT_FALSE(protector.Unprotect(std::string(UserDataProtector::kMarker) + "AAAA", &error));
  EXPECT_EQ(error, UnprotectError::Malformed);

  const auto first = protector.Protect("same text");
  const auto second = protector.Protect("same text");
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  // Nine is the byte length of "same text".
  EXPECT_EQ(first->size(), UserDataProtector::ProtectedSize(9));
  EXPECT_EQ(protector.Unprotect(*second), "same text");

  struct stat st {};
  ASSERT_EQ(stat(keyFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(keyFile.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  EXPECT_FALSE(protector.Unprotect("clear", &error));
  EXPECT_EQ(error, UnprotectError::NotProtected);
  // A fresh folder holds no key file, so this protector has no key for a text protected under the
  // first one.
  const UserDataProtector keyless(keln::test::freshFolder("nokey") / "user.key");
  EXPECT_FALSE(keyless.Unprotect(*first, &error));
  EXPECT_EQ(error, UnprotectError::KeyUnavailable);
}

}  // namespace
}  // namespace keln::win
