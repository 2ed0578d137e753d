#pragma once
// The device settings sheets over the real engine: the device table scans
// the built-in world (or a world of the test's own), the English texts are
// registered and a settings file of the test's own receives what OK stores.
#include <kelntk32/trace.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>
#include <win/profilefile.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <app/testing/englishtexts.h>
#include <devices/tests/devicefixture.h>

namespace devicesettings::test {

// A recorder's parameter record with the two records it points at.
struct Params {
  SCSIParams_t interface {};
  MediumChangerParams_t changer{};
  RecParamsEx_t head{};
  Params() {
    head.Interface = &interface;
    head.MediumChanger = &changer;
  }
};

class SheetTest : public devices::test::DeviceTableTest {
 protected:
  void SetUp() override {
    devices::test::DeviceTableTest::SetUp();
    texts_.emplace();
    ASSERT_TRUE(texts_->ok());
    iniPath_ = keln::test::freshFolder("settings") / "KELN.INI";
    profile_ = std::make_unique<keln::win::ProfileFile>(iniPath_);
  }
  void TearDown() override {
    texts_.reset();
    devices::test::DeviceTableTest::TearDown();
  }
  // A settings file that cannot be written, whoever runs the test: its
  // folder is a regular file.
  void UseUnwritableSettings() {
    const std::filesystem::path folder = keln::test::freshFolder("blocked");
    std::ofstream(folder / "notafolder") << "x";
    iniPath_ = folder / "notafolder" / "KELN.INI";
    profile_ = std::make_unique<keln::win::ProfileFile>(iniPath_);
  }
  // The one box a sheet showed says the settings are not saved and names
  // the settings file.
  void ExpectNotSavedBox() const {
    ASSERT_EQ(services_.boxes.shown.size(), 1u);
    EXPECT_THAT(services_.boxes.shown[0].text,
                ::testing::AllOf(::testing::StartsWith("The new settings are in use until the "
                                                       "program ends, but they could not be saved "
                                                       "in the settings file: "),
                                 ::testing::HasSubstr(iniPath_.string())));
  }
  // The settings file's bytes; empty while it does not exist.
  std::string IniBytes() const {
    std::ifstream in(iniPath_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static int TraceCount(const char* function) {
    int n = 0;
    const int32_t count = tk_trace_count();
    for (int32_t i = 0; i < count; ++i) {
      char line[512] = {};
      tk_trace_line(i, line, sizeof line);
      n += std::string(line).rfind(function, 0) == 0;
    }
    return n;
  }
  static void StartTrace() {
    tk_trace_enable(1);
    tk_trace_clear();
  }

  std::optional<apptest::EnglishTexts> texts_;
  std::filesystem::path iniPath_;
  std::unique_ptr<keln::win::ProfileFile> profile_;
};

}  // namespace devicesettings::test
