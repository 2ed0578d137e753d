/*
 * Gives each test its own program, application-data and user folders, and hands start-up a
 * SystemFolders whose three queries return them. Each query reads its no-flag only when called, so
 * a test can switch a folder off after folders() was built. The queries hold pointers to the
 * fixture's flags, so the fixture must outlive them. The settings writers put files where start-up
 * reads them, and readText and listing let the test check what start-up left behind.
 */
#pragma once
// A program folder, an application-data folder and user folders of the
// test's own, handed to start-up through its folder queries.
#include <app/common/product.h>
#include <app/startup/systemfolders.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app {

class StartupFixture : public ::testing::Test {
 protected:
  StartupFixture()
      : program(keln::test::freshFolder("program")),
        appData(keln::test::freshFolder("appdata")),
        documents(keln::test::freshFolder("user") / "Documents"),
        music(documents.parent_path() / "Music") {}

  SystemFolders folders() {
    auto folder = [](std::filesystem::path p, const bool* none) {
      return [p, none](bool create) -> std::optional<std::filesystem::path> {
        // A set flag wins over create: nothing is made and no folder is returned.
        if (*none)
          return std::nullopt;
        if (create)
          std::filesystem::create_directories(p);
        return p;
      };
    };
    return {folder(appData, &noAppData), folder(documents, &noDocuments), folder(music, &noMusic)};
  }

  void shipSettings(const std::string& text) {
    std::ofstream(program / kSettingsFileName, std::ios::trunc) << text;
  }
  void writeUserSettings(const std::string& text) {
    std::filesystem::create_directories(appData / SettingsFolderName());
    std::ofstream(appData / SettingsFolderName() / kSettingsFileName, std::ios::trunc) << text;
  }
  static std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<std::string> listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      names.push_back(e.path().filename().string());
    // Sorted because directory_iterator gives no fixed order; only the names at the top level are
    // listed.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path program, appData, documents, music;
  bool noAppData = false, noDocuments = false, noMusic = false;
};

}  // namespace app
