#pragma once
// TreeCtrl: the tree control of dialogs, views and bars. Items are nodes
// addressed by HTREEITEM (valid until the node is deleted), each with a
// text, an image and a selected image from the tree's image list, item
// data, TVIS_ states and an expand-button flag (cChildren) that shows a
// button before any child exists, so children can be made on demand.
//
// Notifications to the owner's message map (notify.h): TVN_SELCHANGING (a
// nonzero result keeps the old selection) and TVN_SELCHANGED for the
// user's and the program's selections; TVN_ITEMEXPANDING (a nonzero result
// refuses) and TVN_ITEMEXPANDED for the user's expanding and collapsing and
// for the program's first expanding of an item; TVN_BEGINDRAG,
// TVN_BEGINRDRAG, TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT, TVN_KEYDOWN,
// TVN_GETINFOTIP, NM_CLICK, NM_DBLCLK, NM_RCLICK, NM_RETURN; WM_CONTEXTMENU
// as the list control sends it. Deleting items tells nothing; when the
// selected item goes the selection moves to a neighbour.
//
// Points and rectangles are in the control's client coordinates.
#include <kelnui/ctrlhandle.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/editctrl.h>
#include <kelnui/imagelist.h>

#include <functional>
#include <string>

namespace ui {

// Where an item is inserted.
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFD));

// SetItemChildren: the owner says whether the item has children when the
// tree first needs to know (TVN_GETDISPINFO with TVIF_CHILDREN).
constexpr int I_CHILDRENCALLBACK = -1;
constexpr UINT TVIF_CHILDREN = 0x40;

// Expand.
constexpr UINT TVE_COLLAPSE = 0x1;
constexpr UINT TVE_EXPAND = 0x2;
constexpr UINT TVE_TOGGLE = 0x3;

// Item states.
constexpr UINT TVIS_SELECTED = 0x2;
constexpr UINT TVIS_CUT = 0x4;
constexpr UINT TVIS_DROPHILITED = 0x8;
constexpr UINT TVIS_BOLD = 0x10;
constexpr UINT TVIS_EXPANDED = 0x20;
constexpr UINT TVIS_EXPANDEDONCE = 0x40;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;

// Which image list.
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

// GetNextItem and Select.
constexpr UINT TVGN_ROOT = 0x0;
constexpr UINT TVGN_NEXT = 0x1;
constexpr UINT TVGN_PREVIOUS = 0x2;
constexpr UINT TVGN_PARENT = 0x3;
constexpr UINT TVGN_CHILD = 0x4;
constexpr UINT TVGN_FIRSTVISIBLE = 0x5;
constexpr UINT TVGN_NEXTVISIBLE = 0x6;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x7;
constexpr UINT TVGN_DROPHILITE = 0x8;
constexpr UINT TVGN_CARET = 0x9;

// Hit tests.
constexpr UINT TVHT_NOWHERE = 0x1;
constexpr UINT TVHT_ONITEMICON = 0x2;
constexpr UINT TVHT_ONITEMLABEL = 0x4;
constexpr UINT TVHT_ONITEM = 0x46;
constexpr UINT TVHT_ONITEMINDENT = 0x8;
constexpr UINT TVHT_ONITEMBUTTON = 0x10;
constexpr UINT TVHT_ONITEMRIGHT = 0x20;
constexpr UINT TVHT_ONITEMSTATEICON = 0x40;
constexpr UINT TVHT_ABOVE = 0x100;
constexpr UINT TVHT_BELOW = 0x200;

using PFNTVCOMPARE = int (*)(LPARAM data1, LPARAM data2, LPARAM param);

class TreeCtrl : public CtrlHandle {
 public:
  using CtrlHandle::CtrlHandle;

  static TreeCtrl Create(QWidget* parent, const Wnd& owner, int id, Style style = 0);

