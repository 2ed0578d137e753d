/*
 * Adapts the running application and its main frame to project::DocumentHost, so project code
 * reads and changes the application's project values, settings and recorder through one interface.
 * Every call looks the application up afresh through GetKelnApp(): with no application, getters
 * give 0, an empty string, null, false or default settings, and setters do nothing. Recorder
 * locking and release go through the main frame's device table, and the project bar is refreshed
 * through the frame. AppDocumentHost hands out one function-local Host; AppDocumentDialogs builds
 * the two dialog contexts from the application at the moment each dialog asks.
 */
#include <shell/frame/appdocumenthost.h>

#include <kelnui/wnd.h>

#include <QComboBox>
#include <QToolBar>

#include <vector>

#include <app/settings/gensettings.h>
#include <project/dialogs/projectdialogs.h>
#include <project/model/projectrules.h>
#include <shell/devicecommands/createbootimgdlg.h>
#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>

namespace shell {

namespace {

// Host keeps no state of its own, so one shared instance serves every document and stays valid
// after the application has gone.
class Host : public project::DocumentHost {
 public:
  CKELNApi* Api() override { return app() ? app()->GetApi() : nullptr; }

  int32_t GetProjectType() const override { return app() ? app()->GetProjectType() : 0; }
  void SetProjectType(int32_t type) override {
    if (app())
      app()->SetProjectType(type);
  }
  bool IsProjectOpen() const override { return app() && app()->IsProjectOpen(); }
  void SetProjectOpen(bool open) override {
    if (app())
      app()->SetProjectOpen(open);
  }
  int32_t GetMediaClass() const override { return app() ? app()->GetMediaClass() : 0; }
  void SetMediaClass(int32_t mediaClass) override {
    if (app())
      app()->SetMediaClass(mediaClass);
  }
  // The document's volume minutes are stored as the application's project minutes.
  int32_t GetVolumeMinutes() const override { return app() ? app()->GetProjectMinutes() : 0; }
  void SetVolumeMinutes(int32_t minutes) override {
    if (app())
      app()->SetProjectMinutes(minutes);
  }
  std::string GetExtImagePath() const override {
    return app() ? app()->GetExtImagePath() : std::string();
  }
  void SetExtImagePath(const std::string& path) override {
    if (app())
      app()->SetExtImagePath(path);
  }
  int32_t GetExtImageType() const override { return app() ? app()->GetExtImageType() : 0; }
  void SetExtImageType(int32_t type) override {
    if (app())
      app()->SetExtImageType(type);
  }

  // The reason the device manager reports is not passed on: a refusal reaches the caller only as
  // null, and with no frame or device table the result is null too.
  CRecorder* LockSelectedRecorder() override {
    devices::CDeviceManager* table = devicesOf();
    int reason = 0;
    return table ? table->LockSelectedRecorder(&reason) : nullptr;
  }
  // With no device table nothing is released and the call returns quietly.
  void ReleaseRecorder(const CRecorder* recorder) override {
    if (devices::CDeviceManager* table = devicesOf())
      // A row whose job still runs keeps the recorder; the refusal is logged.
      (void)table->ReleaseRecorder(recorder, false);
  }

  // In each project-type combo box of the project bar, selects the row that
  // project::ProjectTypeRow picks from the combo's item data, read in row order. The project
  // button is updated even when the frame has no project bar.
  void RefreshProjectBar(int32_t projectType) override {
    CMainFrame* frame = app() ? app()->MainFrame() : nullptr;
    if (!frame)
      return;
    if (QToolBar* bar = frame->GetProjectBar()) {
      for (QComboBox* combo : bar->findChildren<QComboBox*>()) {
        // Only combos carrying the project-type control id are touched, so any other combo on the
        // bar keeps its selection. Empty combos are skipped, so a selection is never set on a
        // combo with no rows.
        if (ui::ControlIdOf(combo) != IDC_PROJECTBAR_TYPES || combo->count() == 0)
          continue;
        std::vector<int32_t> data;
        for (int i = 0; i < combo->count(); ++i)
          data.push_back(combo->itemData(i).toInt());
        combo->setCurrentIndex(project::ProjectTypeRow(data, projectType));
      }
    }
    frame->UpdateProjectButton();
  }

  // False when there is no application; otherwise the result of reading the parameters from the
  // settings store's profile.
  bool LoadGenParams(GenParams_t* params) override {
    return app() && app::LoadGenParams(app()->Store().profile(), params);
  }
  std::string BootImagePath() const override {
    return app() ? std::string(app()->Settings().BootImagePath) : std::string();
  }
  int32_t BootMediaType() const override { return app() ? app()->Settings().BootMediaType : 0; }
  // Only the audio pregap, the wave-overwrite flag and the temporary wave folder come from the
  // application; every other field keeps its default, as all of them do with no application.
  project::DocumentSettings Settings() const override {
    project::DocumentSettings s;
    if (!app())
      return s;
    const app::SGuiSettings& g = app()->Settings();
    s.audioPregap = g.AudioPregap;
    s.overwriteWaveFiles = g.OverwriteWaveFiles;
    s.tempWaveDirectory = g.TempWaveDirectory;
    return s;
  }
  std::string ProgramFolder() const override {
    // With no application, the base class's own ProgramFolder is used instead.
    return app() ? app()->ProgramFolder().string() : project::DocumentHost::ProgramFolder();
  }

 private:
  static CKelnGuiApp* app() { return GetKelnApp(); }
  // Null when either the application or its main frame is missing.
  static devices::CDeviceManager* devicesOf() {
    CMainFrame* frame = app() ? app()->MainFrame() : nullptr;
    return frame ? frame->DeviceTable() : nullptr;
  }
};

}  // namespace

// Built on the first call and the same object on every later call; the language makes its first
// construction happen once even under concurrent first calls.
project::DocumentHost& AppDocumentHost() {
  static Host host;
  return host;
}

// Each lambda runs when its dialog needs a context, so the contexts reflect the application at
// that moment, not when the dialogs were made.
project::DocumentDialogs AppDocumentDialogs() {
  return project::MakeDocumentDialogs(
      [] {
        // With no application the context is returned with its default values and no boot-image
        // callback.
        project::NewProjectContext context;
        if (CKelnGuiApp* app = GetKelnApp()) {
          context.settings = &app->Settings();
          context.profile = &app->Store().profile();
          context.api = app->GetApi();
          // A boot image is made in the engine's working folder.
          context.createBootImage = [] {
            // Looks the application up again when a boot image is actually made, rather than
            // holding the pointer from when the context was built. Gives an empty string when
            // there is no application or its working folder cannot be read.
            CKelnGuiApp* a = GetKelnApp();
            std::string folder;
            if (!a || !a->GetWorkingDirectory(folder))
              return std::string();
            return RunCreateBootImage(a->GetApi(), folder);
          };
        }
        return context;
      },
      [] {
        project::PropertySheetContext context;
        if (CKelnGuiApp* app = GetKelnApp()) {
          context.mediaClass = app->GetMediaClass();
          context.projectType = app->GetProjectType();
          (void)app->GetProjectTypeName(context.projectTypeName,
                                        app->GetProjectType());  // always named
        }
        return context;
      });
}

}  // namespace shell
