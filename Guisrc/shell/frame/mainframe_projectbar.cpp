// The main frame's project bar: the project-type list and the project
// buttons.
#include <resource/commands.h>

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>
#include <shell/frame/projecttypes.h>

namespace shell {

// The combo lists these in this order, and each item carries its type code as item data. An entry
// with text id 0 always shows its literal, since textOr skips id 0.
const std::vector<ProjectTypeEntry>& ProjectTypeEntries() {
  static const std::vector<ProjectTypeEntry> entries = {
      {IDS_NEW_BD_UDF, "New Blu-ray data disc (UDF)", 90},
      {IDS_NEW_HDDVD_UDF, "New HD DVD ROM (UDF)", 80},
      {IDS_NEW_DVD_UDF, "New DVD-ROM (UDF)", 1},
      {IDS_NEW_DVD_ISO_UDF, "New DVD-ROM (ISO/UDF)", 2},
      {IDS_NEW_DVD_ISO, "New DVD-ROM (ISO)", 3},
      {IDS_NEW_DVD_VIDEO, "New DVD-Video (ISO/UDF)", 6},
      {IDS_NEW_DVD_AUDIO, "New DVD-Audio (ISO/UDF)", 7},
      {0, "New WMV-HD / DVD-Video", 9},
      {0, "New WMV-HD", 8},
      {IDS_NEW_CD_UDF, "New CD-ROM (UDF)", 10},
      {IDS_NEW_CD_ISO_UDF, "New CD-ROM (ISO/UDF)", 11},
      {IDS_NEW_CD_ISO, "New CD-ROM (ISO)", 12},
      {IDS_NEW_CD_XA, "New CD-ROM XA", 15},
      {0, "New MP3/WMA CD", 52},
      {IDS_NEW_CD_AUDIO, "New CD-Audio", 20},
      {IDS_NEW_MIXED1_ISO, "New Mixed Mode 1 (CD-ROM ISO + Audio)", 50},
      {IDS_NEW_MIXED1_ISO_UDF, "New Mixed Mode 1 (CD-ROM ISO/UDF + Audio)", 51},
      {IDS_NEW_MIXED2, "New Mixed Mode 2 (CD-ROM XA + Audio)", 60},
      {IDS_NEW_EMPTY, "New empty project", 0},
      {IDS_ADD_SESSION, "Add new session to disc", 200},
      {IDS_OPEN_EXISTING_PROJECT, "Open existing KELN project", 300},
      {IDS_OPEN_PHYSICAL_IMAGE, "Open external physical image", 100},
  };
  return entries;
}

// Type 200 gets id 0, which makes textOr fall back to UpdateProjectButton's "Append..." literal.
// An open project turns every type into Close.
int ProjectButtonTextId(bool projectOpen, int32_t projectType) {
  if (projectOpen)
    return app::IDS_CLOSE;
  switch (projectType) {
    case 100:
      return IDS_PROJECTBAR_OPEN_IMAGE;
    case 200:
      return 0;
    case 250:
      return IDS_PROJECTBAR_OPEN_AUDIO;
    case 300:
      return IDS_PROJECTBAR_OPEN_PROJECT;
    default:
      return IDS_PROJECTBAR_CREATE;
  }
}

namespace {

QString q(const std::string& s) {
  return QString::fromUtf8(s.c_str());
}

// The translated text wins unless the id is 0 or the text comes back empty.
std::string textOr(int id, const char* literal) {
  std::string t = id ? app::UiText(id) : std::string();
  return t.empty() ? literal : t;
}

}  // namespace

// This fails only without a main window. Every control is parented to the bar, so Qt deletes them
// with it.
bool CMainFrame::CreateProjectBar() {
  QMainWindow* window = MainWindow();
  if (!window)
    return false;
  projectBar_ = new QToolBar(QStringLiteral("Project"), window);
  // Qt's saved window state finds toolbars by object name, so the name stays tied to the bar's
  // command id.
  projectBar_->setObjectName(QStringLiteral("Bar%1").arg(res::ID_PROJECT_BAR));
  projectBar_->setMovable(false);
  // An ignored horizontal policy keeps the bar's widgets from setting the row's width, and the
  // break added next puts the bar on a row of its own.
  projectBar_->setSizePolicy(QSizePolicy::Ignored, projectBar_->sizePolicy().verticalPolicy());
  window->addToolBarBreak();
  window->addToolBar(Qt::TopToolBarArea, projectBar_);

  auto* label = new QLabel(q(textOr(IDS_PROJECTBAR_TITLE, "KELN Project")), projectBar_);
  label->setProperty(ui::kCtrlIdProperty, IDC_PROJECTBAR_LABEL);
  projectCombo_ = new QComboBox(projectBar_);
  projectCombo_->setProperty(ui::kCtrlIdProperty, IDC_PROJECTBAR_TYPES);
  projectCombo_->setToolTip(q(GetProjectBarTip(IDC_PROJECTBAR_TYPES)));
  projectButton_ = new QPushButton(q(textOr(IDS_PROJECTBAR_CREATE, "Create...")), projectBar_);
  projectButton_->setProperty(ui::kCtrlIdProperty, IDC_PROJECTBAR_BUTTON);
  settingsButton_ = new QPushButton(q(textOr(IDS_PROJECTBAR_SETTINGS, "Settings")), projectBar_);
  settingsButton_->setProperty(ui::kCtrlIdProperty, IDC_PROJECTBAR_SETTINGS);
  settingsButton_->setToolTip(q(GetProjectBarTip(IDC_PROJECTBAR_SETTINGS)));
  projectBar_->addWidget(label);
  projectBar_->addWidget(projectCombo_);
  projectBar_->addWidget(projectButton_);
  projectBar_->addWidget(settingsButton_);

  // activated fires only on a user's choice, not on setCurrentIndex, so FillProjectTypeCombo's
  // selection never writes the project type back. While a project is open the choice is ignored.
  QObject::connect(projectCombo_, QOverload<int>::of(&QComboBox::activated), projectCombo_,
                   [this](int index) {
                     if (IsProjectOpen() || index < 0)
                       return;
                     SetProjectType(projectCombo_->itemData(index).toInt());
                     UpdateProjectButton();
                   });
  QObject::connect(projectButton_, &QPushButton::clicked, projectButton_,
                   [this] { OnProjectButton(); });
  // The open document's volume settings; the button follows the command's
  // rule whenever the program is idle.
  QObject::connect(settingsButton_, &QPushButton::clicked, settingsButton_, [this] {
    (void)Router().Dispatch(res::ID_PROJECT_SETTINGS);  // a refusal says why
  });
  settingsButton_->setEnabled(Router().Query(res::ID_PROJECT_SETTINGS).enabled);

  CKelnGuiApp* app = GetKelnApp();
  // Without the application object the bar is shown; otherwise it follows the ShowProjectBar
  // setting.
  projectBar_->setVisible(app ? app->Settings().ShowProjectBar : true);
  return true;
}

void CMainFrame::OnProjectButton() {
  CKelnGuiApp* app = GetKelnApp();
  if (!app)
    return;
  if (app->IsProjectOpen()) {
    // The button closes the project as File > Close does, under the same rule.
    if (Router().Query(res::ID_FILE_CLOSE_PROJECT).enabled)
      app->CloseCurrentProject();
    else
      ExplainRefusal(res::ID_FILE_CLOSE_PROJECT);
    return;
  }
  // The cases match the labels UpdateProjectButton chooses: Open for 100, 250 and 300, Append for
  // 200, and Create for every other type, which goes to NewProject as it stands.
  const int32_t type = app->GetProjectType();
  // The document and the wizard tell each failure themselves, and a
  // cancelled choice needs no word.
  switch (type) {
    case 100:
    case 250:
      (void)app->OpenProjectOrImage(true);
      break;
    case 200:
      (void)app->AppendToDisc(0, 0, nullptr);
      break;
    case 300:
      (void)app->OpenProjectOrImage(false);
      break;
    default:
      (void)app->NewProject(type);
      break;
  }
}

void CMainFrame::FillProjectTypeCombo() {
  if (!projectCombo_)
    return;
  projectCombo_->clear();
  for (const ProjectTypeEntry& e : ProjectTypeEntries()) {
    projectCombo_->addItem(q(textOr(e.textId, e.literal)), e.type);
  }
  // An empty list sets the type to -1 and leaves the button's text as it was.
  if (projectCombo_->count() == 0) {
    SetProjectType(-1);
    return;
  }
  // Index 0 is what shows when the stored type has no entry, as for type 250; the stored type
  // itself is left unchanged.
  projectCombo_->setCurrentIndex(0);
  const int at = projectCombo_->findData(GetProjectType());
  if (at >= 0)
    projectCombo_->setCurrentIndex(at);
  UpdateProjectButton();
}

void CMainFrame::UpdateProjectButton() {
  if (!projectButton_)
    return;
  const bool open = IsProjectOpen();
  const int32_t type = GetProjectType();
  const int id = ProjectButtonTextId(open, type);
  // Example: a closed project of type 200 gets id 0 from ProjectButtonTextId, so textOr uses
  // "Append...". Type 50 gets IDS_PROJECTBAR_CREATE, with "Create..." as the fallback.
  const char* literal = open                                        ? "Close"
                        : type == 200                               ? "Append..."
                        : type == 100 || type == 250 || type == 300 ? "Open..."
                                                                    : "Create...";
  projectButton_->setText(q(textOr(id, literal)));
  // The tip is fetched again because GetProjectBarTip changes it with the open state. The combo is
  // locked while a project is open, so the type cannot change under it.
  projectButton_->setToolTip(q(GetProjectBarTip(IDC_PROJECTBAR_BUTTON)));
  if (projectCombo_)
    projectCombo_->setEnabled(!open);
}

void CMainFrame::SetDefaultProjectButton() {
  if (!projectButton_)
    return;
  // update repaints the button so its default look shows at once.
  projectButton_->setDefault(true);
  projectButton_->update();
}

std::string CMainFrame::GetProjectBarTip(int ctrlId) const {
  switch (ctrlId) {
    case IDC_PROJECTBAR_TYPES:
      return textOr(IDS_TIP_PROJECT_TYPE, "Change type of project");
    case IDC_PROJECTBAR_BUTTON:
      // Only the button's tip depends on state: edit while a project is open, create otherwise. An
      // unknown control gets an empty tip.
      return IsProjectOpen() ? textOr(IDS_TIP_EDIT_PROJECT, "Edit Disc Project")
                             : textOr(IDS_TIP_CREATE_PROJECT, "Create Disc Project");
    case IDC_PROJECTBAR_SETTINGS:
      return textOr(IDS_TIP_PROJECT_SETTINGS, "Change project settings");
    default:
      return {};
  }
}

}  // namespace shell
