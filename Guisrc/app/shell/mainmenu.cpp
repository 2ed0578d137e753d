/*
 * Holds the main menu as one static table of popups and items, each with a command id, a text id
 * and a literal label, and builds the Qt menu bar from it. Labels come from the text callback when
 * an item has a text id and the callback returns a non-empty text, and otherwise from the literal.
 * Each built action carries its command id as data, which RelabelMainMenu later uses to find the
 * item again, and popups are matched to the table by position. The file also holds the command
 * tooltips and the keyboard accelerators.
 */
#include <app/shell/mainmenu.h>
#include <kelnaw32/utf8.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace app {
namespace {

// Id 0 marks a separator: BuildMainMenu adds a separator for it, and RelabelMainMenu skips actions
// whose data is 0.
constexpr MenuItemDef sep{0, 0, ""};

// Menu and tooltip texts are UTF-8.
QString q(const std::string& s) {
  return QString::fromUtf8(s.c_str());
}

// The literal is used when the item has no text id, there is no callback, or the callback returns
// null or an empty text.
std::string textOf(const MenuItemDef& item, TxtGetFn uiText) {
  if (item.textId && uiText) {
    const char* t = uiText(item.textId);
    if (t && *t)
      return t;
  }
  return item.literal;
}

// Searches every popup in table order and returns the first item with this id, or null when none
// matches.
const MenuItemDef* findItem(int id) {
  for (const MenuPopupDef& popup : MainMenuResource()) {
    for (const MenuItemDef& item : popup.items) {
      if (item.id == id)
        return &item;
    }
  }
  return nullptr;
}

}  // namespace

// Built once, on first call. Popup order is also the position order of the menu bar's popups,
// which MainMenuPopup and RelabelMainMenu rely on. Text after a tab in a literal is the shortcut
// text, and items with text id 0 always show their literal.
const std::vector<MenuPopupDef>& MainMenuResource() {
  static const std::vector<MenuPopupDef> menu = {
      {986,
       "&File",
       {{32903, 917, "&New KELN Project...\tCtrl + N"},
        {32907, 920, "&Open KELN Project...\tCtrl + O"},
        {32893, 909, "&Append Session...\tCtrl + P"},
        {32899, 913, "&Close KELN Project\tCtrl + S"},
        {32901, 915, "&Delete KELN Project..."},
        {32894, 910, "Add to &Existing FPW Disc"},
        {32908, 921, "Open Existing Disc &Image File..."},
        sep,
        {32902, 916, "Generate &Log File...\tCtrl + L"},
        {32895, 912, "Run &Batch File...\tCtrl + B"},
        {32900, 914, "&Run KELN Command...\tCtrl + R"},
        sep,
        {32964, 934, "&Preferences...\tF4"},
        {33016, 970, "Audio &Editor..."},
        sep,
        {57665, 911, "E&xit"}}},
      {984,
       "&Edit",
       {{32853, 893, "Create &New Folder\tCtrl + F"},
        {32875, 900, "&Rename File\tF2"},
        {32856, 895, "&Delete\tDel"},
        {32878, 902, "Rock Ridge &File Properties"},
        {32880, 903, "Select &All\tCtrl + A"},
        {32877, 901, "Restore &Files/Folders"},
        {32852, 892, "&Copy Selection to Project\tCtrl + C"}}},
      {994,
       "&View",
       {{32873, 1153, "Pla&y"},
        {32882, 906, "Set Track Pa&use"},
        {32883, 904, "Set Pause for A&ll Tracks"},
        {32885, 905, "Set Track I&SRC"},
        {32868, 898, "I&mport AUDIO_TS Files"},
        {32869, 899, "&Import VIDEO_TS Files"},
        {32854, 894, "Create New Trac&k\tCtrl + T"},
        {32859, 896, "Dele&te Track\tDel"},
        {32851, 891, "Clear Track C&ontents"},
        {32863, 897, "&Go One Level Up"},
        sep,
        {33031, 974, "&Large Icons"},
        {33032, 976, "&Small Icons"},
        {59410, 975, "L&ist"},
        {59411, 973, "&Details"},
        {33033, 979, "&Refresh\t<F5>"}}},
      {990,
       "&Project",
       {{32976, 941, "&Volume Properties..."},
        {32973, 938, "Current &Track / Item Properties..."},
        {32975, 940, "Convert to &Physical"},
        {32972, 937, "Convert Current Track to P&hysical"},
        {32977, 942, "&Verify Contents"},
        {32974, 939, "Verify &Current Track"}}},
      {991,
       "&Recorder",
       {{32978, 956, "&Write KELN Project\tCtrl + W"},
        {32971, 958, "T&est Write KELN Project"},
        sep,
        {32982, 946, "Open &Tray"},
        {32989, 950, "Close Tr&ay"},
        {32981, 945, "Display Disc &Information...\tCtrl + I"},
        {32990, 951, "&Rip Disc..."},
        {32980, 944, "&Copy Disc..."},
        {33500, 0, "Copy KELN External Image / ISO Image..."},
        sep,
        {32994, 954, "&Test Write Volume..."},
        {32995, 957, "&Write Volume..."},
        {32986, 948, "Close &Session"},
        {32983, 947, "&Erase Disc"},
        {32987, 949, "&Format Disc"},
        sep,
        {32993, 953, "Setti&ngs...\tF3"},
        {32979, 943, "Cancel &Action"}}},
      {988,
       "&Jukebox",
       {{32954, 931, "Media &Scan"},
        {32953, 930, "&Jukebox Control..."},
        {32955, 932, "Setti&ngs..."}}},
      {992,
       "&Mastering",
       {{33100, 967, "&Write KELN Project to Tape"},
        {33102, 966, "Convert KELN &Project to DDP Image"},
        {33106, 960, "Convert CD/DVD Disc to &Tape"},
        {33105, 959, "Convert CD/DVD Disc to DDP &Image"},
        {33011, 965, "Verify DDP Image Checksum..."},
        {33110, 0, "Convert DDP &image to CD/DVD disc"},
        {33115, 961, "Transfer DDP image with FTP"},
        {33116, 962, "FTP Settings..."},
        {33200, 963, "&Restore Tape Files"},
        {33210, 964, "Setti&ngs..."}}},
      {995,
       "&Window",
       {{33034, 0, "Select Device Window\t<F9>"},
        {33038, 978, "Show &Project Bar"},
        {33037, 980, "Show &Log"}}},
      {987,
       "&Help",
       {{32924, 928, "KELN &Manual"},
        {32923, 925, "&Context Sensitive Help"},
        {32925, 926, "KELN &Updates"},
        {57664, 884, "&About KELN..."}}},
  };
  return menu;
}

