// Every function the interface header declares is exported by the library,
// so a caller never fails to load or link against a missing one.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

std::set<std::string> declaredFunctions(const std::string& header) {
  std::ifstream in(header);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Drop comments, then take "<result type> <name>(" at the start of a line.
  text = std::regex_replace(text, std::regex("//[^\n]*"), "");
  std::set<std::string> names;
  std::regex decl(R"((?:^|\n)(?:int|void|TKHandle|int32_t)\s+(\w+)\s*\()");
  for (std::sregex_iterator it(text.begin(), text.end(), decl), end; it != end; ++it)
    names.insert((*it)[1]);
  return names;
}

TEST(Exports, EveryDeclaredFunctionIsInTheLibrary) {
  for (const char* header : {KELN_ENGINE_HEADER, KELN_TRACE_HEADER}) {
    SCOPED_TRACE(header);
    std::set<std::string> names = declaredFunctions(header);
    EXPECT_GT(names.size(), 3u);
    for (const std::string& name : names)
      EXPECT_NE(dlsym(RTLD_DEFAULT, name.c_str()), nullptr) << name;
  }
}

}  // namespace
