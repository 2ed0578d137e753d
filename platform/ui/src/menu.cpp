/*
 * Keeps a menu as a shared tree of items (id, text, separator flag, state bits, optional popup).
 * Menu-style calls edit the tree by position within one level, or by id with a depth-first search
 * through popups. Resolve turns the tree into popup items whose enabled state, check and text
 * combine the stored state with the owner's command query. TrackPopupMenu hands those items to the
 * current menu service, which is the Qt one unless SetMenuService set another, and routes the
 * chosen command to the owner.
 */
#include <kelnui/menu.h>
#include <kelnui/wnd.h>

#include <QAction>
#include <QMenu>

namespace ui {

namespace {

// Returned when no item matches, by GetMenuState, EnableMenuItem and CheckMenuItem.
constexpr UINT kNone = 0xFFFFFFFF;

// The label without the accelerator text that follows a tab.
std::string labelPart(const std::string& text) {
  return text.substr(0, text.find('\t'));
}
// Keeps the tab and everything after it: "Open\tCtrl+O" gives "\tCtrl+O" here and "Open" from
// labelPart; text without a tab gives an empty string.
std::string keyPart(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab);
}

}  // namespace

bool Menu::LoadMenu(const std::vector<MenuItemTemplate>& table) {
  // A std::function lets the lambda call itself for nested popups.
  std::function<std::shared_ptr<Data>(const std::vector<MenuItemTemplate>&)> build =
      [&](const std::vector<MenuItemTemplate>& entries) {
        auto d = std::make_shared<Data>();
        for (const MenuItemTemplate& e : entries) {
          Item it;
          it.id = e.id;
          it.text = e.text;
          if (!e.popup.empty())
            it.popup = build(e.popup);
          else
            it.separator = e.id == 0;
          d->items.push_back(std::move(it));
        }
        return d;
      };
  d_ = build(table);
  // A menu bar holds popups only; an entry without items is an empty popup.
  for (Item& it : d_->items) {
    if (!it.popup) {
      it.popup = std::make_shared<Data>();
      it.separator = false;
    }
  }
  return true;
}

bool Menu::CreatePopupMenu() {
  d_ = std::make_shared<Data>();
  return true;
}

Menu Menu::GetSubMenu(int position) const {
  // An out-of-range position, or a menu with no data, gives an empty Menu.
  if (!d_ || position < 0 || position >= static_cast<int>(d_->items.size()))
    return Menu();
  return Menu(d_->items[static_cast<size_t>(position)].popup);
}

int Menu::GetMenuItemCount() const {
  // -1 for a menu with no data, which sets it apart from an empty menu's 0.
  return d_ ? static_cast<int>(d_->items.size()) : -1;
}

int Menu::GetMenuItemID(int position) const {
  if (!d_ || position < 0 || position >= static_cast<int>(d_->items.size()))
    return -1;
  const Item& it = d_->items[static_cast<size_t>(position)];
  // A popup gives -1, a separator 0, and a command its id.
  return it.popup ? -1 : (it.separator ? 0 : it.id);
}

Menu::Item* Menu::find(Data& d, UINT idOrPosition, UINT flags) {
  // By position the lookup stays on this level; the position is unsigned, so no value can be below
  // zero.
  if (flags & MF_BYPOSITION) {
    return idOrPosition < d.items.size() ? &d.items[idOrPosition] : nullptr;
  }
  for (Item& it : d.items) {
    // By id the search goes depth first, and the first command item wins; popups and separators
    // never match an id.
    if (!it.popup && !it.separator && it.id == static_cast<int>(idOrPosition))
      return &it;
    if (it.popup)
      if (Item* inner = find(*it.popup, idOrPosition, flags))
        return inner;
  }
  return nullptr;
}

std::string Menu::GetMenuString(UINT idOrPosition, UINT flags) const {
  const Item* it = d_ ? find(*d_, idOrPosition, flags) : nullptr;
  return it ? it->text : std::string();
}

UINT Menu::GetMenuState(UINT idOrPosition, UINT flags) const {
  const Item* it = d_ ? find(*d_, idOrPosition, flags) : nullptr;
  if (!it)
    return kNone;
  return it->state | (it->separator ? MF_SEPARATOR : 0) | (it->popup ? MF_POPUP : 0);
}

bool Menu::AppendMenu(UINT flags, int id, const std::string& text) {
  return d_ && InsertMenu(static_cast<UINT>(d_->items.size()), flags | MF_BYPOSITION, id, text);
}

