#include <kelnui/propertysheet.h>

#include <QDialog>
#include <QKeySequence>
#include <QShortcut>

#include <algorithm>

#include "tabcontrol.h"

namespace ui {

// ---------------------------------------------------------------- page

PropertyPage::PropertyPage(int templateId) : Dialog(templateId) {}
PropertyPage::PropertyPage(const DialogTemplate& t) : Dialog(t) {}

bool PropertyPage::OnSetActive() {
  // The first showing loaded the controls in OnInitDialog; later ones
  // show the members as they are now.
  if (shown_)
    (void)UpdateData(false);  // filling the controls refuses nothing
  return true;
}

bool PropertyPage::OnKillActive() {
  return UpdateData(true);
}

bool PropertyPage::OnHelpInfo(const HelpInfo& info) {
  return sheet_ ? sheet_->OnHelpInfo(info) : false;
}

std::string PropertyPage::Title() const {
  if (!title_.empty())
    return title_;
  return Template().caption;
}

// ---------------------------------------------------------------- sheet

namespace {
// A sheet's template is made when its window is (BuildTemplate).
const DialogTemplate kNoTemplate{};
constexpr int kMargin = 7, kButtonW = 50, kButtonH = 14, kGap = 6, kTabH = 14;

// A sheet as wide as its widest page can be narrower than its tabs, which
// the other system sets in rows; a tab bar here has one row and would hide
// the last tabs behind scroll arrows. The sheet grows instead, its buttons
// staying at its right edge.
void widenForTabs(Dialog& sheet, int tabsId) {
  auto* tabs = dynamic_cast<TabControlWidget*>(sheet.GetDlgItem(tabsId));
  QWidget* window = sheet.GetSafeHwnd();
  if (!tabs || !window)
    return;
  const int extra = tabs->bar()->sizeHint().width() - tabs->width();
  if (extra <= 0)
    return;
  window->resize(window->width() + extra, window->height());
  tabs->resize(tabs->width() + extra, tabs->height());
  for (int id : {IDOK, IDCANCEL, ID_HELP})
    if (QWidget* button = sheet.GetDlgItem(id))
      button->move(button->x() + extra, button->y());
}
}  // namespace

PropertySheet::PropertySheet(const std::string& caption, Wnd* parent, int startPage)
    : Dialog(kNoTemplate, parent), caption_(caption), start_(startPage) {}

void PropertySheet::AddPage(PropertyPage* page) {
  page->sheet_ = this;
  pages_.push_back(page);
}

const DialogTemplate& PropertySheet::BuildTemplate() {
  // As large as the largest page, with the tabs above and the buttons below.
  int w = 0, h = 0;
  for (PropertyPage* p : pages_) {
    w = std::max(w, p->Template().cx);
    h = std::max(h, p->Template().cy);
  }
  int buttons = helpButton_ ? 3 : 2;
  w = std::max(w, buttons * kButtonW + (buttons - 1) * kGap);
  built_ = DialogTemplate{};
  built_.caption = caption_;
  built_.cx = w + 2 * kMargin;
  built_.cy = kMargin + kTabH + h + kMargin + kButtonH + kMargin;
  built_.controls.push_back({Ctl::Tab, kTabId, "", kMargin, kMargin, w, kTabH + h, WS_TABSTOP});
  int y = built_.cy - kMargin - kButtonH;
  int x = built_.cx - kMargin - buttons * kButtonW - (buttons - 1) * kGap;
  built_.controls.push_back({Ctl::Button, IDOK, "OK", x, y, kButtonW, kButtonH, BS_DEFPUSHBUTTON});
  x += kButtonW + kGap;
  built_.controls.push_back({Ctl::Button, IDCANCEL, "Cancel", x, y, kButtonW, kButtonH, 0});
  if (helpButton_) {
    x += kButtonW + kGap;
    built_.controls.push_back({Ctl::Button, ID_HELP, "Help", x, y, kButtonW, kButtonH, 0});
  }
  return built_;
}

bool PropertySheet::OnInitDialog() {
  Dialog::OnInitDialog();
  TabCtrl tabs = Tab(kTabId);
  for (int i = 0; i < GetPageCount(); ++i)
    tabs.InsertItem(i, pages_[i]->Title());
  widenForTabs(*this, kTabId);
  OnNotify(TCN_SELCHANGE, kTabId, [this](const NotifyInfo& n) { OnTabChanged(n); });
  // Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp
  // to the one before, from whichever control has the focus; the pages wrap.
  const std::pair<QKeyCombination, int> steps[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                                                   {Qt::CTRL | Qt::Key_PageDown, 1},
                                                   {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
                                                   {Qt::CTRL | Qt::Key_PageUp, -1}};
  for (const auto& [keys, step] : steps) {
    auto* shortcut = new QShortcut(QKeySequence(keys), GetSafeHwnd());
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, step = step] {
      const int count = GetPageCount();
      // A page that refuses to be left or shown keeps the sheet where it was.
      if (count > 1 && active_ >= 0)
        (void)SetActivePage((active_ + step + count) % count);
    });
  }
  int first = (start_ >= 0 && start_ < GetPageCount()) ? start_ : 0;
  // A first page that refuses to show leaves the sheet without one, to be
  // chosen on its tabs or closed.
  if (GetPageCount() > 0)
    (void)SetActivePage(first);
  return true;
}

bool PropertySheet::SetActivePage(int i) {
  if (i < 0 || i >= GetPageCount())
    return false;
  if (i == active_)
    return true;
  if (PropertyPage* old = GetActivePage(); old && !old->OnKillActive()) {
    Tab(kTabId).SetCurSel(active_);
    return false;
  }
  PropertyPage* page = pages_[i];
  if (!page->GetSafeHwnd()) {
    // Made on first showing, inside the tab's panel.
    QWidget* tab = GetDlgItem(kTabId);
    QRect area = GetDlgItemRect(kTabId).adjusted(2, DluY(kTabH), -2, -2);
    if (!page->Create(tab ? tab->parentWidget() : GetSafeHwnd())) {
      Tab(kTabId).SetCurSel(active_);
      return false;
    }
    page->window()->setGeometry(area);
  }
  if (!page->OnSetActive()) {
    Tab(kTabId).SetCurSel(active_);
    return false;
  }
  page->shown_ = true;
  if (PropertyPage* old = GetActivePage())
    old->ShowWindow(false);
  active_ = i;
  page->ShowWindow(true);
  page->window()->raise();
  Tab(kTabId).SetCurSel(i);
  return true;
}

void PropertySheet::OnDestroy() {
  // Pages live inside the sheet's window: they go first, and a sheet run
  // again makes them afresh.
  for (PropertyPage* p : pages_) {
    p->DestroyWindow();
    p->shown_ = false;
  }
  active_ = -1;
}

void PropertySheet::OnTabChanged(const NotifyInfo& n) {
  (void)SetActivePage(n.item);  // a refusal puts the tab back
}

void PropertySheet::OnOK() {
  if (PropertyPage* p = GetActivePage(); p && !p->OnKillActive())
    return;
  for (PropertyPage* p : pages_) {
    if (p->WasShown())
      p->OnOK();
  }
  EndDialog(IDOK);
}

void PropertySheet::OnCancel() {
  for (PropertyPage* p : pages_) {
    if (p->WasShown())
      p->OnCancel();
  }
  EndDialog(IDCANCEL);
}

}  // namespace ui
