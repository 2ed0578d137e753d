// The project document is made of the model alone: no window library is in
// a program that links it, so the document can neither open a window nor
// reach one except through its DocumentUI.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace project::test {
namespace {

TEST(Linkage, NoQtLibraryIsLoaded) {
  std::ifstream maps("/proc/self/maps");
  ASSERT_TRUE(maps);
  std::set<std::string> qt;
  for (std::string line; std::getline(maps, line);) {
    const auto at = line.find('/');
    if (at != std::string::npos && line.find("libQt", at) != std::string::npos)
      qt.insert(line.substr(at));
  }
  EXPECT_TRUE(qt.empty()) << *qt.begin();
}

}  // namespace
}  // namespace project::test