  // ---- Styles (TVS_HASBUTTONS, TVS_HASLINES, TVS_LINESATROOT, TVS_EDITLABELS,
  // TVS_CHECKBOXES, TVS_SHOWSELALWAYS, TVS_DISABLEDRAGDROP, TVS_INFOTIP)
  Style GetStyle() const;
  void ModifyStyle(Style remove, Style add);
  ImageList SetImageList(const ImageList& list, int which = TVSIL_NORMAL);
  ImageList GetImageList(int which = TVSIL_NORMAL) const;

  // ---- Items
  HTREEITEM InsertItem(const std::string& text, int image, int selectedImage,
                       HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST) {
    return InsertItem(text, -1, -1, parent, after);
  }
  // Deletes the item with its children.
  [[nodiscard]] bool DeleteItem(HTREEITEM item);
  [[nodiscard]] bool DeleteAllItems();
  int GetCount() const;
  std::string GetItemText(HTREEITEM item) const;
  [[nodiscard]] bool SetItemText(HTREEITEM item, const std::string& text);
  LPARAM GetItemData(HTREEITEM item) const;  // 0 for no item
  [[nodiscard]] bool SetItemData(HTREEITEM item, LPARAM data);
  [[nodiscard]] bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
  [[nodiscard]] bool SetItemImage(HTREEITEM item, int image, int selectedImage);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  [[nodiscard]] bool SetItemState(HTREEITEM item, UINT state, UINT mask);
  // The expand-button flag: 1 shows a button before any child exists, 0
  // shows none while there are no children; I_CHILDRENCALLBACK asks the
  // owner (TVN_GETDISPINFO, mask TVIF_CHILDREN, answered in cChildren) once,
  // when the tree first lays the item out, and keeps the answer until the
  // flag is set again. The handler only answers: it comes while the tree
  // lays out its items, and changes nothing in it. A button that brings no
  // children on its first expanding goes.
  int GetItemChildren(HTREEITEM item) const;
  [[nodiscard]] bool SetItemChildren(HTREEITEM item, int cChildren);
  bool ItemHasChildren(HTREEITEM item) const;
  // Check boxes (TVS_CHECKBOXES).
  bool GetCheck(HTREEITEM item) const;
  [[nodiscard]] bool SetCheck(HTREEITEM item, bool checked = true);

  // ---- Navigation (null where there is none)
  HTREEITEM GetRootItem() const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
  HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
  HTREEITEM GetSelectedItem() const;
  HTREEITEM GetDropHilightItem() const;
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  int GetVisibleCount() const;

  // ---- Selection, expansion, places
  // Selects (TVN_SELCHANGING may refuse; TVN_SELCHANGED follows); null
  // clears the selection.
  [[nodiscard]] bool SelectItem(HTREEITEM item);
  // The drop highlight on one item (null: none).
  [[nodiscard]] bool SelectDropTarget(HTREEITEM item);
  [[nodiscard]] bool Select(HTREEITEM item, UINT code);
  [[nodiscard]] bool SelectSetFirstVisible(HTREEITEM item);
  [[nodiscard]] bool Expand(HTREEITEM item, UINT code = TVE_EXPAND);
  [[nodiscard]] bool EnsureVisible(HTREEITEM item);
  // The item's line, or with textOnly its label.
  QRect GetItemRect(HTREEITEM item, bool textOnly) const;
  HTREEITEM HitTest(QPoint point, UINT* flags = nullptr) const;
  QPixmap CreateDragImage(HTREEITEM item) const;

  // ---- Sorting the children of an item (TVI_ROOT: the top level)
  // Alphabetical without regard to case.
  [[nodiscard]] bool SortChildren(HTREEITEM item);
  [[nodiscard]] bool SortChildrenCB(HTREEITEM item, PFNTVCOMPARE compare, LPARAM param);

  // ---- Label editing (TVS_EDITLABELS)
  [[nodiscard]] bool EditLabel(HTREEITEM item);
  EditCtrl GetEditControl() const;
  [[nodiscard]] bool EndEditLabelNow(bool cancel);
};

}  // namespace ui
