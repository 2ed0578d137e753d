// Functions whose simulation comes later fail, naming themselves; none of
// them reports success without doing its work.
#include "enginetest.h"

#include <functional>

namespace {

using keln::test::field;
using keln::test::StartedEngine;
using Pending = StartedEngine;

TEST_F(Pending, FailNamingTheFunction) {
  struct Case {
    const char* name;
    std::function<int(TKError_t*)> call;
  };
  const Case cases[] = {
      {"tk_ConvertMpegtoBmp", [](TKError_t* e) { return tk_ConvertMpegtoBmp(1, e, "a", "b"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    err = TKError_t{};
    EXPECT_EQ(c.call(&err), 0);
    EXPECT_EQ(field(err.ErrorClass), TK_CLASS_ENGINE);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_NOT_SIMULATED);
    EXPECT_EQ(std::string(err.ErrorText), std::string(c.name) + ": not simulated yet");
  }
}

}  // namespace
