#include "starupdlg.h"

#include <app/product.h>
#include <kelnui/messages.h>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

#include "enginecallbacks_seam.h"
#include "kelnguiapp.h"

namespace app {

namespace {

// A pop-up with a modal frame and no caption, holding the list box.
const ui::DialogTemplate kStartupTemplate{
    IDD_STARTUP, "", 270, 180, ui::DS_NOCAPTION, 8,
    {{ui::Ctl::ListBox, IDC_STARTUP_LIST, "", 0, 150, 270, 30, ui::WS_BORDER | ui::WS_VSCROLL}}};
const ui::TemplateRegistration kRegistration(kStartupTemplate);

QPixmap drawnPicture() {
  QPixmap picture(400, 240);
  QPainter p(&picture);
  QLinearGradient g(0, 0, 0, picture.height());
  g.setColorAt(0, QColor(24, 48, 96));
  g.setColorAt(1, QColor(8, 16, 40));
  p.fillRect(picture.rect(), g);
  p.setPen(Qt::white);
  QFont title("Liberation Sans", 26, QFont::Bold);
  p.setFont(title);
  p.drawText(picture.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, kProductTitle);
  p.setFont(QFont("Liberation Sans", 10));
  p.drawText(picture.rect().adjusted(0, 60, 0, 0), Qt::AlignCenter,
             QString("Version %1").arg(kVersionText));
  return picture;
}

}  // namespace

QPixmap LoadStartupPicture() {
  if (CKelnGuiApp* app = GetKelnApp()) {
    QPixmap file(QString::fromStdString((app->ProgramFolder() / "KELN.bmp").string()));
    if (!file.isNull()) return file;
  }
  return drawnPicture();
}

CStarupDlg::CStarupDlg() : ui::Dialog(IDD_STARTUP) {
  OnMessage(ui::WM_STARTUP_ENGINE, &CStarupDlg::OnStartEngine);
}

bool CStarupDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  picture_ = LoadStartupPicture();
  // The list box sits below the picture, so the client area holds both.
  SetClientSize(picture_.width(), picture_.height() + kStartupListHeight);
  MoveDlgItem(IDC_STARTUP_LIST, QRect(0, picture_.height(), picture_.width(), kStartupListHeight));
  CenterWindow();
  ready_ = true;
  SetTimer(kStartupTimerStart, 500);
  SetTimer(kStartupTimerClose, 500);
  return true;
}

void CStarupDlg::OnPaint(QPainter& p) { p.drawPixmap(0, 0, picture_); }

void CStarupDlg::OnTimer(int id) {
  KillTimer(id);
  if (id == kStartupTimerStart) {
    if (ready_)
      PostMessage(ui::WM_STARTUP_ENGINE);
    else
      SetTimer(kStartupTimerStart, 500);
  } else if (id == kStartupTimerClose) {
    if (done_)
      EndDialog(ui::IDOK);
    else
      SetTimer(kStartupTimerClose, 5000);
  }
}

ui::LRESULT CStarupDlg::OnStartEngine(ui::WPARAM, ui::LPARAM) {
  SetLineSink([this](const std::string& line, bool temporary) { AddLine(line, temporary); });
  done_ = false;
  if (CKelnGuiApp* app = GetKelnApp()) app->StartEngine();
  done_ = true;
  SetLineSink({});
  return 0;
}

void CStarupDlg::AddLine(const std::string& line, bool temporary) {
  ui::ListBox list = List(IDC_STARTUP_LIST);
  // A temporary line stands until the next line replaces it.
  if (lastLineTemporary_ && list.GetCount() > 0) list.DeleteString(list.GetCount() - 1);
  list.AddString(line);
  list.SetTopIndex(list.GetCount() - 1);
  lastLineTemporary_ = temporary;
}

}  // namespace app
