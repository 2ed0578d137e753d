/*
 * The constructor wires the five buttons to OnButton, and the caller sets captions, number range
 * or entry text before the dialog runs. OnInitDialog reads the template's control rectangles into
 * a GenericGeometry, lets LayoutGenericDialog break and size the message and place the buttons,
 * then applies that layout to the controls. A button, Enter or Esc then maps to an end code
 * through GenericButtonEndCode or GenericEscapeEndCode; for number entry the text must first parse
 * into the range.
 */
#include <app/dialogs/genericdlg.h>

#include <kelnui/services.h>

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <app/common/apptexts.h>
#include <app/dialogs/dialogids.h>

namespace app {

const int CGenericDlg::IDD = IDD_GENERIC;

namespace {

using namespace ui;
const DialogTemplate kTemplate{
    CGenericDlg::IDD,
    "",
    327,
    79,
    DS_CENTER,
    8,
    {
        {Ctl::Icon, IDC_GENERIC_ICON, "", 8, 8, 21, 20, 0},
        {Ctl::Static, IDC_GENERIC_MESSAGE, "", 40, 8, 270, 20, SS_NOPREFIX},
        {Ctl::Edit, IDC_GENERIC_ENTRY, "", 40, 35, 270, 13,
         WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {Ctl::Button, IDC_GENERIC_BUTTON1, "", 40, 55, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {Ctl::Button, IDC_GENERIC_BUTTON2, "", 95, 55, 50, 14, WS_TABSTOP},
        {Ctl::Button, IDC_GENERIC_BUTTON3, "", 150, 55, 50, 14, WS_TABSTOP},
        {Ctl::Button, IDC_GENERIC_BUTTON4, "", 205, 55, 50, 14, WS_TABSTOP},
        {Ctl::Button, IDC_GENERIC_BUTTON5, "", 260, 55, 50, 14, WS_TABSTOP},
    }};
const TemplateRegistration kRegistration(kTemplate);

QStyle::StandardPixmap iconOf(int kind) {
  switch (kind) {
    case kMsgError:
      return QStyle::SP_MessageBoxCritical;
    case kMsgWarningCancel:
      return QStyle::SP_MessageBoxWarning;
    case kQuestionYesNo:
    case kEntryText:
    case kEntryNumber:
    case kFreeButtons:
      return QStyle::SP_MessageBoxQuestion;
    default:
      return QStyle::SP_MessageBoxInformation;
  }
}

PixelRect pixels(const QRect& r) {
  return PixelRect{r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

CGenericDlg::CGenericDlg(int kind, const std::string& message, ui::Wnd* parent)
    : ui::Dialog(IDD, parent), kind_(kind), message_(message), uiText_(UiTextFunction()) {
  // Button ids are consecutive from IDC_GENERIC_BUTTON1, and each lambda captures its index 0 to
  // 4, so OnButton knows which one of the row was pressed.
  for (int i = 0; i < 5; ++i) {
    On(BN_CLICKED, IDC_GENERIC_BUTTON1 + i, [this, i] { OnButton(i); });
  }
  On(BN_CLICKED, ID_HELP, [] {});  // the Help command does nothing here
}

void CGenericDlg::SetCaptions(std::vector<std::string> captions, int subKind) {
  // The row has five buttons, so captions past the fifth are dropped.
  if (captions.size() > 5)
    captions.resize(5);
  captions_ = std::move(captions);
  subKind_ = subKind;
}

void CGenericDlg::SetNumberRange(std::int32_t min, std::int32_t max, std::int32_t def,
                                 bool useDefault, bool isSigned) {
  min_ = min;
  max_ = max;
  default_ = def;
  useDefault_ = useDefault;
  signed_ = isSigned;
}

void CGenericDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_GENERIC_ENTRY, entry_);
}

GenericGeometry CGenericDlg::Geometry() const {
  GenericGeometry g;
  g.message = pixels(GetDlgItemRect(IDC_GENERIC_MESSAGE));
  g.entry = pixels(GetDlgItemRect(IDC_GENERIC_ENTRY));
  for (int i = 0; i < 5; ++i)
    g.buttons[i] = pixels(GetDlgItemRect(IDC_GENERIC_BUTTON1 + i));
  g.clientWidth = GetClientRect().width();
  g.clientHeight = GetClientRect().height();
  return g;
}

bool CGenericDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  SetWindowText(FillText(uiText_(GenericCaptionTextId(kind_)), AppName()));

  QFontMetrics fm(window()->font());
  // The box is very tall so the wrapped height is never clipped; LayoutGenericDialog compares the
  // width this returns with the message width to choose a line length.
  MeasureFn measure = [&fm](const std::string& text, int width) {
    QRect r = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft,
                              QString::fromStdString(text));
    return TextSize{r.width(), r.height()};
  };
  layout_ = LayoutGenericDialog(kind_, message_, captions_, Geometry(), measure);

  QRect msg = GetDlgItemRect(IDC_GENERIC_MESSAGE);
  // The message keeps its top-left corner; only its size follows the layout.
  MoveDlgItem(IDC_GENERIC_MESSAGE, QRect(msg.x(), msg.y(), layout_.message.w, layout_.message.h));
  // The client height already includes the message's extra height and drops the entry band when
  // there is no entry field.
  SetClientSize(GetClientRect().width(), layout_.clientHeight);
  for (int i = 0; i < 5; ++i) {
    const ButtonPlace& b = layout_.buttons[i];
    int id = IDC_GENERIC_BUTTON1 + i;
    ShowDlgItem(id, b.visible);
    if (!b.visible)
      continue;
    // A nonzero textId is a UI string id such as OK, Cancel, Yes or No; zero means a free caption
    // passed to SetCaptions.
    SetDlgItemText(id, b.textId ? std::string(uiText_(b.textId)) : b.caption);
    QRect r = GetDlgItemRect(id);
    // Buttons keep their template size; only their position changes.
    MoveDlgItem(id, QRect(b.x, b.y, r.width(), r.height()));
  }
  if (layout_.entryVisible) {
    QRect r = GetDlgItemRect(IDC_GENERIC_ENTRY);
    MoveDlgItem(IDC_GENERIC_ENTRY, QRect(r.x(), layout_.entryY, r.width(), r.height()));
    GotoDlgCtrl(IDC_GENERIC_ENTRY);  // focus, whole text selected
  } else {
    ShowDlgItem(IDC_GENERIC_ENTRY, false);
  }
  // A focus index outside 0 to 4, or one naming a hidden button, is ignored, and only the
  // free-button kind honours it.
  if (kind_ == kFreeButtons && focusButton_ >= 0 && focusButton_ < 5 &&
      layout_.buttons[focusButton_].visible) {
    GotoDlgCtrl(IDC_GENERIC_BUTTON1 + focusButton_);
  }
  QStyle* style = QApplication::style();
  int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
  SetDlgItemPixmap(IDC_GENERIC_ICON, style->standardIcon(iconOf(kind_)).pixmap(size, size));
  SetDlgItemText(IDC_GENERIC_MESSAGE, layout_.display);
  // Answers false exactly when the entry field is shown and was given the focus above.
  return !layout_.entryVisible;
}

void CGenericDlg::OnButton(int index) {
  // For number entry, button 0 reads the text back and parses it; if parsing fails, the default is
  // taken when allowed, and otherwise the dialog stays open. For example, a signed range of 1 to
  // 10 accepts "0x5" as 5 but refuses "11".
  if (index == 0 && kind_ == kEntryNumber) {
    if (!UpdateData(true))
      return;
    if (auto v = ParseGenericNumber(entry_, signed_, min_, max_)) {
      result_ = *v;
    } else if (useDefault_) {
      result_ = default_;
    } else {
      return;  // the dialog stays open and says nothing
    }
  } else if (index == 0 && kind_ != kQuestionYesNo && kind_ != kFreeButtons) {
    if (!UpdateData(true))  // the entry text is taken first
      return;
  }
  // For example, the No button (index 1) of a yes/no question ends with code 0.
  EndDialog(GenericButtonEndCode(kind_, index));
}

// Enter presses the default push button 1.
void CGenericDlg::OnOK() {
  OnButton(0);
}

void CGenericDlg::OnCancel() {
  // Yes/no and free-button kinds get no Esc code, so Esc leaves them open.
  if (auto code = GenericEscapeEndCode(kind_))
    EndDialog(*code);
}

}  // namespace app
