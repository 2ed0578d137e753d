// The desktop's opener judged by what it does: a stand-in opener on PATH
// that ends well, ends in failure, is missing, or runs on and shows
// nothing. The desktop's lists of types are never read: a program declared
// for an alias of the type once passed for a viewer the opener then did not
// find.
#include <app/shellutil/desktopopen.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <testsupport/scopedenv.h>

#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(OpenWithDesktop, TheOpenersEndOrSilenceDecides) {
  using namespace std::chrono_literals;
  const struct Case {
    const char* name;
    const char* script;  // the opener's body; none: no opener on PATH
    std::chrono::milliseconds wait;
    DesktopOpen outcome;
  } cases[] = {
      {"the opener ends well", "exit 0", 60s, DesktopOpen::Shown},
      {"the opener finds no program",
       "echo 'xdg-open: no method available for opening' >&2\nexit 3", 60s, DesktopOpen::Failed},
      {"no opener at all", nullptr, 60s, DesktopOpen::Failed},
      // It waits for a viewer that never comes forward.
      {"the opener runs on and shows nothing", "exec sleep 5", 50ms, DesktopOpen::NothingShown},
  };
  const fs::path guide = keln::test::freshFolder("guide") / "guide.pdf";
  std::ofstream(guide) << "%PDF-1.4\n";
  const std::chrono::milliseconds before = DesktopOpenWait();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bin = keln::test::freshFolder("opener");
    const fs::path asked = bin / "asked";
    if (c.script) {
      std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" > '" << asked.string() << "'\n"
                                      << c.script << "\n";
      fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    }
    const std::string path = bin.string() + ":/usr/bin:/bin";
    ScopedEnv env("PATH", path.c_str());
    SetDesktopOpenWait(c.wait);
    std::optional<DesktopOpen> outcome;
    int told = 0;
    OpenWithDesktop(guide.string(), [&](DesktopOpen o) {
      outcome = o;
      ++told;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 60000));
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(told, 1);
    if (c.script) {
      EXPECT_EQ(keln::test::readFile(asked), guide.string() + "\n") << "the opener got the file";
    }
  }
  SetDesktopOpenWait(before);
}

}  // namespace
}  // namespace app
