#pragma once
// Dialog templates: what a resource table says about a dialog (caption, size
// and control rectangles in dialog units, styles, control ids), as data.
// A dialog is built from its template; templates are registered by id so a
// dialog class can name its template the way the resource table does.
// A control or caption may carry a text id: the layer labels it from the
// program's texts when the window is made, its literal text standing in for
// a text the program does not have.
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// The kinds of control a template can hold.
enum class Ctl {
  Static,  // text label
  Icon,    // picture or icon static
  Frame,   // black or etched frame static
  Edit,
  Button,  // push button
  CheckBox,
  RadioButton,
  GroupBox,
  ComboBox,  // drop-down list unless CBS_DROPDOWN
  ListBox,
  ListView,  // list view: report unless a view bit of LVS_TYPEMASK says otherwise
  TreeView,
  UpDown,  // arrows with a buddy edit
  Progress,
  Slider,
  Tab,
  Animation,
};

using Style = std::uint64_t;

// Styles shared by every kind.
constexpr Style WS_DISABLED = 1ull << 0;
constexpr Style WS_HIDDEN = 1ull << 1;  // created invisible
constexpr Style WS_GROUP = 1ull << 2;   // starts a group (radio buttons)
constexpr Style WS_TABSTOP = 1ull << 3;
constexpr Style WS_BORDER = 1ull << 4;
constexpr Style WS_VSCROLL = 1ull << 5;
constexpr Style WS_HSCROLL = 1ull << 6;
constexpr Style WS_EX_CLIENTEDGE = 1ull << 7;  // sunken edge
// Statics.
constexpr Style SS_CENTER = 1ull << 10;
constexpr Style SS_RIGHT = 1ull << 11;
constexpr Style SS_CENTERIMAGE = 1ull << 12;  // text centred vertically
constexpr Style SS_NOPREFIX = 1ull << 13;
constexpr Style SS_PATHELLIPSIS = 1ull << 14;
// Edits.
constexpr Style ES_NUMBER = 1ull << 16;
constexpr Style ES_PASSWORD = 1ull << 17;
constexpr Style ES_READONLY = 1ull << 18;
constexpr Style ES_MULTILINE = 1ull << 19;
constexpr Style ES_AUTOHSCROLL = 1ull << 20;
constexpr Style ES_WANTRETURN = 1ull << 21;
constexpr Style ES_CENTER = 1ull << 22;
constexpr Style ES_RIGHT = 1ull << 23;
constexpr Style ES_UPPERCASE = 1ull << 24;
// Buttons.
constexpr Style BS_DEFPUSHBUTTON = 1ull << 26;
constexpr Style BS_3STATE = 1ull << 27;
// Combo and list boxes.
constexpr Style CBS_DROPDOWN = 1ull << 30;  // editable; without it a drop-down list
constexpr Style CBS_SORT = 1ull << 31;
constexpr Style LBS_SORT = 1ull << 32;
constexpr Style LBS_EXTENDEDSEL = 1ull << 33;
// List and tree views.
constexpr Style LVS_SINGLESEL = 1ull << 36;
constexpr Style LVS_NOCOLUMNHEADER = 1ull << 37;
constexpr Style LVS_SHOWSELALWAYS = 1ull << 38;
constexpr Style TVS_HASLINES = 1ull << 39;
constexpr Style TVS_HASBUTTONS = 1ull << 40;
constexpr Style TVS_LINESATROOT = 1ull << 41;
constexpr Style TVS_CHECKBOXES = 1ull << 42;
// Up-down, slider, animation.
// A step past one limit of the range goes to the other limit.
constexpr Style UDS_WRAP = 1ull << 43;
constexpr Style UDS_ALIGNRIGHT = 1ull << 44;
constexpr Style UDS_AUTOBUDDY = 1ull << 45;
constexpr Style UDS_ARROWKEYS = 1ull << 46;
constexpr Style UDS_SETBUDDYINT = 1ull << 47;
constexpr Style TBS_VERT = 1ull << 48;
constexpr Style ACS_CENTER = 1ull << 49;
constexpr Style ACS_TRANSPARENT = 1ull << 50;
constexpr Style ACS_AUTOPLAY = 1ull << 51;
// More list and tree view styles. A list's view is report unless one of
// the view bits gives another.
constexpr Style LVS_EDITLABELS = 1ull << 52;
constexpr Style LVS_NOSORTHEADER = 1ull << 53;
constexpr Style LVS_REPORT = 0;
constexpr Style LVS_ICON = 1ull << 54;
constexpr Style LVS_SMALLICON = 1ull << 55;
constexpr Style LVS_LIST = 1ull << 56;
constexpr Style LVS_TYPEMASK = LVS_ICON | LVS_SMALLICON | LVS_LIST;
constexpr Style TVS_EDITLABELS = 1ull << 57;
constexpr Style TVS_SHOWSELALWAYS = 1ull << 58;
constexpr Style TVS_DISABLEDRAGDROP = 1ull << 59;
constexpr Style TVS_INFOTIP = 1ull << 60;
// A button the program draws: an icon above its caption, a pushed-in state.
constexpr Style BS_OWNERDRAW = 1ull << 61;
// A list whose rows come from its owner (listctrl.h, listrowsource.h); set
// when the list is made, never changed after.
constexpr Style LVS_OWNERDATA = 1ull << 62;

// Dialog styles.
constexpr Style DS_CHILD = 1ull << 0;      // a child window inside another (pages, panes)
constexpr Style DS_NOCAPTION = 1ull << 1;  // a pop-up without caption bar
constexpr Style DS_CENTER = 1ull << 2;     // centred on its owner or the screen

struct ControlTemplate {
  Ctl kind = Ctl::Static;
  int id = -1;
  std::string text;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  Style style = 0;
  int textId = 0;  // the program's text for `text`; 0: the literal
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  int cx = 0, cy = 0;  // dialog units
  Style style = 0;
  int pointSize = 8;
  std::vector<ControlTemplate> controls;
  int captionTextId = 0;  // the program's text for `caption`; 0: the literal

  const ControlTemplate* find(int controlId) const;
};

// Templates by id. Registration keeps a pointer: register objects with static
// storage duration (see TemplateRegistration). An id is registered once:
// a second template with the same id throws std::logic_error naming the id,
// so two dialogs can never silently share one.
void RegisterTemplate(const DialogTemplate& t);
// Null for an id without a template.
const DialogTemplate* FindTemplate(int id);
// The template of that id; throws std::logic_error naming the id when there
// is none (a dialog class naming a template that was never registered).
const DialogTemplate& TemplateById(int id);
// Every registered template, by id.
std::vector<const DialogTemplate*> RegisteredTemplates();

// Where text ids are looked up: the program installs its text table's
// lookup once (null: none). An id whose lookup is null or empty keeps the
// template's literal text.
using TemplateTextSource = const char* (*)(int textId);
void SetTemplateTextSource(TemplateTextSource source);
std::string TemplateText(int textId, const std::string& literal);

// Registers a template while static objects are constructed:
//   static const ui::TemplateRegistration reg(kTemplate1121);
struct TemplateRegistration {
  explicit TemplateRegistration(const DialogTemplate& t) { RegisterTemplate(t); }
};

}  // namespace ui
