// The main frame's project bar: the project-type list and the project
// buttons.
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>

#include <app/common/apptexts.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>
#include <shell/frame/projecttypes.h>

namespace shell {

const std::vector<ProjectTypeEntry>& ProjectTypeEntries() {
  static const std::vector<ProjectTypeEntry> entries = {
      {121, "New Blu-ray data disc (UDF)", 90},
      {136, "New HD DVD ROM (UDF)", 80},
      {131, "New DVD-ROM (UDF)", 1},
      {130, "New DVD-ROM (ISO/UDF)", 2},
      {129, "New DVD-ROM (ISO)", 3},
      {132, "New DVD-Video (ISO/UDF)", 6},
      {128, "New DVD-Audio (ISO/UDF)", 7},
      {0, "New WMV-HD / DVD-Video", 9},
      {0, "New WMV-HD", 8},
      {126, "New CD-ROM (UDF)", 10},
      {125, "New CD-ROM (ISO/UDF)", 11},
      {124, "New CD-ROM (ISO)", 12},
      {123, "New CD-ROM XA", 15},
      {0, "New MP3/WMA CD", 52},
      {127, "New CD-Audio", 20},
      {137, "New Mixed Mode 1 (CD-ROM ISO + Audio)", 50},
      {138, "New Mixed Mode 1 (CD-ROM ISO/UDF + Audio)", 51},
      {139, "New Mixed Mode 2 (CD-ROM XA + Audio)", 60},
      {134, "New empty project", 0},
      {140, "Add new session to disc", 200},
      {143, "Open existing KELN project", 300},
      {135, "Open external physical image", 100},
  };
  return entries;
}

int ProjectButtonTextId(bool projectOpen, int32_t projectType) {
  if (projectOpen)
    return 768;
  switch (projectType) {
    case 100:
      return 8;
    case 200:
      return 0;
    case 250:
      return 7;
    case 300:
      return 9;
    default:
      return 1;
  }
}

namespace {

QString q(const std::string& s) {
  return QString::fromUtf8(s.c_str());
}

std::string textOr(int id, const char* literal) {
  std::string t = id ? app::UiText(id) : std::string();
  return t.empty() ? literal : t;
}

}  // namespace

bool CMainFrame::IsProjectOpen() const {
  CKelnGuiApp* app = GetKelnApp();
  return app && app->IsProjectOpen();
}

bool CMainFrame::CreateProjectBar() {
  QMainWindow* window = MainWindow();
  if (!window)
    return false;
  projectBar_ = new QToolBar(QStringLiteral("Project"), window);
  projectBar_->setObjectName(QStringLiteral("Bar%1").arg(res::ID_PROJECT_BAR));
  projectBar_->setMovable(false);
  projectBar_->setSizePolicy(QSizePolicy::Ignored, projectBar_->sizePolicy().verticalPolicy());
  window->addToolBarBreak();
  window->addToolBar(Qt::TopToolBarArea, projectBar_);

  auto* label = new QLabel(q(textOr(442, "KELN Project")), projectBar_);
  label->setProperty(ui::kCtrlIdProperty, 5073);
  projectCombo_ = new QComboBox(projectBar_);
  projectCombo_->setProperty(ui::kCtrlIdProperty, 5070);
  projectCombo_->setToolTip(q(GetProjectBarTip(5070)));
  projectButton_ = new QPushButton(q(textOr(1, "Create...")), projectBar_);
  projectButton_->setProperty(ui::kCtrlIdProperty, 5071);
  settingsButton_ = new QPushButton(q(textOr(444, "Settings")), projectBar_);
  settingsButton_->setProperty(ui::kCtrlIdProperty, 5072);
  settingsButton_->setToolTip(q(GetProjectBarTip(5072)));
  projectBar_->addWidget(label);
  projectBar_->addWidget(projectCombo_);
  projectBar_->addWidget(projectButton_);
  projectBar_->addWidget(settingsButton_);

  QObject::connect(projectCombo_, QOverload<int>::of(&QComboBox::activated), projectCombo_,
                   [this](int index) {
                     if (IsProjectOpen() || index < 0)
                       return;
                     if (CKelnGuiApp* app = GetKelnApp())
                       app->SetProjectType(projectCombo_->itemData(index).toInt());
                     UpdateProjectButton();
                   });
  QObject::connect(projectButton_, &QPushButton::clicked, projectButton_,
                   [this] { OnProjectButton(); });

  CKelnGuiApp* app = GetKelnApp();
  projectBar_->setVisible(app ? app->Settings().ShowProjectBar : true);
  return true;
}

void CMainFrame::OnProjectButton() {
  CKelnGuiApp* app = GetKelnApp();
  if (!app)
    return;
  if (app->IsProjectOpen()) {
    app->CloseCurrentProject();
    return;
  }
  const int32_t type = app->GetProjectType();
  switch (type) {
    case 100:
    case 250:
      app->OpenProjectOrImage(true);
      break;
    case 200:
      app->AppendToDisc(nullptr);
      break;
    case 300:
      app->OpenProjectOrImage(false);
      break;
    default:
      app->NewProject(type);
      break;
  }
}

void CMainFrame::FillProjectTypeCombo() {
  if (!projectCombo_)
    return;
  CKelnGuiApp* app = GetKelnApp();
  projectCombo_->clear();
  for (const ProjectTypeEntry& e : ProjectTypeEntries()) {
    projectCombo_->addItem(q(textOr(e.textId, e.literal)), e.type);
  }
  if (projectCombo_->count() == 0) {
    if (app)
      app->SetProjectType(-1);
    return;
  }
  projectCombo_->setCurrentIndex(0);
  if (app) {
    const int at = projectCombo_->findData(app->GetProjectType());
    if (at >= 0)
      projectCombo_->setCurrentIndex(at);
  }
  UpdateProjectButton();
}

void CMainFrame::UpdateProjectButton() {
  if (!projectButton_)
    return;
  CKelnGuiApp* app = GetKelnApp();
  const bool open = IsProjectOpen();
  const int32_t type = app ? app->GetProjectType() : 0;
  const int id = ProjectButtonTextId(open, type);
  const char* literal = open                                        ? "Close"
                        : type == 200                               ? "Append..."
                        : type == 100 || type == 250 || type == 300 ? "Open..."
                                                                    : "Create...";
  projectButton_->setText(q(textOr(id, literal)));
  projectButton_->setToolTip(q(GetProjectBarTip(5071)));
  if (projectCombo_)
    projectCombo_->setEnabled(!open);
}

void CMainFrame::SetDefaultProjectButton() {
  if (!projectButton_)
    return;
  projectButton_->setDefault(true);
  projectButton_->update();
}

std::string CMainFrame::GetProjectBarTip(int ctrlId) const {
  switch (ctrlId) {
    case 5070:
      return textOr(1174, "Change type of project");
    case 5071:
      return IsProjectOpen() ? textOr(1177, "Edit Disc Project")
                             : textOr(1175, "Create Disc Project");
    case 5072:
      return textOr(1202, "Change project settings");
    default:
      return {};
  }
}

}  // namespace shell
