// Functions whose simulation comes later fail, naming themselves; none of
// them reports success without doing its work.
#include "enginetest.h"

#include <functional>

namespace {

using keln::test::field;
using keln::test::StartedEngine;
using Pending = StartedEngine;

TEST_F(Pending, FailSayingTheyAreNotSimulated) {
  struct Case {
    const char* name;
    std::function<int(TKError_t*)> call;
  };
  const Case cases[] = {
      {"tk_ConvertBmptoMpeg",
       [](TKError_t* e) { return tk_ConvertBmptoMpeg(1, e, "a", "b", 0, 0, 0, 0); }},
      {"tk_ConvertJpegtoMpeg",
       [](TKError_t* e) { return tk_ConvertJpegtoMpeg(1, e, "a", "b", 0, 0, 0, 0); }},
      {"tk_ConvertJpegToVCDPic",
       [](TKError_t* e) { return tk_ConvertJpegToVCDPic(1, e, "a", "b", 0, 0, 0); }},
      {"tk_ConvertBmpToVCDPic",
       [](TKError_t* e) { return tk_ConvertBmpToVCDPic(1, e, "a", "b", 0, 0, 0); }},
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
