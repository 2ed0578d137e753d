#include <kelnaw32/utf8.h>
#include <kelnui/wintypes.h>
#include <resource/commands.h>
#include <shell/frame/mainmenu.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace shell {
namespace {

constexpr MenuItemDef sep{0, 0, ""};

QString q(const std::string& s) {
  return QString::fromUtf8(s.c_str());
}

std::string textOf(const MenuItemDef& item, TxtGetFn uiText) {
  if (item.textId && uiText) {
    const char* t = uiText(item.textId);
    if (t && *t)
      return t;
  }
  return item.literal;
}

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

const std::vector<MenuPopupDef>& MainMenuResource() {
  static const std::vector<MenuPopupDef> menu = {
      {986,
       "&File",
       {{res::ID_FILE_NEW_PROJECT, 917, "&New KELN Project...\tCtrl + N"},
        {res::ID_FILE_OPEN_PROJECT, 920, "&Open KELN Project...\tCtrl + O"},
        {res::ID_FILE_APPEND_SESSION, 909, "&Append Session...\tCtrl + P"},
        {res::ID_FILE_CLOSE_PROJECT, 913, "&Close KELN Project\tCtrl + S"},
        {res::ID_FILE_DELETE_PROJECT, 915, "&Delete KELN Project..."},
        {res::ID_FILE_ADD_TO_FPW_DISC, 910, "Add to &Existing FPW Disc"},
        {res::ID_FILE_OPEN_DISC_IMAGE, 921, "Open Existing Disc &Image File..."},
        sep,
        {res::ID_FILE_GENERATE_LOG, 916, "Generate &Log File...\tCtrl + L"},
        {res::ID_FILE_RUN_BATCH, 912, "Run &Batch File...\tCtrl + B"},
        {res::ID_FILE_RUN_COMMAND, 914, "&Run KELN Command...\tCtrl + R"},
        sep,
        {res::ID_FILE_PREFERENCES, 934, "&Preferences...\tF4"},
        {res::ID_FILE_AUDIO_EDITOR, 970, "Audio &Editor..."},
        sep,
        {res::ID_APP_EXIT, 911, "E&xit"}}},
      {984,
       "&Edit",
       {{res::ID_EDIT_NEW_FOLDER, 893, "Create &New Folder\tCtrl + F"},
        {res::ID_EDIT_RENAME_FILE, 900, "&Rename File\tF2"},
        {res::ID_EDIT_DELETE, 895, "&Delete\tDel"},
        {res::ID_EDIT_ROCK_RIDGE_PROPERTIES, 902, "Rock Ridge &File Properties"},
        {res::ID_EDIT_SELECT_ALL, 903, "Select &All\tCtrl + A"},
        {res::ID_EDIT_RESTORE_FILES, 901, "Restore &Files/Folders"},
        {res::ID_EDIT_COPY_TO_PROJECT, 892, "&Copy Selection to Project\tCtrl + C"}}},
      {994,
       "&View",
       {{res::ID_VIEW_PLAY, 1153, "Pla&y"},
        {res::ID_VIEW_TRACK_PAUSE, 906, "Set Track Pa&use"},
        {res::ID_VIEW_PAUSE_ALL_TRACKS, 904, "Set Pause for A&ll Tracks"},
        {res::ID_VIEW_TRACK_ISRC, 905, "Set Track I&SRC"},
        {res::ID_VIEW_IMPORT_AUDIO_TS, 898, "I&mport AUDIO_TS Files"},
        {res::ID_VIEW_IMPORT_VIDEO_TS, 899, "&Import VIDEO_TS Files"},
        {res::ID_VIEW_NEW_TRACK, 894, "Create New Trac&k\tCtrl + T"},
        {res::ID_VIEW_DELETE_TRACK, 896, "Dele&te Track\tDel"},
        {res::ID_VIEW_CLEAR_TRACK, 891, "Clear Track C&ontents"},
        {res::ID_VIEW_LEVEL_UP, 897, "&Go One Level Up"},
        sep,
        {res::ID_VIEW_LARGE_ICONS, 974, "&Large Icons"},
        {res::ID_VIEW_SMALL_ICONS, 976, "&Small Icons"},
        {res::ID_VIEW_LIST, 975, "L&ist"},
        {res::ID_VIEW_DETAILS, 973, "&Details"},
        {res::ID_VIEW_REFRESH, 979, "&Refresh\t<F5>"}}},
      {990,
       "&Project",
       {{res::ID_PROJECT_VOLUME_PROPERTIES, 941, "&Volume Properties..."},
        {res::ID_PROJECT_TRACK_PROPERTIES, 938, "Current &Track / Item Properties..."},
        {res::ID_PROJECT_CONVERT_TO_PHYSICAL, 940, "Convert to &Physical"},
        {res::ID_PROJECT_CONVERT_TRACK, 937, "Convert Current Track to P&hysical"},
        {res::ID_PROJECT_VERIFY, 942, "&Verify Contents"},
        {res::ID_PROJECT_VERIFY_TRACK, 939, "Verify &Current Track"}}},
      {991,
       "&Recorder",
       {{res::ID_RECORDER_WRITE_PROJECT, 956, "&Write KELN Project\tCtrl + W"},
        {res::ID_RECORDER_TEST_WRITE_PROJECT, 958, "T&est Write KELN Project"},
        sep,
        {res::ID_RECORDER_OPEN_TRAY, 946, "Open &Tray"},
        {res::ID_RECORDER_CLOSE_TRAY, 950, "Close Tr&ay"},
        {res::ID_RECORDER_DISC_INFO, 945, "Display Disc &Information...\tCtrl + I"},
        {res::ID_RECORDER_RIP_DISC, 951, "&Rip Disc..."},
        {res::ID_RECORDER_COPY_DISC, 944, "&Copy Disc..."},
        {res::ID_RECORDER_COPY_IMAGE, 0, "Copy KELN External Image / ISO Image..."},
        sep,
        {res::ID_RECORDER_TEST_WRITE_VOLUME, 954, "&Test Write Volume..."},
        {res::ID_RECORDER_WRITE_VOLUME, 957, "&Write Volume..."},
        {res::ID_RECORDER_CLOSE_SESSION, 948, "Close &Session"},
        {res::ID_RECORDER_ERASE_DISC, 947, "&Erase Disc"},
        {res::ID_RECORDER_FORMAT_DISC, 949, "&Format Disc"},
        sep,
        {res::ID_RECORDER_SETTINGS, 953, "Setti&ngs...\tF3"},
        {res::ID_CANCEL_ACTION, 943, "Cancel &Action"}}},
      {988,
       "&Jukebox",
       {{res::ID_JUKEBOX_MEDIA_SCAN, 931, "Media &Scan"},
        {res::ID_JUKEBOX_CONTROL, 930, "&Jukebox Control..."},
        {res::ID_JUKEBOX_SETTINGS, 932, "Setti&ngs..."}}},
      {992,
       "&Mastering",
       {{res::ID_MASTERING_WRITE_TO_TAPE, 967, "&Write KELN Project to Tape"},
        {res::ID_MASTERING_PROJECT_TO_DDP, 966, "Convert KELN &Project to DDP Image"},
        {res::ID_MASTERING_DISC_TO_TAPE, 960, "Convert CD/DVD Disc to &Tape"},
        {res::ID_MASTERING_DISC_TO_DDP, 959, "Convert CD/DVD Disc to DDP &Image"},
        {res::ID_MASTERING_VERIFY_DDP, 965, "Verify DDP Image Checksum..."},
        {res::ID_MASTERING_DDP_TO_DISC, 0, "Convert DDP &image to CD/DVD disc"},
        {res::ID_MASTERING_SEND_DDP, 961, "Transfer DDP image with FTP"},
        {res::ID_MASTERING_FTP_SETTINGS, 962, "FTP Settings..."},
        {res::ID_MASTERING_RESTORE_TAPE, 963, "&Restore Tape Files"},
        {res::ID_MASTERING_SETTINGS, 964, "Setti&ngs..."}}},
      {995,
       "&Window",
       {{res::ID_WINDOW_SELECT_DEVICE, 0, "Select Device Window\t<F9>"},
        {res::ID_VIEW_SHOW_PROJECTBAR, 978, "Show &Project Bar"},
        {res::ID_VIEW_SHOW_LOG, 980, "Show &Log"}}},
      {987,
       "&Help",
       {{res::ID_HELP_MANUAL, 928, "KELN &Manual"},
        {res::ID_HELP_CONTEXT_HELP, 925, "&Context Sensitive Help"},
        {res::ID_HELP_UPDATES, 926, "KELN &Updates"},
        {res::ID_APP_ABOUT, 884, "&About KELN..."}}},
  };
  return menu;
}

std::string MenuLabel(int id, TxtGetFn uiText) {
  const MenuItemDef* item = findItem(id);
  return item ? textOf(*item, uiText) : std::string();
}

namespace {

// The tooltips and prompts of the toolbar's and menus' commands.
const MenuItemDef kCommandTips[] = {
    {res::ID_EDIT_COPY_TO_PROJECT, 1178, "Copy tracks to image"},
    {res::ID_EDIT_NEW_FOLDER, 1180, "Create a new directory"},
    {res::ID_VIEW_DELETE_TRACK, 1182, "Delete a track from the project"},
    {res::ID_VIEW_LEVEL_UP, 1161, "Go one level up"},
    {res::ID_VIEW_EXPLORER, 1186, "Explorer view"},
    {res::ID_FILE_APPEND_SESSION, 1187, "Append session to a disc"},
    {res::ID_FILE_CLOSE_PROJECT, 1188, "Close the project"},
    {res::ID_FILE_DELETE_PROJECT, 1189, "Delete a  disc project"},
    {res::ID_FILE_NEW_PROJECT, 1190, "Create a new project"},
    {res::ID_FILE_OPEN_PROJECT, 1191, "Open a project"},
    {res::ID_JUKEBOX_CONTROL, 1195, "Control the jukebox"},
    {res::ID_RECORDER_TEST_WRITE_PROJECT, 1204, "Perform a test-run"},
    {res::ID_RECORDER_WRITE_PROJECT, 1206, "Write image to device"},
    {res::ID_RECORDER_COPY_DISC, 1196, "Copy a disc"},
    {res::ID_RECORDER_DISC_INFO, 1197, "Get disc information"},
    {res::ID_RECORDER_ERASE_DISC, 1198, "Erase disc"},
    {res::ID_RECORDER_RIP_DISC, 0, "Rip Disc"},
    {res::ID_VIEW_DISC, 1176, "Disc view"},
    {res::ID_MASTERING_WRITE_TO_TAPE, 967, "&Write KELN Project to Tape"},
    {ui::ID_CONTEXT_HELP, 834, "Context Sensitive Help"},
};
constexpr size_t kMaxTipBytes = 80;

}  // namespace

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

void SetCommandTips(ui::CommandRouter& router, TxtGetFn uiText) {
  for (const MenuItemDef& tip : kCommandTips) {
    const std::string text = CommandTip(tip.id, uiText);
    router.SetCommandText(tip.id, text + "\n" + text);
  }
}

void BuildMainMenu(QMenuBar* bar, ui::CommandRouter& router, QObject* owner) {
  for (const MenuPopupDef& popup : MainMenuResource()) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(popup.literal));
    for (const MenuItemDef& item : popup.items) {
      if (item.id == 0) {
        menu->addSeparator();
        continue;
      }
      // The label's tab part names the accelerator as the menu resource
      // writes it ("Ctrl + N", "<F5>").
      QAction* action = router.Action(item.id, item.literal, owner);
      action->setData(item.id);
      menu->addAction(action);
    }
    // Each command's state is decided afresh when its popup opens.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&router] { router.UpdateActions(); });
  }
}