// An unknown id gives an empty label.
std::string MenuLabel(int id, TxtGetFn uiText) {
  const MenuItemDef* item = findItem(id);
  return item ? textOf(*item, uiText) : std::string();
}

namespace {

// The tooltips and prompts of the toolbar's and menus' commands.
const MenuItemDef kCommandTips[] = {
    {32852, 1178, "Copy tracks to image"},
    {32853, 1180, "Create a new directory"},
    {32859, 1182, "Delete a track from the project"},
    {32863, 1161, "Go one level up"},
    {32892, 1186, "Explorer view"},
    {32893, 1187, "Append session to a disc"},
    {32899, 1188, "Close the project"},
    {32901, 1189, "Delete a  disc project"},
    {32903, 1190, "Create a new project"},
    {32907, 1191, "Open a project"},
    {32953, 1195, "Control the jukebox"},
    {32971, 1204, "Perform a test-run"},
    {32978, 1206, "Write image to device"},
    {32980, 1196, "Copy a disc"},
    {32981, 1197, "Get disc information"},
    {32983, 1198, "Erase disc"},
    {32990, 0, "Rip Disc"},
    {33029, 1176, "Disc view"},
    {33100, 967, "&Write KELN Project to Tape"},
    {57669, 834, "Context Sensitive Help"},
};
// Byte limit handed to keln::utf8Cut for each tip.
constexpr size_t kMaxTipBytes = 80;

}  // namespace

// Uses the first entry with this id; an id with no entry gives an empty string.
std::string CommandTip(int id, TxtGetFn uiText) {
  for (const MenuItemDef& tip : kCommandTips) {
    if (tip.id != id)
      continue;
    std::string text = textOf(tip, uiText);
    keln::utf8Cut(text, kMaxTipBytes);
    return text;
  }
  return {};
}

// Sets each command's text to the same tip twice, split by a newline; an entry whose text comes
// out empty still sets just "\n".
void SetCommandTips(ui::CommandRouter& router, TxtGetFn uiText) {
  for (const MenuItemDef& tip : kCommandTips) {
    const std::string text = CommandTip(tip.id, uiText);
    router.SetCommandText(tip.id, text + "\n" + text);
  }
}

