// A long call on one volume holds only that volume: another volume and the
// devices answer meanwhile.
#include "enginetest.h"

#include <testsupport/hermetic.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using keln::test::field;
using keln::test::writeFile;
namespace fs = std::filesystem;

std::promise<void>* g_inside = nullptr;
std::shared_future<void>* g_release = nullptr;

TEST(VolumeThreads, ACallOnOneVolumeHoldsNeitherTheDevicesNorAnotherVolume) {
  std::promise<void> inside;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  g_inside = &inside;
  g_release = &released;
  SUserFunc callbacks{};
  // The verification of the first volume stops in its progress callback
  // until the other thread has worked on the second volume and the devices.
  callbacks.DisplayPercentage = [](void*, int32_t, int32_t) -> int32_t {
    if (g_inside) {
      g_inside->set_value();
      g_inside = nullptr;
      g_release->wait();
    }
    return 0;
  };
  TKError_t err{};
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  const fs::path dir = keln::test::freshFolder("threads");
  ASSERT_NE(tk_setworkingdir(1, &err, dir.c_str()), 0);
  writeFile(dir / "a.txt", "a");
  TKHandle first = tk_newvol(1, &err, "First", 0, 0);
  TKHandle second = tk_newvol(1, &err, "Second", 0, 0);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  for (TKHandle v : {first, second}) {
    ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0), 0);
    ASSERT_NE(tk_copy(1, &err, v, (dir / "a.txt").c_str()), 0) << err.ErrorText;
  }
  std::thread verifier([&] {
    TKError_t e{};
    EXPECT_NE(tk_verifyvol(1, &e, first), 0) << e.ErrorText;
  });
  inside.get_future().wait();
  auto other = std::async(std::launch::async, [&] {
    TKError_t e{};
    CurVolumeInfo_t info{};
    TKDevicePre_t* chain = nullptr;
    return tk_newdir(1, &e, second, "Meanwhile") && tk_getvolinfo(1, &e, second, &info) &&
           tk_scancdr(1, &e, &chain);
  });
  // A deadlock would leave the other thread waiting for good.
  ASSERT_EQ(other.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_TRUE(other.get());
  release.set_value();
  verifier.join();
  g_release = nullptr;
  EXPECT_NE(tk_closevol(1, &err, first), 0);
  EXPECT_NE(tk_closevol(1, &err, second), 0);
  ExitKelnToolkit();
}

}  // namespace
