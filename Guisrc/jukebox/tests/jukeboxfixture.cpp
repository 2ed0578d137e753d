/*
 * Runs the engine on a test world of one jukebox, two recorders and two discs, scans it into a
 * device table shown in an offscreen device window, and hands the table a host that answers its
 * callbacks. The host shows the real writer selection dialog when asked for the jukebox writer,
 * and passes an opened jukebox on to the bar. OpenJukebox selects the jukebox row and installs a
 * script that picks the DVD Writer, so opening needs no user. SetUp builds the windows and the
 * engine API before the table that uses them, and TearDown destroys them in reverse and clears the
 * world variable.
 */
#include <jukebox/tests/jukeboxfixture.h>

#include <devices/progresslistctrl.h>
#include <devices/tests/devicefixture.h>
#include <kelnapi/jukebox.h>
#include <kelnapi/recorder.h>

#include <cstdlib>
#include <cstring>

#include <app/common/apptexts.h>
#include <jukebox/jukeboxids.h>
#include <jukebox/jukeboxrecorderselectiondlg.h>

namespace jukebox::test {

// The jukebox's writer and only drive is device w, so r is the one recorder outside the jukebox;
// the settings tests rely on this for the "no information" case.
const char* const kJukeboxWorld =
    "[engine]\ntimescale = 0\n"
    "[device w]\nkind = 102\nvendor = KELN\nproduct = DVD Writer\nrevision = 1.00\n"
    "drive = E:\naddress = 0:1:0\n"
    "[device r]\nkind = 102\nvendor = KELN\nproduct = Second Writer\nrevision = 1.00\n"
    "drive = F:\naddress = 0:2:0\n"
    "[device jukebox]\nkind = 3\nvendor = KELN\nproduct = Disc Jukebox\nrevision = 1.00\n"
    "address = 1:0:0\nwriter = w\ndrives = w\nslots = 4\nslot.1 = d1\nmailbox = d2\n"
    "[disc d1]\nmedium = dvd\ntype = r\nstate = blank\ncapacity = 2295104\n"
    "[disc d2]\nmedium = dvd\ntype = r\nstate = blank\ncapacity = 2295104\n";

// The dialog is destroyed when this returns, so Chosen is read first; a recorder chosen with OK
// stays locked for the caller.
CRecorder* JukeboxHost::ChooseJukeboxWriter() {
  CJukeboxRecorderSelectionDlg dlg(*table, app::UiText(IDS_JUKEBOX_WRITER_SELECTION),
                                   app::UiText(IDS_JUKEBOX_SELECT_WRITER), false, true);
  dlg.DoModal();
  return dlg.Chosen();
}

// Selecting the first jukebox right after adding it fills the bar's tree without any user action.
void JukeboxHost::JukeboxOpened(CJukebox* jukebox) {
  bar->AddJukebox(jukebox);
  bar->SelectFirstJukebox();
}

// The English texts must load first, because dialogs and tree items read UiText; a failed
// Initialize reports the engine's error text.
void JukeboxTest::SetUp() {
  ASSERT_TRUE(texts_.ok());
  devices::test::UseWorld(kJukeboxWorld);
  hostWidget_ = std::make_unique<QWidget>();
  hostWidget_->resize(1200, 600);
  deviceDlg_ = std::make_unique<devices::CDeviceDlg>();
  ASSERT_TRUE(deviceDlg_->Create(hostWidget_.get()));
  bar_ = std::make_unique<CJukeboxCtrlDlg>();
  ASSERT_TRUE(bar_->Create(hostWidget_.get()));
  bar_->window()->resize(300, 500);
  api_ = std::make_unique<CKELNApi>();
  SUserFunc callbacks{};
  TKError_t err{};
  api_->mf_LoadLib();
  ASSERT_TRUE(api_->mf_Initialize(&callbacks, LANG_ENGLISH, &err)) << err.ErrorText;
  // host_ gets its table and bar pointers before ScanDevices receives it, so the host is complete
  // by the time the scan can reach it.
  table_ = std::make_unique<devices::CDeviceManager>(api_.get(), nullptr);
  host_.table = table_.get();
  host_.bar = bar_.get();
  table_->ScanDevices(&host_, deviceDlg_->List());
}

// The bar and the table are destroyed before the windows and the engine API they point into.
void JukeboxTest::TearDown() {
  bar_.reset();
  table_.reset();
  deviceDlg_.reset();
  hostWidget_.reset();
  api_.reset();
  unsetenv("KELN_ENGINE_WORLD");
}

// Matches a substring of the display name; the first matching row wins and -1 means none.
int JukeboxTest::RowOfProduct(const char* product) const {
  for (int i = 0; i < table_->Count(); ++i)
    if (std::strstr(table_->Row(i).displayName, product))
      return i;
  return -1;
}

CJukebox* JukeboxTest::OpenJukebox() {
  const int row = RowOfProduct("Disc Jukebox");
  EXPECT_GE(row, 0);
  devices::CProgressListCtrl* list = deviceDlg_->List();
  for (int i = 0; i < list->GetItemCount(); ++i)
    list->SetSelected(i, i == row);
  // Any writer selection shown while GetSelectedJukebox runs is answered by this script: it picks
  // the entry naming DVD Writer, then OK.
  services_.modal.byTemplate[IDD_JUKEBOX_WRITER_SELECTION] = [](ui::Dialog& d) {
    ui::ComboBox devices = d.Combo(IDC_JUKESELECT_DEVICES);
    for (int i = 0; i < devices.GetCount(); ++i)
      if (devices.GetLBText(i).find("DVD Writer") != std::string::npos)
        devices.SetCurSel(i);
    d.ClickDlgButton(ui::IDOK);
  };
  return table_->GetSelectedJukebox();
}

// Yields nullptr when no row is the DVD Writer.
CRecorder* JukeboxTest::Writer() {
  const int row = RowOfProduct("DVD Writer");
  return row < 0 ? nullptr : table_->Row(row).recorder.get();
}

// A separate CJukebox over the writer reads the engine's own state, not what the bar's tree last
// showed.
JukeInfo_t JukeboxTest::EngineInfo() {
  JukeInfo_t info{};
  TKError_t err{};
  CJukebox engineSide(Writer());
  EXPECT_TRUE(engineSide.mf_GetMediaInfo(&info, &err)) << err.ErrorText;
  return info;
}

}  // namespace jukebox::test
