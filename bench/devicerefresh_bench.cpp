// One refresh tick of a full device table (32 rows, no job running) over
// the real engine and the device window offscreen. The tick runs every
// 300 ms; well under 1% of a core means well under 3 ms a tick.
#include <benchmark/benchmark.h>
#include <devices/devicedlg.h>
#include <devices/devicehost.h>
#include <devices/devicemanager.h>
#include <kelnapi/kelnapi.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

struct NoHost : devices::DeviceHost {
  void SetJukeboxPresent() override {}
  void HideJukeboxBar() override {}
  void SetNoDeviceKind() override {}
  bool ShowDiscInformation() override { return false; }
};

// A private engine state and a world of 32 recorders.
std::filesystem::path prepareWorld() {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("keln-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "state");
  std::ostringstream world;
  world << "[engine]\ntimescale = 0\n";
  for (int i = 0; i < devices::CDeviceManager::kMaxRows; ++i) {
    world << "[device w" << i << "]\nkind = 102\nvendor = KELN\nproduct = Writer " << i
          << "\nrevision = 1.00\naddress = 0:" << i << ":0\n";
  }
  std::ofstream(root / "world.ini") << world.str();
  setenv("KELN_ENGINE_WORLD", (root / "world.ini").c_str(), 1);
  setenv("KELN_ENGINE_STATE", (root / "state").c_str(), 1);
  return root;
}

void BM_RefreshTick32IdleRows(benchmark::State& state) {
  const std::filesystem::path root = prepareWorld();
  CKELNApi api;
  SUserFunc callbacks{};
  TKError_t err{};
  api.mf_LoadLib();
  if (!api.mf_Initialize(&callbacks, LANG_ENGLISH, &err)) {
    state.SkipWithError(err.ErrorText);
    return;
  }
  {
    devices::CDeviceDlg dlg;
    if (!dlg.Create()) {
      state.SkipWithError("the device window was not made");
      return;
    }
    dlg.window()->resize(1200, 400);
    NoHost host;
    devices::CDeviceManager table(&api, nullptr);
    table.ScanDevices(&host, dlg.List());
    if (table.Count() != devices::CDeviceManager::kMaxRows) {
      state.SkipWithError("the world did not give 32 rows");
      return;
    }
    table.UpdateDeviceRows();  // the first tick fills the columns
    for (auto _ : state) {
      table.UpdateDeviceRows();
      QCoreApplication::processEvents();  // what the tick leaves to paint
    }
    dlg.DestroyWindow();
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_RefreshTick32IdleRows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
