/*
 * Shared setup for the device table tests. It serves fixed English UI texts, writes an engine
 * world file into a fresh folder and points KELN_ENGINE_WORLD at it, makes data volumes, and
 * collects posted WM_DEVICE_JOB_DONE messages. SetUp registers the texts and creates the device
 * dialog; StartAndScan then loads and initializes the engine and scans its devices into the
 * dialog's list. TearDown destroys the table before the dialog, the host widget and the engine
 * session, since the table was built on the session's pointer.
 */
#include <devices/tests/devicefixture.h>

#include <app/common/apptexts.h>
#include <app/testing/datavolume.h>
#include <devices/deviceids.h>
#include <devices/progresslistctrl.h>
#include <kelnapi/recorder.h>
#include <kelnui/messages.h>
#include <testsupport/hermetic.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

namespace devices::test {
namespace {

// Ids not in the table give the empty text.
const char* uiText(int id) {
  static const std::map<int, std::string> table = {
      {IDS_DEVICE_CDROM, "%s (CD-ROM): "},
      {IDS_DEVICE_JUKEBOX, "CD Jukebox: "},
      {IDS_DEVICE_DVDRAM, "%s (DVD-RAM): "},
      {IDS_DEVICE_DVDROM, "%s (DVD-ROM): "},
      {IDS_DEVICE_REMOVABLE_HDD, "%s Removable HDD (Iomega REV): "},
      {IDS_DEVICE_TAPE, "Tape    : "},
      {IDS_DEVICE_JOB_ENDED_LINE, "%s on %s"},
      {IDS_DEVICE_JOB_ENDED_REASON_LINE, "%s on %s: %s"},
      {IDS_DEVICE_SETTINGS_REFUSED, "The saved settings were not taken"},
  };
  auto it = table.find(id);
  return it == table.end() ? "" : it->second.c_str();
}

}  // namespace

void UseWorld(const std::string& text) {
  const std::filesystem::path file = keln::test::freshFolder("world") / "world.ini";
  // The temporary stream is closed, and its text written, before the variable points at the file;
  // setenv replaces any earlier value.
  std::ofstream(file) << text;
  setenv("KELN_ENGINE_WORLD", file.c_str(), 1);
}

void MakeDataVolume(CKELNApi& api, const std::string& name, const std::string& text) {
  const std::filesystem::path file = keln::test::freshFolder("files") / "notes.txt";
  std::ofstream(file) << text;
  EXPECT_TRUE(apptest::MakeDataVolume(api, name, file));
}

NotifyWindow::NotifyWindow() {
  AttachWidget(new QWidget);
  // The LPARAM carries the recorder pointer. Since OnDeviceJobDone posts rather than sends,
  // entries appear in `received` only after the event loop delivers them.
  OnMessage(ui::WM_DEVICE_JOB_DONE, [this](ui::WPARAM, ui::LPARAM l) {
    received.push_back(l);
    return ui::LRESULT{0};
  });
}

void NotifyWindow::OnDeviceJobDone(CRecorder* recorder) {
  EXPECT_TRUE(PostMessage(ui::WM_DEVICE_JOB_DONE, 0, reinterpret_cast<ui::LPARAM>(recorder)));
}

void DeviceTableTest::SetUp() {
  // Clears a world left by an earlier test until this test calls UseWorld.
  unsetenv("KELN_ENGINE_WORLD");
  texts_.txt_get = &uiText;
  app::RegisterUiTexts(&texts_);
  host_widget_ = std::make_unique<QWidget>();
  host_widget_->resize(1200, 300);
  dlg_ = std::make_unique<devices::CDeviceDlg>();
  ASSERT_TRUE(dlg_->Create(host_widget_.get()));
  dlg_->window()->resize(1200, 300);
}

void DeviceTableTest::TearDown() {
  table_.reset();
  dlg_.reset();
  host_widget_.reset();
  api_.reset();
  app::RegisterUiTexts(nullptr);
  unsetenv("KELN_ENGINE_WORLD");
}

void DeviceTableTest::StartAndScan(const SUserFunc& given) {
  api_ = std::make_unique<CKELNApi>();
  // A local copy, because mf_Initialize takes a non-const pointer to the callbacks.
  SUserFunc callbacks = given;
  TKError_t err{};
  api_->mf_LoadLib();
  ASSERT_TRUE(api_->mf_Initialize(&callbacks, LANG_ENGLISH, &err)) << err.ErrorText;
  table_ = std::make_unique<devices::CDeviceManager>(api_.get(), nullptr);
  table_->ScanDevices(&host_, dlg_->List());
}

// The first matching row, or -1 when none has the class.
int DeviceTableTest::RowOfClass(uint8_t cls) const {
  for (int i = 0; i < table_->Count(); ++i) {
    if (table_->Row(i).address.Kind == cls)
      return i;
  }
  return -1;
}

int DeviceTableTest::RowOfProduct(const char* product) const {
  for (int i = 0; i < table_->Count(); ++i) {
    if (std::string(table_->Row(i).displayName).find(product) != std::string::npos)
      return i;
  }
  return -1;
}

// Each pass refreshes the table so that it can notice the job's end, then yields to the job's
// threads.
void DeviceTableTest::RefreshUntilFree(int row) {
  while (table_->Row(row).locked) {
    table_->UpdateDeviceRows();
    std::this_thread::yield();
  }
}

// Column 6 holds the result text.
std::string DeviceTableTest::Result(int row) const {
  return dlg_->List()->GetItemText(row, 6);
}

std::unique_ptr<TKDiscInfoEx_t> DeviceTableTest::Disc(CRecorder* recorder) {
  auto info = std::make_unique<TKDiscInfoEx_t>();
  TKError_t err{};
  // A failed call only records the failure; the record is returned either way.
  EXPECT_TRUE(recorder->mf_DiscInfo(info.get(), &err, 0, KELN_MODE_OWN)) << err.ErrorText;
  return info;
}

void DeviceTableTest::Select(int row) {
  devices::CProgressListCtrl* list = dlg_->List();
  // Leaves only `row` selected; -1 clears every selection.
  for (int i = 0; i < list->GetItemCount(); ++i)
    list->SetSelected(i, i == row);
}

}  // namespace devices::test
