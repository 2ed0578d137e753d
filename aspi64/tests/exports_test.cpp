// The library as a program loads it: every function of the interface header
// is exported under its name, and a null SRB is refused before anything is
// listed.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <kelnaspi64/kelnaspi64.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

std::set<std::string> declaredFunctions() {
  std::ifstream in(KELN_ASPI_HEADER);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  text = std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), "");
  std::set<std::string> names;
  std::regex decl(R"((?:^|\n)uint32_t\s+(\w+)\s*\()");
  for (std::sregex_iterator it(text.begin(), text.end(), decl), end; it != end; ++it)
    names.insert((*it)[1]);
  return names;
}

TEST(AspiExports, EveryFunctionOfTheHeaderIsExported) {
  void* library = dlopen(KELN_ASPI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const std::set<std::string> names = declaredFunctions();
  EXPECT_EQ(names.size(), 8u);
  for (const std::string& name : names)
    EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
  EXPECT_EQ(dlsym(library, "_ZN4keln4aspi11AspiContext11supportInfoEv"), nullptr)
      << "the library's own classes stay inside";

  auto send = reinterpret_cast<uint32_t (*)(void*)>(dlsym(library, "SendASPI32Command"));
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send(nullptr), SS_ERR);
  dlclose(library);
}

}  // namespace
