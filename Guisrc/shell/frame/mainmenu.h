#pragma once
// The main menu (resource 1356): nine popups of commands, labelled by UI
// text numbers in the program's language (RelabelMenus), and the accelerator
// table of the main window.
#include <kelnui/cmdrouter.h>
#include <langmod/textfunc.h>

#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class QObject;

namespace shell {

struct MenuItemDef {
  int id;               // 0: a separator
  int textId;           // UI text of the label; 0: the literal
  const char* literal;  // the resource's own text
  // The key the label names after a tab where its text names none: the
  // command has a key of its own that the text leaves out.
  const char* keys = nullptr;
};

struct MenuPopupDef {
  int textId;
  const char* literal;
  std::vector<MenuItemDef> items;
};

// The popups in order: File, Edit, View, Project, Recorder, Jukebox,
// Mastering, Window, Help.
const std::vector<MenuPopupDef>& MainMenuResource();

// The label of a command as the relabelling gives it; empty for an id that
// the menu does not have.
std::string MenuLabel(int id, TxtGetFn uiText);

// Builds the menu bar's popups with the commands' actions.
void BuildMainMenu(QMenuBar* bar, ui::CommandRouter& router, QObject* owner);
// A popup of the main menu by position, for the device menus; null outside.
QMenu* MainMenuPopup(QMenuBar* bar, int position);
// Gives every popup and item its label by language.
void RelabelMainMenu(QMenuBar* bar, TxtGetFn uiText);

// The tooltip of a command, which is also its prompt in the status bar;
// empty for a command without one. At most 80 bytes, cut at a character.
std::string CommandTip(int id, TxtGetFn uiText);
// Gives every command with a tip its tooltip and prompt by language.
void SetCommandTips(ui::CommandRouter& router, TxtGetFn uiText);

// The accelerator table 1356.
void AddMainAccelerators(ui::CommandRouter& router);

}  // namespace shell
