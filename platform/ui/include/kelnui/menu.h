#pragma once
// Menu: a menu made from the program's menu tables, changed as the program's
// windows change theirs (relabelled by command or position, items greyed, checked,
// removed, a separator turned into a text item) and shown as a popup.
//
// TrackPopupMenu gives each command item the state its owner's update
// rules decide (a command without a rule or a handler is disabled; an item
// greyed by the program stays grey), shows the popup through the menu
// service (tests script the choice) and hands the chosen command to the
// owner's command map, checked once more. The owner decides where the
// command goes: a view asks itself and its document, the main frame its
// whole chain (the active view first), a dialog its own handlers.
#include <kelnui/wintypes.h>

#include <QPoint>

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace ui {

class Wnd;

// One entry of a menu table: a command (id and label), a separator (id 0
// and no popup) or a popup with its own entries.
struct MenuItemTemplate {
  int id = 0;
  std::string text;
  std::vector<MenuItemTemplate> popup;
};

// Flags of the menu calls.
constexpr UINT MF_BYCOMMAND = 0x0;
constexpr UINT MF_BYPOSITION = 0x400;
constexpr UINT MF_ENABLED = 0x0;
constexpr UINT MF_GRAYED = 0x1;
constexpr UINT MF_DISABLED = 0x2;
constexpr UINT MF_UNCHECKED = 0x0;
constexpr UINT MF_CHECKED = 0x8;
constexpr UINT MF_STRING = 0x0;
constexpr UINT MF_POPUP = 0x10;
constexpr UINT MF_SEPARATOR = 0x800;
constexpr UINT TPM_LEFTALIGN = 0x0;
constexpr UINT TPM_RIGHTBUTTON = 0x2;
constexpr UINT TPM_RETURNCMD = 0x100;

// What the popup shows: items as their states came out.
struct PopupItem {
  int id = 0;
  std::string text;
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  std::vector<PopupItem> popup;
};

class Menu {
 public:
  Menu() = default;

  // A menu bar of popups from a table (each entry a popup), as a menu
  // resource holds it; GetSubMenu(0) is the first popup.
  [[nodiscard]] bool LoadMenu(const std::vector<MenuItemTemplate>& table);
  [[nodiscard]] bool CreatePopupMenu();
  bool IsValid() const { return d_ != nullptr; }
  // The popup at a position; an invalid menu when there is none. Changes
  // to it are changes to this menu.
  Menu GetSubMenu(int position) const;

  int GetMenuItemCount() const;
  // The command at a position: 0 for a separator, -1 for a popup or none.
  int GetMenuItemID(int position) const;
  std::string GetMenuString(UINT idOrPosition, UINT flags) const;
  UINT GetMenuState(UINT idOrPosition, UINT flags) const;  // MF_ flags, 0xFFFFFFFF none

  [[nodiscard]] bool AppendMenu(UINT flags, int id = 0, const std::string& text = {});
  [[nodiscard]] bool InsertMenu(UINT position, UINT flags, int id = 0,
                                const std::string& text = {});
  // A new text (and command) for an item, found by command in every popup
  // or by position; a separator changed by position becomes a text item.
  [[nodiscard]] bool ModifyMenu(UINT idOrPosition, UINT flags, int newId, const std::string& text);
  [[nodiscard]] bool RemoveMenu(UINT idOrPosition, UINT flags);
  // Answer the previous state, 0xFFFFFFFF when the item does not exist.
  UINT EnableMenuItem(UINT idOrPosition, UINT flags);
  UINT CheckMenuItem(UINT idOrPosition, UINT flags);

  // Shows the popup at a screen point for `owner`. Without TPM_RETURNCMD
  // the chosen command goes to the owner and the answer is nonzero when
  // one was chosen; with it the answer is the command (0 for none).
  int TrackPopupMenu(UINT flags, int x, int y, Wnd* owner) const;
  // The items as they would show for `owner` now.
  std::vector<PopupItem> Resolve(Wnd* owner) const;

 private:
  struct Item;
  struct Data {
    std::vector<Item> items;
  };
  struct Item {
    int id = 0;
    std::string text;
    UINT state = 0;  // MF_GRAYED, MF_CHECKED
    bool separator = false;
    std::shared_ptr<Data> popup;
  };
  explicit Menu(std::shared_ptr<Data> d) : d_(std::move(d)) {}
  static Item* find(Data& d, UINT idOrPosition, UINT flags);
  static void resolve(const Data& d, Wnd* owner, std::vector<PopupItem>& out);
  std::shared_ptr<Data> d_;
};

// Shows a popup menu and answers the command chosen, 0 for none. The real
// one runs Qt's menu; tests script the choice (kelnui/testing).
class MenuService {
 public:
  virtual ~MenuService() = default;
  virtual int Track(QWidget* owner, const std::vector<PopupItem>& items, QPoint screenPos) = 0;
};

// The menu service in force, and the one for Qt.
MenuService& Menus();
MenuService* SetMenuService(MenuService* service);  // answers the previous; null: Qt's

}  // namespace ui
