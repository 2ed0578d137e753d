// The callbacks handed to the real engine: its start-up lines land in the
// list box registered for them, and Cancel in a progress window stops a
// batch run on the GUI thread.
#include <gtest/gtest.h>
#include <kelntk32/engine.h>
#include <kelntk32/errors.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <QListWidget>
#include <QPushButton>

#include <fstream>

#include <app/callbacks/enginecallbacks.h>
#include <app/progress/operationscope.h>
#include <app/progress/progressids.h>

namespace {

using namespace app;

class EngineCallbacksTest : public testing::Test {
 protected:
  void SetUp() override {
    cb.Targets().RegisterStatusTarget(TGT_TEMPLINE, &log);
    cb.Targets().RegisterStatusTarget(TGT_LOGLINE, &log);
    SUserFunc table = EngineCallbacks::UserFunc();
    ASSERT_NE(InitKelnToolkitEx(&table, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  }
  void TearDown() override { ExitKelnToolkit(); }

  bool logHas(const std::string& line) const {
    return !log.findItems(QString::fromStdString(line), Qt::MatchExactly).isEmpty();
  }

  ui::testing::ScopedServices services;
  EngineCallbacks cb;
  QListWidget log;
  TKError_t err{};
};

TEST_F(EngineCallbacksTest, StartUpLinesReplaceTheTemporaryLine) {
  ASSERT_GT(log.count(), 0);
  EXPECT_FALSE(logHas("Starting the disc-toolkit engine")) << "the next line replaced it";
}

TEST_F(EngineCallbacksTest, CancelPressedDuringABatchStopsIt) {
  auto folder = keln::test::freshFolder("batch");
  std::string batch = (folder / "run.kbf").string();
  std::ofstream(batch) << "# two commands\nINITCDR\nEXITCDR\n";
  ProgressWindowScope scope(20);
  auto* cancel = qobject_cast<QPushButton*>(scope.Window().GetDlgItem(IDC_WRITECD_CANCEL));
  ASSERT_TRUE(cancel && cancel->isEnabled());
  // The click waits in the queue: only the pump of the interrupt callback,
  // inside the engine call, can deliver it.
  QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
  EXPECT_FALSE(cb.IsInterruptRequested());
  EXPECT_EQ(tk_batch(1, &err, batch.c_str(), 0), 0);
  EXPECT_EQ(static_cast<int>(err.ErrorCode), TK_ERR_INTERRUPTED);
  EXPECT_TRUE(logHas("User interrupt detected"));
  EXPECT_TRUE(logHas("Batch started: " + batch));
  EXPECT_FALSE(logHas("2: INITCDR")) << "no command ran";
}

}  // namespace