// The router is captured by reference in each popup's aboutToShow handler, so it must outlive the
// menus built here.
void BuildMainMenu(QMenuBar* bar, ui::CommandRouter& router, QObject* owner) {
  for (const MenuPopupDef& popup : MainMenuResource()) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(popup.literal));
    for (const MenuItemDef& item : popup.items) {
      if (item.id == 0) {
        menu->addSeparator();
        continue;
      }
      // The label's tab part is the accelerator, which the router shows itself.
      std::string label = item.literal;
      // Example: "&Open KELN Project...\tCtrl + O" becomes "&Open KELN Project...".
      if (const size_t tab = label.find('\t'); tab != std::string::npos)
        label.resize(tab);
      QAction* action = router.Action(item.id, label, owner);
      // The command id stored here is what RelabelMainMenu reads to look the item up again.
      action->setData(item.id);
      menu->addAction(action);
    }
    // Each command's state is decided afresh when its popup opens.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&router] { router.UpdateActions(); });
  }
}

// A null bar, a negative position or one past the last popup gives null.
QMenu* MainMenuPopup(QMenuBar* bar, int position) {
  const QList<QAction*> popups = bar ? bar->actions() : QList<QAction*>();
  if (position < 0 || position >= popups.size())
    return nullptr;
  return popups[position]->menu();
}

// Pairs the bar's popups with the table by position and stops at the shorter of the two, so it
// expects a bar built by BuildMainMenu.
void RelabelMainMenu(QMenuBar* bar, TxtGetFn uiText) {
  if (!bar)
    return;
  const std::vector<MenuPopupDef>& menu = MainMenuResource();
  const QList<QAction*> popups = bar->actions();
  for (qsizetype p = 0; p < popups.size() && p < static_cast<qsizetype>(menu.size()); ++p) {
    const MenuPopupDef& def = menu[static_cast<size_t>(p)];
    // The popup title falls back to its literal just as items do in textOf.
    const char* title = def.textId && uiText ? uiText(def.textId) : nullptr;
    popups[p]->setText(q(title && *title ? title : def.literal));
    QMenu* popup = popups[p]->menu();
    if (!popup)
      continue;
    for (QAction* action : popup->actions()) {
      const int id = action->data().toInt();
      if (!id)
        continue;
      std::string label = MenuLabel(id, uiText);
      // The key text stays as the router wrote it.
      const QString old = action->text();
      if (const size_t tab = label.find('\t'); tab != std::string::npos)
        label.resize(tab);
      const qsizetype oldTab = old.indexOf(QLatin1Char('\t'));
      // Example: an old text "Open\tCtrl+O" and a new label "Ouvrir\tX" give "Ouvrir\tCtrl+O"; the
      // new label's tab part is dropped and the old one kept.
      action->setText(q(label) + (oldTab >= 0 ? old.mid(oldTab) : QString()));
    }
  }
}

void AddMainAccelerators(ui::CommandRouter& router) {
  // Most of these keys match the shortcut text written after the tab in the menu table, such as
  // Ctrl+N for 32903, "&New KELN Project...\tCtrl + N".
  const std::pair<QKeySequence, int> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_N), 32903},
      {QKeySequence(Qt::CTRL | Qt::Key_O), 32907},
      {QKeySequence(Qt::CTRL | Qt::Key_P), 32893},
      {QKeySequence(Qt::CTRL | Qt::Key_S), 32899},
      {QKeySequence(Qt::CTRL | Qt::Key_L), 32902},
      {QKeySequence(Qt::CTRL | Qt::Key_B), 32895},
      {QKeySequence(Qt::CTRL | Qt::Key_R), 32900},
      {QKeySequence(Qt::Key_F4), 32964},
      {QKeySequence(Qt::CTRL | Qt::Key_F), 32853},
      {QKeySequence(Qt::Key_F2), 32875},
      {QKeySequence(Qt::CTRL | Qt::Key_A), 32880},
      {QKeySequence(Qt::CTRL | Qt::Key_C), 32852},
      {QKeySequence(Qt::CTRL | Qt::Key_T), 32854},
      {QKeySequence(Qt::CTRL | Qt::Key_W), 32978},
      {QKeySequence(Qt::CTRL | Qt::Key_I), 32981},
      {QKeySequence(Qt::Key_F3), 32993},
      {QKeySequence(Qt::Key_F5), 33033},
      {QKeySequence(Qt::Key_F9), 33034},
      {QKeySequence(Qt::SHIFT | Qt::Key_F1), 57669},
      {QKeySequence(Qt::Key_F1), 57670},
  };
  for (const auto& [k, id] : keys)
    router.AddAccelerator(k, id);
}

}  // namespace app