bool Menu::InsertMenu(UINT position, UINT flags, int id, const std::string& text) {
  if (!d_)
    return false;
  Item it;
  it.id = id;
  it.text = text;
  it.separator = flags & MF_SEPARATOR;
  it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  size_t at = d_->items.size();
  if (flags & MF_BYPOSITION) {
    // A position past the end appends.
    at = std::min<size_t>(position, d_->items.size());
  } else {
    // By id the search stays on this level and keeps the last matching item, inserting before it;
    // with no match the item is appended.
    for (size_t i = 0; i < d_->items.size(); ++i)
      if (d_->items[i].id == static_cast<int>(position) && !d_->items[i].separator)
        at = i;
  }
  d_->items.insert(d_->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
  return true;
}

bool Menu::ModifyMenu(UINT idOrPosition, UINT flags, int newId, const std::string& text) {
  // Only the MF_BYPOSITION bit is passed on as find's flags.
  Item* it = d_ ? find(*d_, idOrPosition, flags & MF_BYPOSITION) : nullptr;
  if (!it)
    return false;
  it->separator = flags & MF_SEPARATOR;
  // A separator keeps its old text and id; a popup takes the new text but keeps its id.
  if (!it->separator) {
    it->text = text;
    if (!it->popup)
      it->id = newId;
  }
  // The state bits are replaced outright, not merged with the old ones.
  it->state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  return true;
}

bool Menu::RemoveMenu(UINT idOrPosition, UINT flags) {
  if (!d_)
    return false;
  std::function<bool(Data&)> remove = [&](Data& d) {
    for (size_t i = 0; i < d.items.size(); ++i) {
      Item& it = d.items[i];
      // By position only the top level is searched; by id the search also descends into popups,
      // removing the first match.
      const bool hit = (flags & MF_BYPOSITION) ? i == idOrPosition
                                               : (!it.popup && !it.separator &&
                                                  it.id == static_cast<int>(idOrPosition));
      if (hit) {
        d.items.erase(d.items.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
      if (!(flags & MF_BYPOSITION) && it.popup && remove(*it.popup))
        return true;
    }
    return false;
  };
  return remove(*d_);
}

UINT Menu::EnableMenuItem(UINT idOrPosition, UINT flags) {
  Item* it = d_ ? find(*d_, idOrPosition, flags & MF_BYPOSITION) : nullptr;
  if (!it)
    return kNone;
  // Returns the old grayed and disabled bits, sets them from flags and keeps the other state bits.
  const UINT old = it->state & (MF_GRAYED | MF_DISABLED);
  it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT Menu::CheckMenuItem(UINT idOrPosition, UINT flags) {
  Item* it = d_ ? find(*d_, idOrPosition, flags & MF_BYPOSITION) : nullptr;
  if (!it)
    return kNone;
  const UINT old = it->state & MF_CHECKED;
  it->state = (it->state & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

void Menu::resolve(const Data& d, Wnd* owner, std::vector<PopupItem>& out) {
  for (const Item& it : d.items) {
    PopupItem p;
    // Popups get id -1, which fill turns into a submenu.
    p.id = it.popup ? -1 : it.id;
    p.text = it.text;
    p.separator = it.separator;
    p.checked = it.state & MF_CHECKED;
    p.enabled = !(it.state & (MF_GRAYED | MF_DISABLED));
    if (it.popup) {
      resolve(*it.popup, owner, p.popup);
    } else if (!it.separator && owner) {
      // The owner's rules decide what the program left enabled; a command
      // no one handles is off.
      const CommandState s = owner->QueryCommand(it.id);
      p.enabled = p.enabled && s.enabled;
      // A check from the owner is added, but the menu's own check is never cleared.
      p.checked = p.checked || s.check == 1;
      if (s.text)
        p.text = labelPart(*s.text) + keyPart(it.text);
    }
    out.push_back(std::move(p));
  }
}

std::vector<PopupItem> Menu::Resolve(Wnd* owner) const {
  std::vector<PopupItem> items;
  if (d_)
    resolve(*d_, owner, items);
  return items;
}

int Menu::TrackPopupMenu(UINT flags, int x, int y, Wnd* owner) const {
  if (!d_)
    return 0;
  const int chosen =
      Menus().Track(owner ? owner->GetSafeHwnd() : nullptr, Resolve(owner), QPoint(x, y));
  // With TPM_RETURNCMD the chosen id comes back unrouted; otherwise the result is 1 if something
  // was chosen and routed, else 0.
  if (flags & TPM_RETURNCMD)
    return chosen;
  if (chosen > 0 && owner)
    (void)owner->RouteCommand(chosen);  // a command no window takes does nothing, as on a menu bar
  return chosen > 0 ? 1 : 0;
}

// ---------------------------------------------------------------- the service

namespace {

class QtMenus : public MenuService {
 public:
  int Track(QWidget* owner, const std::vector<PopupItem>& items, QPoint screenPos) override {
    QMenu menu(owner);
    fill(menu, items);
    QAction* chosen = menu.exec(screenPos);
    // 0 when the menu is dismissed; each action's data holds its command id.
    return chosen ? chosen->data().toInt() : 0;
  }

 private:
  static void fill(QMenu& menu, const std::vector<PopupItem>& items) {
    for (const PopupItem& p : items) {
      if (p.separator) {
        menu.addSeparator();
      } else if (!p.popup.empty() || p.id < 0) {
        QMenu* sub = menu.addMenu(QString::fromStdString(p.text));
        sub->setEnabled(p.enabled);
        fill(*sub, p.popup);
      } else {
        QAction* a = menu.addAction(QString::fromStdString(p.text));
        a->setData(p.id);
        a->setEnabled(p.enabled);
        // Made checkable only when checked, so unchecked commands show no check box.
        if (p.checked) {
          a->setCheckable(true);
          a->setChecked(true);
        }
      }
    }
  }
};

// A function-local static gives the override slot, initialized on first use.
MenuService*& current() {
  static MenuService* s = nullptr;
  return s;
}

}  // namespace

MenuService& Menus() {
  static QtMenus real;
  return current() ? *current() : real;
}

MenuService* SetMenuService(MenuService* service) {
  MenuService* old = current();
  // Returns the previous override, null while the Qt default is in use, so a caller can put it
  // back.
  current() = service;
  return old;
}

}  // namespace ui
