#pragma once
// Notifications of controls to their owner's message map: the codes as the
// message maps are written in, and what a notification carries. A handler
// answers through `result` where a code asks for an answer (a refusal, an
// accepted label); see each code.
#include <kelnui/wintypes.h>

#include <QPoint>

#include <optional>
#include <string>

namespace ui {

// A node of a tree control (treectrl.h); valid until the node is deleted.
struct TreeItem;
using HTREEITEM = TreeItem*;

// Codes of every control.
constexpr int NM_RETURN = -4;
constexpr int NM_SETFOCUS = -7;
constexpr int NM_KILLFOCUS = -8;

// Edits and combo boxes (command codes).
constexpr int EN_UPDATE = 0x400;  // before the changed text shows; program and user
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;

// List controls.
constexpr int LVN_BEGINLABELEDIT = -105;  // result nonzero refuses the edit
constexpr int LVN_ENDLABELEDIT = -106;    // text: the new label, none when cancelled;
                                          // result nonzero takes it, 0 keeps the old text
constexpr int LVN_BEGINDRAG = -109;       // item, point
constexpr int LVN_BEGINRDRAG = -111;
constexpr int LVN_ODCACHEHINT = -113;   // owner data: item to itemTo are about to be painted
constexpr int LVN_ITEMACTIVATE = -114;  // double click or Enter on an item
constexpr int LVN_GETDISPINFO = -150;   // owner data: item, subItem and mask (LVIF_TEXT,
                                        // LVIF_IMAGE) ask; the handler puts text and image
constexpr int LVN_KEYDOWN = -155;       // key
constexpr int LVN_GETINFOTIP = -157;    // item; the handler puts the tip into text

// Tree controls.
constexpr int TVN_SELCHANGING = -401;    // hItem, hOldItem, action; result nonzero refuses
constexpr int TVN_GETDISPINFO = -403;    // hItem and mask TVIF_CHILDREN ask whether an item
                                         // of I_CHILDRENCALLBACK has children: cChildren
constexpr int TVN_ITEMEXPANDING = -405;  // hItem, action TVE_EXPAND/TVE_COLLAPSE; result
                                         // nonzero refuses
constexpr int TVN_ITEMEXPANDED = -406;
constexpr int TVN_BEGINDRAG = -407;  // hItem, point
constexpr int TVN_BEGINRDRAG = -408;
constexpr int TVN_BEGINLABELEDIT = -410;  // as the list's
constexpr int TVN_ENDLABELEDIT = -411;
constexpr int TVN_KEYDOWN = -412;
constexpr int TVN_GETINFOTIP = -413;

// Tab controls.
constexpr int TCN_SELCHANGING = -552;  // item: the tab leaving; result nonzero keeps it

// How a tree's selection changed (TVN_SELCHANGED action).
constexpr int TVC_UNKNOWN = 0;
constexpr int TVC_BYMOUSE = 1;
constexpr int TVC_BYKEYBOARD = 2;

// The context menu message; its position (-1, -1) means "from the keyboard".
constexpr UINT WM_CONTEXTMENU = 0x007B;

// What a notification carries besides the control id and code.
struct NotifyInfo {
  int id = 0;
  int code = 0;
  int item = -1;      // list row, tab index
  int subItem = -1;   // list column
  UINT oldState = 0;  // LVN_ITEMCHANGED; tree items' TVIS_ states
  UINT newState = 0;
  HTREEITEM hItem = nullptr;        // tree: the item concerned (the new one on a selection)
  HTREEITEM hOldItem = nullptr;     // tree: the item losing the selection
  int action = 0;                   // TVN_ITEMEXPANDING: TVE_*; TVN_SELCHANGED: TVC_*
  LPARAM lParam = 0;                // the item's data
  QPoint point;                     // in the control's client coordinates (clicks, drags)
  int key = 0;                      // LVN_KEYDOWN, TVN_KEYDOWN: the Qt key
  std::optional<std::string> text;  // label edits (in), info tips and display info (out)
  UINT mask = 0;                    // LVN_GETDISPINFO, TVN_GETDISPINFO: what is asked
  int image = -1;                   // LVN_GETDISPINFO: the cell's image (out)
  int itemTo = -1;                  // LVN_ODCACHEHINT: the last row (item: the first)
  int cChildren = 0;                // TVN_GETDISPINFO: 1 the item has children (out)
  LRESULT result = 0;               // the handler's answer
  bool handled = false;             // set when a handler ran
};

}  // namespace ui
