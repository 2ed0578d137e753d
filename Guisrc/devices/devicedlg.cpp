#include <devices/devicedlg.h>

#include <kelnui/dlgtemplate.h>

#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>

namespace devices {
namespace {

const ui::DialogTemplate kTemplate{
    CDeviceDlg::IDD,
    "",
    450,
    60,
    ui::DS_CHILD,
    8,
    {
        {ui::Ctl::ListView, res::IDC_DEVICE_LIST, "", 0, 0, 450, 60,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS},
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

}  // namespace

CDeviceDlg::CDeviceDlg(ui::Wnd* parent) : ui::Dialog(IDD, parent) {
  On(ui::NM_CLICK, res::IDC_DEVICE_LIST, &CDeviceDlg::OnListClick);
  On(ui::NM_RDBLCLK, res::IDC_DEVICE_LIST, &CDeviceDlg::OnListClick);
  On(ui::NM_RCLICK, res::IDC_DEVICE_LIST, &CDeviceDlg::OnListRClick);
  On(ui::NM_DBLCLK, res::IDC_DEVICE_LIST, &CDeviceDlg::OnListDblClk);
}

CDeviceDlg::~CDeviceDlg() = default;

bool CDeviceDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  auto* tree = qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_DEVICE_LIST));
  if (!tree)
    return false;
  ui::ListCtrl columns = ListView(res::IDC_DEVICE_LIST);
  int i = 0;
  for (const Column& c : kColumns)
    columns.InsertColumn(i++, c.title, c.width);
  tree->setMouseTracking(true);  // tips for cut-off cells
  tree->setIconSize(QSize(16, 16));
  list_ = std::make_unique<CProgressListCtrl>(tree);
  app::OnResize(window(), [this] { FitList(); });
  keys_.Watch(window());
  FitList();
  return true;
}

void CDeviceDlg::FitList() {
  QWidget* list = GetDlgItem(res::IDC_DEVICE_LIST);
  if (!list || !window())
    return;
  list->setGeometry(window()->rect());
  if (auto* tree = qobject_cast<QTreeWidget*>(list))
    tree->header()->viewport()->update();
}

bool CDeviceDlg::PreTranslateKey(int qtKey) {
  // The embedded dialog never closes on Escape or Return.
  return app::DialogKeyFilter::IsDialogKey(qtKey);
}

void CDeviceDlg::SetAccelerators(app::DialogKeyFilter::Accelerators accel) {
  keys_.SetAccelerators(std::move(accel));
}

void CDeviceDlg::OnListClick(const ui::NotifyInfo& n) {
  if (list_)
    list_->OnClickSelect(n.item);
}

void CDeviceDlg::OnListRClick(const ui::NotifyInfo& n) {
  if (!list_)
    return;
  list_->OnClickSelect(n.item);
  list_->OnContextMenu(QCursor::pos());
}

void CDeviceDlg::OnListDblClk(const ui::NotifyInfo& n) {
  if (list_)
    list_->OnLButtonDblClk(n.item, n.item >= 0 ? n.subItem : -1);
}

}  // namespace devices