QMenu* MainMenuPopup(QMenuBar* bar, int position) {
  const QList<QAction*> popups = bar ? bar->actions() : QList<QAction*>();
  if (position < 0 || position >= popups.size())
    return nullptr;
  return popups[position]->menu();
}

void RelabelMainMenu(QMenuBar* bar, TxtGetFn uiText) {
  if (!bar)
    return;
  const std::vector<MenuPopupDef>& menu = MainMenuResource();
  const QList<QAction*> popups = bar->actions();
  for (qsizetype p = 0; p < popups.size() && p < static_cast<qsizetype>(menu.size()); ++p) {
    const MenuPopupDef& def = menu[static_cast<size_t>(p)];
    const char* title = def.textId && uiText ? uiText(def.textId) : nullptr;
    popups[p]->setText(q(title && *title ? title : def.literal));
    QMenu* popup = popups[p]->menu();
    if (!popup)
      continue;
    for (QAction* action : popup->actions()) {
      const int id = action->data().toInt();
      if (!id)
        continue;
      action->setText(q(MenuLabel(id, uiText)));
    }
  }
}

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
      {QKeySequence(Qt::SHIFT | Qt::Key_F1), ui::ID_CONTEXT_HELP},
      {QKeySequence(Qt::Key_F1), ui::ID_HELP},
  };
  for (const auto& [k, id] : keys)
    router.AddAccelerator(k, id);
}

}  // namespace shell
