#include <devices/devicedlg.h>

#include <kelnui/dlgtemplate.h>

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <iterator>

#include <devices/deviceids.h>
#include <devices/deviceimages.h>
#include <devices/devicetexts.h>

namespace devices {

const int CDeviceDlg::IDD = IDD_DEVICES;

namespace {

const ui::DialogTemplate kTemplate{CDeviceDlg::IDD,
                                   "",
                                   450,
                                   60,
                                   ui::DS_CHILD,
                                   8,
                                   {
                                       {ui::Ctl::ListView, IDC_DEVICE_LIST, "", 0, 0, 450, 60,
                                        ui::WS_BORDER | ui::WS_TABSTOP | ui::LVS_SINGLESEL |
                                            ui::LVS_SHOWSELALWAYS | ui::LVS_OWNERDATA},
                                   }};
const ui::TemplateRegistration kRegistration(kTemplate);

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {
    {"Device", 300},
    {"Status", 100},
    {"Action", 100},
    {"Total progress", 90},
    {"Track progress", 90},
    {"Device buffer", 90},
    {"Last action result", 350},
};

constexpr int kActionColumn = 2;
constexpr int32_t kLastActionState = 99;

}  // namespace

CDeviceDlg::CDeviceDlg(ui::Wnd* parent) : ui::Dialog(IDD, parent) {}

CDeviceDlg::~CDeviceDlg() = default;

bool CDeviceDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  ui::ListCtrl list = ListView(IDC_DEVICE_LIST);
  if (!list.exists())
    return false;
  // Cut-off cells show whole as tips.
  list.SetExtendedStyle(list.GetExtendedStyle() | ui::LVS_EX_INFOTIP | ui::LVS_EX_LABELTIP);
  list.SetImageList(DeviceImageList(), ui::LVSIL_SMALL);
  int i = 0;
  for (const Column& c : kColumns)
    list.InsertColumn(i++, c.title, ui::LVCFMT_LEFT, c.width);
  // The Action column fits the longest action a row can show.
  const QFontMetrics metrics(list.widget()->font());
  int action = 0;
  for (int32_t state = 0; state <= kLastActionState; ++state)
    for (bool cancelling : {false, true})
      action = std::max(action, metrics.horizontalAdvance(QString::fromStdString(
                                    ActionText(state, 52, cancelling, false))));
  // A column of the template's list.
  (void)list.SetColumnWidth(kActionColumn, std::max(kColumns[kActionColumn].width, action + 16));
  list_ = std::make_unique<CProgressListCtrl>(list);
  app::OnResize(window(), [this] { FitList(); });
  keys_.Watch(window());
  FitList();
  return true;
}

void CDeviceDlg::FitList() {
  QWidget* list = GetDlgItem(IDC_DEVICE_LIST);
  if (!list || !window())
    return;
  list->setGeometry(window()->rect());
  // The last column takes what the window's width leaves, never less than
  // its own width, so the rows reach across a wide window.
  ui::ListCtrl columns = ListView(IDC_DEVICE_LIST);
  constexpr int kLast = static_cast<int>(std::size(kColumns)) - 1;
  // A column of the template's list.
  (void)columns.SetColumnWidth(kLast, ui::LVSCW_AUTOSIZE_USEHEADER);
  if (columns.GetColumnWidth(kLast) < kColumns[kLast].width)
    (void)columns.SetColumnWidth(kLast, kColumns[kLast].width);
  list->update();
}

bool CDeviceDlg::PreTranslateKey(int qtKey) {
  // The embedded dialog never closes on Escape or Return.
  return app::DialogKeyFilter::IsDialogKey(qtKey);
}

void CDeviceDlg::SetAccelerators(app::DialogKeyFilter::Accelerators accel) {
  keys_.SetAccelerators(std::move(accel));
}

}  // namespace devices
