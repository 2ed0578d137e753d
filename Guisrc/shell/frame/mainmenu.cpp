/*
 * Describes the main menu bar as a static table of popups, whose items pair a command id with a
 * text id, a literal label and optional key text, and builds, relabels and looks up the Qt menu
 * bar from it. BuildMainMenu creates each item's action through the command router with the
 * literal label and stores the id in the action's data. RelabelMainMenu later swaps in the texts
 * from the given lookup function, matching popups by position and items by that stored id. A
 * separate tip table feeds CommandTip and SetCommandTips, and AddMainAccelerators binds the keys
 * on its own, apart from the labels' key text.
 */
#include <kelnaw32/utf8.h>
#include <kelnui/wintypes.h>
#include <project/model/projectmodelids.h>
#include <project/views/projectviewids.h>
#include <resource/commands.h>
#include <shell/frame/frameids.h>
#include <shell/frame/mainmenu.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace shell {
namespace {

// An id of 0 marks a separator: BuildMainMenu adds a separator for it, and RelabelMainMenu skips
// actions whose data is 0.
constexpr MenuItemDef sep{0, 0, ""};

QString q(const std::string& s) {
  return QString::fromUtf8(s.c_str());
}

// The looked-up text replaces the literal only when it is non-empty, and the keys are appended
// after a tab unless the text already holds one. Example: the manual item gives "KELN &Manual"
// with keys "F1", so the result is "KELN &Manual\tF1". Literals such as "&Refresh\t<F5>" carry
// their key text inside and get nothing added.
std::string textOf(const MenuItemDef& item, TxtGetFn uiText) {
  std::string text = item.literal;
  if (item.textId && uiText) {
    const char* t = uiText(item.textId);
    if (t && *t)
      text = t;
  }
  if (item.keys && text.find('\t') == std::string::npos)
    text += std::string("\t") + item.keys;
  return text;
}

// Searches every popup in table order and returns the first item with the id, as a pointer into
// the static table that stays valid for the program's life. An id of 0 would match a separator.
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

// The popups' order is the menu bar's order: MainMenuPopup and RelabelMainMenu find a popup by its
// position, so reordering here moves them. Items with text id 0 always show their literal.
const std::vector<MenuPopupDef>& MainMenuResource() {
  static const std::vector<MenuPopupDef> menu = {
      {IDS_MENU_FILE,
       "&File",
       {{res::ID_FILE_NEW_PROJECT, IDS_MENU_FILE_NEW_PROJECT, "&New KELN Project...\tCtrl + N"},
        {res::ID_FILE_OPEN_PROJECT, IDS_MENU_FILE_OPEN_PROJECT, "&Open KELN Project...\tCtrl + O"},
        {res::ID_FILE_APPEND_SESSION, IDS_MENU_FILE_APPEND_SESSION, "&Append Session...\tCtrl + P"},
        {res::ID_FILE_CLOSE_PROJECT, IDS_MENU_FILE_CLOSE_PROJECT, "&Close KELN Project\tCtrl + S"},
        {res::ID_FILE_DELETE_PROJECT, IDS_MENU_FILE_DELETE_PROJECT, "&Delete KELN Project..."},
        {res::ID_FILE_ADD_TO_FPW_DISC, project::IDS_MENU_FILE_ADD_TO_FPW_DISC,
         "Add to &Existing FPW Disc"},
        {res::ID_FILE_OPEN_DISC_IMAGE, IDS_MENU_FILE_OPEN_DISC_IMAGE,
         "Open Existing Disc &Image File..."},
        sep,
        {res::ID_FILE_GENERATE_LOG, IDS_MENU_FILE_GENERATE_LOG, "Generate &Log File...\tCtrl + L"},
        {res::ID_FILE_RUN_BATCH, IDS_MENU_FILE_RUN_BATCH, "Run &Batch File...\tCtrl + B"},
        {res::ID_FILE_RUN_COMMAND, IDS_MENU_FILE_RUN_COMMAND, "&Run KELN Command...\tCtrl + R"},
        sep,
        {res::ID_FILE_PREFERENCES, IDS_MENU_FILE_PREFERENCES, "&Preferences...\tF4"},
        {res::ID_FILE_AUDIO_EDITOR, IDS_MENU_FILE_AUDIO_EDITOR, "Audio &Editor..."},
        sep,
        {res::ID_APP_EXIT, IDS_MENU_APP_EXIT, "E&xit"}}},
      {IDS_MENU_EDIT,
       "&Edit",
       {{res::ID_EDIT_NEW_FOLDER, IDS_MENU_EDIT_NEW_FOLDER, "Create &New Folder\tCtrl + F"},
        {res::ID_EDIT_RENAME_FILE, IDS_MENU_EDIT_RENAME_FILE, "&Rename File\tF2"},
        {res::ID_EDIT_DELETE, IDS_MENU_EDIT_DELETE, "&Delete\tDel"},
        {res::ID_EDIT_ROCK_RIDGE_PROPERTIES, project::IDS_MENU_EDIT_ROCK_RIDGE_PROPERTIES,
         "Rock Ridge &File Properties"},
        {res::ID_EDIT_SELECT_ALL, project::IDS_MENU_EDIT_SELECT_ALL, "Select &All\tCtrl + A"},
        {res::ID_EDIT_RESTORE_FILES, IDS_MENU_EDIT_RESTORE_FILES, "Restore &Files/Folders"},
        {res::ID_EDIT_COPY_TO_PROJECT, IDS_MENU_EDIT_COPY_TO_PROJECT,
         "&Copy Selection to Project\tCtrl + C"}}},
      {project::IDS_MENU_VIEW,
       "&View",
       {{res::ID_VIEW_PLAY, project::IDS_MENU_VIEW_PLAY, "Pla&y"},
        {res::ID_VIEW_TRACK_PAUSE, project::IDS_MENU_VIEW_TRACK_PAUSE, "Set Track Pa&use"},
        {res::ID_VIEW_PAUSE_ALL_TRACKS, project::IDS_MENU_VIEW_PAUSE_ALL_TRACKS,
         "Set Pause for A&ll Tracks"},
        {res::ID_VIEW_TRACK_ISRC, project::IDS_MENU_VIEW_TRACK_ISRC, "Set Track I&SRC"},
        {res::ID_VIEW_IMPORT_AUDIO_TS, IDS_MENU_VIEW_IMPORT_AUDIO_TS, "I&mport AUDIO_TS Files"},
        {res::ID_VIEW_IMPORT_VIDEO_TS, IDS_MENU_VIEW_IMPORT_VIDEO_TS, "&Import VIDEO_TS Files"},
        {res::ID_VIEW_NEW_TRACK, project::IDS_MENU_VIEW_NEW_TRACK, "Create New Trac&k\tCtrl + T"},
        {res::ID_VIEW_DELETE_TRACK, project::IDS_MENU_VIEW_DELETE_TRACK, "Dele&te Track\tDel"},
        {res::ID_VIEW_CLEAR_TRACK, project::IDS_MENU_VIEW_CLEAR_TRACK, "Clear Track C&ontents"},
        {res::ID_VIEW_LEVEL_UP, IDS_MENU_VIEW_LEVEL_UP, "&Go One Level Up"},
        sep,
        {res::ID_VIEW_LARGE_ICONS, project::IDS_MENU_VIEW_LARGE_ICONS, "&Large Icons"},
        {res::ID_VIEW_SMALL_ICONS, project::IDS_MENU_VIEW_SMALL_ICONS, "&Small Icons"},
        {res::ID_VIEW_LIST, project::IDS_MENU_VIEW_LIST, "L&ist"},
        {res::ID_VIEW_DETAILS, project::IDS_MENU_VIEW_DETAILS, "&Details"},
        {res::ID_VIEW_REFRESH, IDS_MENU_VIEW_REFRESH, "&Refresh\t<F5>"}}},
      {IDS_MENU_PROJECT,
       "&Project",
       {{res::ID_PROJECT_VOLUME_PROPERTIES, IDS_MENU_PROJECT_VOLUME_PROPERTIES,
         "&Volume Properties..."},
        {res::ID_PROJECT_TRACK_PROPERTIES, IDS_MENU_PROJECT_TRACK_PROPERTIES,
         "Current &Track / Item Properties..."},
        {res::ID_PROJECT_CONVERT_TO_PHYSICAL, IDS_MENU_PROJECT_CONVERT_TO_PHYSICAL,
         "Convert to &Physical"},
        {res::ID_PROJECT_CONVERT_TRACK, project::IDS_MENU_PROJECT_CONVERT_TRACK,
         "Convert Current Track to P&hysical"},
        {res::ID_PROJECT_VERIFY, IDS_MENU_PROJECT_VERIFY, "&Verify Contents"},
        {res::ID_PROJECT_VERIFY_TRACK, project::IDS_MENU_PROJECT_VERIFY_TRACK,
         "Verify &Current Track"}}},
      {IDS_MENU_RECORDER,
       "&Recorder",
       {{res::ID_RECORDER_WRITE_PROJECT, IDS_MENU_RECORDER_WRITE_PROJECT,
         "&Write KELN Project\tCtrl + W"},
        {res::ID_RECORDER_TEST_WRITE_PROJECT, IDS_MENU_RECORDER_TEST_WRITE_PROJECT,
         "T&est Write KELN Project"},
        sep,
        {res::ID_RECORDER_OPEN_TRAY, IDS_MENU_RECORDER_OPEN_TRAY, "Open &Tray"},
        {res::ID_RECORDER_CLOSE_TRAY, IDS_MENU_RECORDER_CLOSE_TRAY, "Close Tr&ay"},
        {res::ID_RECORDER_DISC_INFO, IDS_MENU_RECORDER_DISC_INFO,
         "Display Disc &Information...\tCtrl + I"},
        {res::ID_RECORDER_RIP_DISC, IDS_MENU_RECORDER_RIP_DISC, "&Rip Disc..."},
        {res::ID_RECORDER_COPY_DISC, IDS_MENU_RECORDER_COPY_DISC, "&Copy Disc..."},
        {res::ID_RECORDER_COPY_IMAGE, 0, "Copy KELN External Image / ISO Image..."},
        sep,
        {res::ID_RECORDER_TEST_WRITE_VOLUME, IDS_MENU_RECORDER_TEST_WRITE_VOLUME,
         "&Test Write Volume..."},
        {res::ID_RECORDER_WRITE_VOLUME, IDS_MENU_RECORDER_WRITE_VOLUME, "&Write Volume..."},
        {res::ID_RECORDER_CLOSE_SESSION, IDS_MENU_RECORDER_CLOSE_SESSION, "Close &Session"},
        {res::ID_RECORDER_ERASE_DISC, IDS_MENU_RECORDER_ERASE_DISC, "&Erase Disc"},
        {res::ID_RECORDER_FORMAT_DISC, IDS_MENU_RECORDER_FORMAT_DISC, "&Format Disc"},
        sep,
        {res::ID_RECORDER_SETTINGS, IDS_MENU_RECORDER_SETTINGS, "Setti&ngs...\tF3"},
        {res::ID_CANCEL_ACTION, IDS_MENU_CANCEL_ACTION, "Cancel &Action"}}},
      {IDS_MENU_JUKEBOX,
       "&Jukebox",
       {{res::ID_JUKEBOX_MEDIA_SCAN, IDS_MENU_JUKEBOX_MEDIA_SCAN, "Media &Scan"},
        {res::ID_JUKEBOX_CONTROL, IDS_MENU_JUKEBOX_CONTROL, "&Jukebox Control..."},
        {res::ID_JUKEBOX_SETTINGS, IDS_MENU_JUKEBOX_SETTINGS, "Setti&ngs..."}}},
      {IDS_MENU_MASTERING,
       "&Mastering",
       {{res::ID_MASTERING_WRITE_TO_TAPE, IDS_MENU_MASTERING_WRITE_TO_TAPE,
         "&Write KELN Project to Tape"},
        {res::ID_MASTERING_PROJECT_TO_DDP, IDS_MENU_MASTERING_PROJECT_TO_DDP,
         "Convert KELN &Project to DDP Image"},
        {res::ID_MASTERING_DISC_TO_TAPE, IDS_MENU_MASTERING_DISC_TO_TAPE,
         "Convert CD/DVD Disc to &Tape"},
        {res::ID_MASTERING_DISC_TO_DDP, IDS_MENU_MASTERING_DISC_TO_DDP,
         "Convert CD/DVD Disc to DDP &Image"},
        {res::ID_MASTERING_VERIFY_DDP, IDS_MENU_MASTERING_VERIFY_DDP,
         "Verify DDP Image Checksum..."},
        {res::ID_MASTERING_DDP_TO_DISC, 0, "Convert DDP &image to CD/DVD disc"},
        {res::ID_MASTERING_SEND_DDP, IDS_MENU_MASTERING_SEND_DDP, "Transfer DDP image with FTP"},
        {res::ID_MASTERING_FTP_SETTINGS, IDS_MENU_MASTERING_FTP_SETTINGS, "FTP Settings..."},
        {res::ID_MASTERING_RESTORE_TAPE, IDS_MENU_MASTERING_RESTORE_TAPE, "&Restore Tape Files"},
        {res::ID_MASTERING_SETTINGS, IDS_MENU_MASTERING_SETTINGS, "Setti&ngs..."}}},
      {IDS_MENU_AUDIO,
       "&Audio",
       {{res::ID_AUDIO_CONVERT_FILES, IDS_MENU_AUDIO_CONVERT_FILES, "Convert Audio &Files..."},
        {res::ID_AUDIO_ENCODER_SETTINGS, IDS_MENU_AUDIO_ENCODER_SETTINGS, "&Encoder Settings..."}}},
      {IDS_MENU_WINDOW,
       "&Window",
       {{res::ID_WINDOW_SELECT_DEVICE, 0, "Select Device Window\t<F9>"},
        {res::ID_VIEW_SHOW_PROJECTBAR, IDS_MENU_VIEW_SHOW_PROJECTBAR, "Show &Project Bar"},
        {res::ID_VIEW_SHOW_LOG, IDS_MENU_VIEW_SHOW_LOG, "Show &Log"}}},
      {IDS_MENU_HELP,
       "&Help",
       {{res::ID_HELP_MANUAL, IDS_MENU_HELP_MANUAL, "KELN &Manual", "F1"},
        {res::ID_HELP_CONTEXT_HELP, IDS_MENU_HELP_CONTEXT_HELP, "&Context Sensitive Help"},
        {res::ID_HELP_UPDATES, IDS_MENU_HELP_UPDATES, "KELN &Updates"},
        {res::ID_APP_ABOUT, IDS_MENU_APP_ABOUT, "&About KELN..."}}},
  };
  return menu;
}

// An id missing from the table gives an empty label.
std::string MenuLabel(int id, TxtGetFn uiText) {
  const MenuItemDef* item = findItem(id);
  return item ? textOf(*item, uiText) : std::string();
}

namespace {

// The tooltips and prompts of the toolbar's and menus' commands.
const MenuItemDef kCommandTips[] = {
    {res::ID_EDIT_COPY_TO_PROJECT, IDS_TIP_EDIT_COPY_TO_PROJECT, "Copy tracks to image"},
    {res::ID_EDIT_NEW_FOLDER, IDS_TIP_EDIT_NEW_FOLDER, "Create a new directory"},
    {res::ID_VIEW_DELETE_TRACK, IDS_TIP_VIEW_DELETE_TRACK, "Delete a track from the project"},
    {res::ID_VIEW_LEVEL_UP, project::IDS_TIP_VIEW_LEVEL_UP, "Go one level up"},
    {res::ID_VIEW_EXPLORER, IDS_TIP_VIEW_EXPLORER, "Explorer view"},
    {res::ID_FILE_APPEND_SESSION, IDS_TIP_FILE_APPEND_SESSION, "Append session to a disc"},
    {res::ID_FILE_CLOSE_PROJECT, IDS_TIP_FILE_CLOSE_PROJECT, "Close the project"},
    {res::ID_FILE_DELETE_PROJECT, IDS_TIP_FILE_DELETE_PROJECT, "Delete a  disc project"},
    {res::ID_FILE_NEW_PROJECT, IDS_TIP_FILE_NEW_PROJECT, "Create a new project"},
    {res::ID_FILE_OPEN_PROJECT, IDS_TIP_FILE_OPEN_PROJECT, "Open a project"},
    {res::ID_JUKEBOX_CONTROL, IDS_TIP_JUKEBOX_CONTROL, "Control the jukebox"},
    {res::ID_RECORDER_TEST_WRITE_PROJECT, IDS_TIP_RECORDER_TEST_WRITE_PROJECT,
     "Perform a test-run"},
    {res::ID_RECORDER_WRITE_PROJECT, IDS_TIP_RECORDER_WRITE_PROJECT, "Write image to device"},
    {res::ID_RECORDER_COPY_DISC, IDS_TIP_RECORDER_COPY_DISC, "Copy a disc"},
    {res::ID_RECORDER_DISC_INFO, IDS_TIP_RECORDER_DISC_INFO, "Get disc information"},
    {res::ID_RECORDER_ERASE_DISC, IDS_TIP_RECORDER_ERASE_DISC, "Erase disc"},
    {res::ID_RECORDER_RIP_DISC, 0, "Rip Disc"},
    {res::ID_VIEW_DISC, IDS_TIP_VIEW_DISC, "Disc view"},
    {res::ID_MASTERING_WRITE_TO_TAPE, IDS_MENU_MASTERING_WRITE_TO_TAPE,
     "&Write KELN Project to Tape"},
    {ui::ID_CONTEXT_HELP, IDS_CONTEXT_HELP, "Context Sensitive Help"},
};
// The byte limit each tip is cut to by keln::utf8Cut before CommandTip returns it.
constexpr size_t kMaxTipBytes = 80;

}  // namespace

// Only the tip table is searched, not the menu. The first entry with the id wins, and an id
// without an entry gives an empty string, which SetCommandTips never asks for.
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

// Each tip reaches the router twice in one string, split by a newline, once for each of the
// router's two text parts. An id listed twice is looked up again by CommandTip, so it gets its
// first entry's text.
void SetCommandTips(ui::CommandRouter& router, TxtGetFn uiText) {
  for (const MenuItemDef& tip : kCommandTips) {
    const std::string text = CommandTip(tip.id, uiText);
    router.SetCommandText(tip.id, text + "\n" + text);
  }
}

void BuildMainMenu(QMenuBar* bar, ui::CommandRouter& router, QObject* owner) {
  for (const MenuPopupDef& popup : MainMenuResource()) {
    // The title is the literal; translated titles come only from RelabelMainMenu. Each popup's
    // aboutToShow handler holds the router by reference, so the router must outlive the menus.
    QMenu* menu = bar->addMenu(QString::fromUtf8(popup.literal));
    for (const MenuItemDef& item : popup.items) {
      if (item.id == 0) {
        menu->addSeparator();
        continue;
      }
      // The label's tab part names the accelerator as the menu resource
      // writes it ("Ctrl + N", "<F5>").
      QAction* action = router.Action(item.id, textOf(item, nullptr), owner);
      // The id in the action's data is what RelabelMainMenu reads back. The label here is the
      // literal only, since no lookup function is passed to textOf.
      action->setData(item.id);
      menu->addAction(action);
    }
    // Each command's state is decided afresh when its popup opens.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&router] { router.UpdateActions(); });
  }
}

// Positions follow the bar's actions, which match the table order when the bar was built by
// BuildMainMenu. A null bar or a position out of range gives nullptr. Example: 0 gives File and 3
// gives Project.
QMenu* MainMenuPopup(QMenuBar* bar, int position) {
  const QList<QAction*> popups = bar ? bar->actions() : QList<QAction*>();
  if (position < 0 || position >= popups.size())
    return nullptr;
  return popups[position]->menu();
}

// Popups are paired with table entries by position, up to the shorter of the two lists. Example:
// with the table's 10 popups, a popup added to the bar after them keeps its text.
void RelabelMainMenu(QMenuBar* bar, TxtGetFn uiText) {
  if (!bar)
    return;
  const std::vector<MenuPopupDef>& menu = MainMenuResource();
  const QList<QAction*> popups = bar->actions();
  for (qsizetype p = 0; p < popups.size() && p < static_cast<qsizetype>(menu.size()); ++p) {
    const MenuPopupDef& def = menu[static_cast<size_t>(p)];
    // A popup title falls back to its literal when its text id is 0, no lookup is given, or the
    // looked-up text is null or empty.
    const char* title = def.textId && uiText ? uiText(def.textId) : nullptr;
    popups[p]->setText(q(title && *title ? title : def.literal));
    QMenu* popup = popups[p]->menu();
    if (!popup)
      continue;
    for (QAction* action : popup->actions()) {
      // Separators and actions carrying no data read as 0 and keep their text. Every other action
      // gets MenuLabel's text for its id, so the key text is appended again from the table, as in
      // BuildMainMenu.
      const int id = action->data().toInt();
      if (!id)
        continue;
      action->setText(q(MenuLabel(id, uiText)));
    }
  }
}

// These bindings are made apart from the labels' tab text, so changing a label's key text does not
// change the binding. F6, Shift+F6, Shift+F1 and F1 reach commands that are not in the menu table.
void AddMainAccelerators(ui::CommandRouter& router) {
  const std::pair<QKeySequence, int> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_N), res::ID_FILE_NEW_PROJECT},
      {QKeySequence(Qt::CTRL | Qt::Key_O), res::ID_FILE_OPEN_PROJECT},
      {QKeySequence(Qt::CTRL | Qt::Key_P), res::ID_FILE_APPEND_SESSION},
      {QKeySequence(Qt::CTRL | Qt::Key_S), res::ID_FILE_CLOSE_PROJECT},
      {QKeySequence(Qt::CTRL | Qt::Key_L), res::ID_FILE_GENERATE_LOG},
      {QKeySequence(Qt::CTRL | Qt::Key_B), res::ID_FILE_RUN_BATCH},
      {QKeySequence(Qt::CTRL | Qt::Key_R), res::ID_FILE_RUN_COMMAND},
      {QKeySequence(Qt::Key_F4), res::ID_FILE_PREFERENCES},
      {QKeySequence(Qt::CTRL | Qt::Key_F), res::ID_EDIT_NEW_FOLDER},
      {QKeySequence(Qt::Key_F2), res::ID_EDIT_RENAME_FILE},
      {QKeySequence(Qt::CTRL | Qt::Key_A), res::ID_EDIT_SELECT_ALL},
      {QKeySequence(Qt::CTRL | Qt::Key_C), res::ID_EDIT_COPY_TO_PROJECT},
      {QKeySequence(Qt::CTRL | Qt::Key_T), res::ID_VIEW_NEW_TRACK},
      {QKeySequence(Qt::CTRL | Qt::Key_W), res::ID_RECORDER_WRITE_PROJECT},
      {QKeySequence(Qt::CTRL | Qt::Key_I), res::ID_RECORDER_DISC_INFO},
      {QKeySequence(Qt::Key_F3), res::ID_RECORDER_SETTINGS},
      {QKeySequence(Qt::Key_F5), res::ID_VIEW_REFRESH},
      {QKeySequence(Qt::Key_F9), res::ID_WINDOW_SELECT_DEVICE},
      {QKeySequence(Qt::Key_F6), ui::ID_NEXT_PANE},
      {QKeySequence(Qt::SHIFT | Qt::Key_F6), ui::ID_PREV_PANE},
      {QKeySequence(Qt::SHIFT | Qt::Key_F1), ui::ID_CONTEXT_HELP},
      {QKeySequence(Qt::Key_F1), ui::ID_HELP},
  };
  for (const auto& [k, id] : keys)
    router.AddAccelerator(k, id);
}

}  // namespace shell
