// Functions whose simulation comes later fail, naming themselves; none of
// them reports success without doing its work.
#include "enginetest.h"

#include <functional>

namespace {

using keln::test::field;
using keln::test::StartedEngine;
using Pending = StartedEngine;

TEST_F(Pending, FailSayingTheyAreNotSimulated) {
  uint32_t flags = 0;
  struct Case {
    const char* name;
    std::function<int(TKError_t*)> call;
  };
  const Case cases[] = {
      {"tk_writecd_ddp",
       [](TKError_t* e) { return tk_writecd_ddp(1, e, 0, "d", "f", 16, 1, 0, 0); }},
      {"tk_writetape_vol", [](TKError_t* e) { return tk_writetape_vol(1, e, "V"); }},
      {"tk_cdtoddpdir", [](TKError_t* e) { return tk_cdtoddpdir(1, e, "d", "s", 0, 0, 1); }},
      {"tk_getddpinfo", [&](TKError_t* e) { return tk_getddpinfo(1, e, &flags, "a", "b"); }},
      {"tk_verifyfilecrc", [](TKError_t* e) { return tk_verifyfilecrc(1, e, 1, "x", ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    err = TKError_t{};
    EXPECT_EQ(c.call(&err), 0);
    EXPECT_EQ(field(err.ErrorClass), TK_CLASS_ENGINE);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_NOT_SIMULATED);
    const std::string text = err.ErrorText;
    EXPECT_NE(text.find("not simulated yet"), std::string::npos) << text;
    EXPECT_EQ(text.find("tk_"), std::string::npos) << "names go to the engine log: " << text;
  }
}

}  // namespace
