// Dragging tracks from the disc-information list onto a project list: the
// drag itself, the names of the WAV files, and the read that runs as a
// background job before the files are added.
#include <kelnapi/recorder.h>
#include <kelnui/services.h>

#include <QCursor>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/textformat.h>
#include <app/dialogs/gettextdlg.h>
#include <app/jobs/backgroundjob.h>
#include <audio/riprules.h>
#include <audio/ripwork.h>
#include <audio/trackimages.h>
#include <discops/discinforows.h>
#include <discops/discinfoviewrows.h>
#include <discops/discopsids.h>
#include <project/model/documentui.h>
#include <project/model/kelndoc.h>
#include <project/views/kelnprojectlistbase.h>
#include <project/views/projectviewids.h>
#include <project/views/viewdiscinfolist.h>

namespace project {

namespace {

using app::UiText;
namespace d = discops;
namespace fs = std::filesystem;

constexpr int kDropTimer = 31;
constexpr int kDropIntervalMs = 100;

bool fileExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

void CViewDiscInfoList::OnBeginDrag(ui::NotifyInfo& n) {
  n.result = 0;
  if (mode_ != Mode::Tracks || Copying() || LookingUp() || GetListCtrl().GetSelectedCount() == 0)
    return;
  // The rows go as they were when the drag began: the release may change
  // the selection before the drop is seen.
  dragRows_.clear();
  ui::ListCtrl list = GetListCtrl();
  for (int row = list.GetNextSelected(); row >= 0; row = list.GetNextSelected(row))
    dragRows_.push_back(row);
  dragging_ = true;
  // One track or several follow the mouse, centred on it.
  if (!dragImages_.IsValid())
    dragImages_ = audio::TrackDragImageList();
  // Only a picture: a drag that shows none works the same.
  (void)dragImages_.BeginDrag(
      dragRows_.size() == 1 ? audio::kTrackDragOne : audio::kTrackDragSeveral, QPoint(8, 8));
  (void)ui::ImageList::DragEnter(ClientToScreen(n.point));
  SetCapture();
}

CKELNProjectListBase* CViewDiscInfoList::DropTargetAt(QPoint screenPos) {
  return dynamic_cast<CKELNProjectListBase*>(ui::WindowFromPoint(screenPos));
}

void CViewDiscInfoList::OnMouseMove(ui::UINT flags, QPoint point) {
  if (dragging_) {
    QWidget* w = GetSafeHwnd();
    const QPoint at = ClientToScreen(point);
    (void)ui::ImageList::DragMove(at);  // only a picture, as at the start
    // Over a project list the arrow stays in view, the picture below and
    // right of it; anywhere else the refusal centred on the "no" cursor.
    if (DropTargetAt(at)) {
      w->setCursor(Qt::ArrowCursor);
      (void)dragImages_.SetDragCursorImage(audio::kTrackDragAccepted, QPoint(-5, -16));
    } else {
      w->setCursor(Qt::ForbiddenCursor);
      (void)dragImages_.SetDragCursorImage(audio::kTrackDragRefused, QPoint(8, 8));
    }
  }
  ui::ListView::OnMouseMove(flags, point);
}

void CViewDiscInfoList::OnLButtonUp(ui::UINT flags, QPoint point) {
  if (dragging_) {
    ReleaseCapture();
    dragging_ = false;
    (void)ui::ImageList::DragLeave();  // only a picture, as at the start
    ui::ImageList::EndDrag();
    GetSafeHwnd()->unsetCursor();
    if (CKELNProjectListBase* target = DropTargetAt(ClientToScreen(point)))
      DropTracks(*target, dragRows_);
  }
  ui::ListView::OnLButtonUp(flags, point);
}

std::string CViewDiscInfoList::DropPath(const std::string& folder, std::string name, bool overwrite,
                                        bool& replace) {
  const fs::path first = fs::path(folder) / name;
  fs::path path = first;
  // OverwriteWaveFiles is the user's word to replace a file of the name.
  replace = overwrite;
  while (!overwrite && fileExists(path)) {
    app::CGetTextDlg ask(UiText(d::IDS_FILENAME_EXISTS), UiText(d::IDS_FILENAME_EXISTS_PROMPT),
                         this);
    ask.SetText(name);
    // Cancel is the prompt's "overwrite it": the user's word for the first
    // name.
    if (ask.DoModal() != ui::IDOK) {
      replace = true;
      return first.string();
    }
    // The typed name stays in the folder.
    name = audio::SafeNameComponent(ask.GetText());
    if (name.empty()) {
      replace = true;
      return first.string();
    }
    path = fs::path(folder) / name;
  }
  return path.string();
}

void CViewDiscInfoList::DropTracks(CKELNProjectListBase& target) {
  std::vector<int> rows;
  ui::ListCtrl list = GetListCtrl();
  for (int row = list.GetNextSelected(); row >= 0; row = list.GetNextSelected(row))
    rows.push_back(row);
  DropTracks(target, rows);
}

void CViewDiscInfoList::DropTracks(CKELNProjectListBase& target, const std::vector<int>& rows) {
  if (Copying() || LookingUp() || mode_ != Mode::Tracks)
    return;
  const DiscInfoListSettings settings =
      drives_ ? drives_->DiscInfoSettings() : DiscInfoListSettings{};
  ui::ListCtrl list = GetListCtrl();
  std::vector<Dropped> tracks;
  for (int row : rows) {
    const int data = static_cast<int>(list.GetItemData(row));
    const int t = d::TrackOfItemData(data);
    if (!d::IsAudioItem(data)) {
      ui::AfxMessageBox(app::FormatText(UiText(d::IDS_NOT_AUDIO_TRACK), {t}),
                        ui::MB_OK | ui::MB_ICONEXCLAMATION, UiText(IDS_CD_TRACK_COPY));
      continue;
    }
    Dropped item;
    item.track = t;
    item.title = list.GetItemText(row, d::kColTitle);
    item.artist = list.GetItemText(row, d::kColArtist);
    const std::string name =
        d::DroppedTrackFileName(item.artist, list.GetItemText(row, d::kColAlbum), t, item.title);
    item.path =
        DropPath(settings.tempWaveDirectory, name, settings.overwriteWaveFiles, item.replace);
    tracks.push_back(std::move(item));
  }
  if (tracks.empty())
    return;
  CRecorder* recorder = drives_ ? drives_->TakeFreeRecorder(drivePath_) : nullptr;
  if (!recorder) {
    for (size_t k = 0; k < tracks.size(); ++k)
      ui::AfxMessageBox(UiText(d::IDS_DEVICE_LOCKED_NO_READ), ui::MB_OK,
                        UiText(d::IDS_DEVICE_STATUS));
    return;
  }
  recorder_ = recorder;
  target_ = &target;
  dropped_ = std::move(tracks);
  read_ = std::make_shared<std::vector<char>>(dropped_.size(), 0);
  unread_ = std::make_shared<std::vector<std::string>>(dropped_.size());
  struct Read {
    int track;
    std::string path;
    bool replace;
  };
  std::vector<Read> plan;
  for (const Dropped& item : dropped_)
    plan.push_back({item.track, item.path, item.replace});
  // The work reads only its own copies; which tracks were read, and why the
  // others were not, it leaves in `read` and `unread`, which the view looks
  // at after the join.
  job_ = std::make_unique<app::BackgroundJob>();
  // A file of a track's name is replaced only where the user said so.
  const bool started =
      job_->Start([plan, read = read_, unread = unread_,
                   keep = audio::RecorderTrackReader(*recorder, keln::Existing::Keep),
                   replace = audio::RecorderTrackReader(*recorder, keln::Existing::Replace)](
                      app::JobContext& context) {
        const int count = static_cast<int>(plan.size());
        for (int k = 0; k < count; ++k) {
          if (context.CancelRequested())
            return app::JobOutcome::Cancelled();
          const Read& r = plan[static_cast<size_t>(k)];
          context.SetItem(r.track, count, fs::path(r.path).filename().string());
          context.SetTotalPercent(k * 100 / count);
          std::string why;
          const audio::RipTrackReader& reader = r.replace ? replace : keep;
          const bool done = reader(r.track, r.path, true, context, why);
          (*read)[static_cast<size_t>(k)] = done ? 1 : 0;
          // A track the user stopped is no failure to report.
          if (!done && !context.CancelRequested())
            (*unread)[static_cast<size_t>(k)] = why;
        }
        context.SetTotalPercent(100);
        return app::JobOutcome::Success();
      });
  if (!started) {
    // A job that never ran would never end: nothing is read, and the user
    // is told.
    job_.reset();
    drives_->GiveBack(recorder_);
    recorder_ = nullptr;
    target_ = nullptr;
    ui::AfxMessageBox(UiText(app::IDS_JOB_NOT_STARTED), ui::MB_OK | ui::MB_ICONEXCLAMATION,
                      UiText(IDS_CD_TRACK_COPY));
    return;
  }
  if (CKelnDoc* doc = target.GetKelnDoc()) {
    busy_ = doc->UI().ShowBusyWindow(BusyRequest("Readtrack.avi", UiText(d::IDS_READING_TRACK),
                                                 UiText(d::IDS_READING_TRACK_TEXT), true, true, 0,
                                                 Owner::Of(this)));
  }
  SetTimer(kDropTimer, kDropIntervalMs);
}

void CViewDiscInfoList::OnTimer(int id) {
  if (id == kLookupTimer && lookup_ && lookup_->Ended())
    OnLookupEnded();
  if (id != kDropTimer || !job_)
    return;
  const app::JobStatus status = job_->Status();
  if (busy_) {
    if (busy_->CancelRequested())
      job_->Cancel();
    char line[96];
    std::snprintf(line, sizeof line, "%s %d ...", UiText(d::IDS_SAVING_TRACK).c_str(), status.item);
    busy_->SetLine(0, line);
    busy_->SetLine(1, status.itemName);
    if (status.totalPercent >= 0)
      busy_->SetPercent(status.totalPercent);
  }
  if (status.Ended())
    FinishDrop();
}

void CViewDiscInfoList::FinishDrop() {
  (void)KillTimer(kDropTimer);  // one that is not running is stopped as well
  job_->Join();
  job_.reset();
  busy_.reset();
  if (drives_ && recorder_)
    drives_->GiveBack(recorder_);
  recorder_ = nullptr;
  // Only a track that was read becomes part of the project.
  CKELNProjectListBase* target = target_;
  target_ = nullptr;
  const std::vector<Dropped> dropped = std::move(dropped_);
  dropped_.clear();
  // The tracks that could not be read are named with their reasons, once
  // for the drop.
  std::string failures;
  for (size_t k = 0; k < dropped.size(); ++k) {
    const std::string& why = (*unread_)[k];
    if (!why.empty())
      failures += (failures.empty() ? "" : "\n") +
                  app::FormatText(UiText(IDS_TRACK_NOT_READ), {dropped[k].track, why});
  }
  if (!failures.empty())
    ui::AfxMessageBox(failures, ui::MB_OK | ui::MB_ICONEXCLAMATION, UiText(IDS_CD_TRACK_COPY));
  for (size_t k = 0; k < dropped.size(); ++k) {
    // The lists that take track files tell their own failures; a list that
    // takes none leaves the file where it was read to.
    if ((*read_)[k] && fileExists(dropped[k].path))
      (void)target->AddTrackFile(dropped[k].path, dropped[k].title, dropped[k].artist, true, true,
                                 true);
  }
  if (CKelnDoc* doc = target->GetKelnDoc())
    doc->RefreshProject(false);
}

}  // namespace project
