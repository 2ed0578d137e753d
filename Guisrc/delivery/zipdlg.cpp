/*
 * Runs the zip of a DDP set as a background job behind a modal dialog. OnInitDialog starts the job
 * and a 100 ms poll timer. OnTimer copies the job's status into the file label, progress bar and
 * count text, and calls Finish once the job has ended. Finish joins the job, then either reports a
 * cancel (deleting a zip that was made anyway), shows a failure, or records success. OnCancel only
 * asks a running job to stop, so the dialog ends in Finish.
 */
#include <delivery/zipdlg.h>

#include <kelnaw32/remover.h>

#include <controls/zip/folderzipper.h>
#include <kelnui/controls.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/textformat.h>
#include <app/jobs/backgroundjob.h>
#include <delivery/deliveryids.h>

namespace delivery {

const int CZIPDlg::IDD = IDD_ZIP;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CZIPDlg::IDD,
    "File Compression",
    240,
    86,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_ZIP_FILE, "", 7, 7, 226, 10, ui::SS_PATHELLIPSIS | ui::SS_NOPREFIX},
        {Ctl::Progress, IDC_ZIP_PROGRESS, "", 7, 21, 226, 10, ui::WS_BORDER},
        {Ctl::Static, IDC_ZIP_COUNT, "", 7, 36, 226, 22, ui::SS_NOPREFIX},
        {Ctl::Button, ui::IDCANCEL, "Close", 95, 65, 50, 14, ui::WS_TABSTOP, IDS_ZIP_CLOSE},
    },
    IDS_ZIP_CAPTION};
const ui::TemplateRegistration kRegistration(kTemplate);

// The job reports the file as its item (done of total, the name) and the
// file's percentage as the item's.
std::string countText(int done, int total, const std::string& label) {
  // The last file (done equal to total) takes the moving text, since the zip is still being moved
  // into place.
  const int id = done == total ? IDS_ZIP_COUNT_MOVING : IDS_ZIP_COUNT;
  // The text is filled in order: label, then done, then total; for example 3, 10 fills the count
  // text with 3 and 10.
  return app::FillNumber(app::FillNumber(app::FillText(app::UiText(id), label), done), total);
}

}  // namespace

CZIPDlg::CZIPDlg(std::filesystem::path ddpFolder, std::filesystem::path parentFolder,
                 std::string setName, std::string password, bool autoClose,
                 std::filesystem::path tempFolder, ui::Wnd* parent)
    : ui::Dialog(IDD, parent),
      m_ddpFolder(std::move(ddpFolder)),
      m_parentFolder(std::move(parentFolder)),
      m_setName(std::move(setName)),
      m_password(std::move(password)),
      m_autoClose(autoClose),
      m_tempFolder(std::move(tempFolder)) {}

CZIPDlg::~CZIPDlg() = default;

std::filesystem::path CZIPDlg::ZipFile() const {
  // For example, a parent of "/out" and a set of "DDP_x_001" give "/out/DDP_x_001.zip".
  return m_parentFolder / (m_setName + ".zip");
}

bool CZIPDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // The range matches the 0–100 percentages the job reports per file.
  ui::ProgressCtrl(*this, IDC_ZIP_PROGRESS).SetRange(0, 100);
  keln::controls::ZipRequest request{m_ddpFolder, ZipFile(), m_tempFolder,
                                     m_password,  6,         m_existing};
  m_job = std::make_unique<app::BackgroundJob>();
  // The request is captured by value, so the job's thread reads no dialog member while it runs.
  const bool started = m_job->Start([request](app::JobContext& context) {
    int done = 0;
    int total = 0;
    std::string file;
    keln::controls::ZipEvents events;
    // The name is kept so that a later counts call can report it again with the new numbers.
    events.fileProgress = [&](const std::string& name, int percent) {
      file = name;
      context.SetItem(done, total, file);
      context.SetItemPercent(percent);
    };
    events.counts = [&](int all, int processed) {
      total = all;
      done = processed;
      context.SetItem(done, total, file);
    };
    events.cancelRequested = [&] { return context.CancelRequested(); };
    const keln::controls::ZipResult result = keln::controls::ZipFolder(request, events);
    if (result.code == keln::controls::ZipCode::Ok)
      return app::JobOutcome::Success();
    if (result.code == keln::controls::ZipCode::Cancelled)
      return app::JobOutcome::Cancelled();
    return app::JobOutcome::Failure(static_cast<int32_t>(result.code), result.detail);
  });
  // Without a started job, no timer would ever reach Finish.
  if (!started) {
    // A job that never ran would never end: the dialog ends at once.
    m_job.reset();
    m_ended = true;
    ui::Services().messageBoxes->Show(
        GetSafeHwnd(),
        {app::UiText(app::IDS_JOB_NOT_STARTED), GetWindowText(), ui::MB_OK | ui::MB_ICONWARNING});
    EndDialog(ui::IDCANCEL);
    return true;
  }
  SetTimer(kPollTimer, 100);
  return true;
}

void CZIPDlg::OnTimer(int id) {
  // Ticks after Finish, or after a failed start, are ignored.
  if (id != kPollTimer || !m_job || m_ended)
    return;
  const app::JobStatus status = m_job->Status();
  // A negative percent leaves the bar where it is.
  if (status.itemPercent >= 0) {
    ui::ProgressCtrl bar(*this, IDC_ZIP_PROGRESS);
    // Each control is written only when its value changed, so an unchanged tick redraws nothing.
    if (bar.GetPos() != status.itemPercent)
      bar.SetPos(status.itemPercent);
  }
  if (GetDlgItemText(IDC_ZIP_FILE) != status.itemName)
    SetDlgItemText(IDC_ZIP_FILE, status.itemName);
  if (status.itemCount > 0) {
    const std::string counts =
        countText(status.item, status.itemCount, app::UiText(IDS_ZIP_FILES_PROCESSED));
    if (GetDlgItemText(IDC_ZIP_COUNT) != counts)
      SetDlgItemText(IDC_ZIP_COUNT, counts);
  }
  if (m_job->Ended())
    Finish();
}

void CZIPDlg::Finish() {
  // Joining first makes the status read next final.
  m_job->Join();
  // Once this is set, a later Close goes straight to EndDialog in OnCancel.
  m_ended = true;
  (void)KillTimer(kPollTimer);  // one that is not running is stopped as well
  const app::JobStatus outcome = m_job->Status();
  SetDlgItemText(ui::IDCANCEL, app::UiText(IDS_ZIP_CLOSE));
  SetDlgItemText(IDC_ZIP_COUNT, app::UiText(IDS_ZIP_FINISHED));
  SetDlgItemText(IDC_ZIP_FILE, "");
  const std::string caption = GetWindowText();
  // Either the user's request or the job's own state counts as a cancel, because the job may
  // finish before it polls the request.
  if (m_cancel || outcome.state == app::JobState::Cancelled) {
    // A job that completed before it saw the request still ends cancelled:
    // its zip goes too, so that a cancelled compression leaves none.
    if (outcome.state == app::JobState::Succeeded) {
      // The zip this job made; one that cannot go is the user's to delete,
      // the stop is reported either way.
      (void)keln::removeFile(ZipFile());
    }
    // Cleared so that a later Close of the ended dialog is not taken as another request.
    m_cancel = false;
    ui::Services().messageBoxes->Show(GetSafeHwnd(), {app::UiText(IDS_ZIP_CANCELLED), caption,
                                                      ui::MB_OK | ui::MB_ICONINFORMATION});
    EndDialog(ui::IDCANCEL);
    return;
  }
  if (outcome.state != app::JobState::Succeeded) {
    // Only a NoSpace failure names the temporary folder in its message.
    const std::string text = outcome.code == static_cast<int32_t>(keln::controls::ZipCode::NoSpace)
                                 ? app::FormatText(app::UiText(IDS_ZIP_NO_SPACE),
                                                   {outcome.resultText, m_tempFolder.string()})
                                 : app::FillText(app::UiText(IDS_ZIP_ERROR), outcome.resultText);
    ui::Services().messageBoxes->Show(GetSafeHwnd(),
                                      {text, caption, ui::MB_OK | ui::MB_ICONWARNING});
    m_success = false;
    EndDialog(ui::IDCANCEL);
    return;
  }
  m_success = true;
  // Without autoClose the dialog stays open; its Close button then reaches OnCancel, which ends it
  // with IDCANCEL while success stays recorded.
  if (m_autoClose)
    EndDialog(ui::IDOK);
}

void CZIPDlg::OnCancel() {
  // An ended dialog, or one with no job, closes at once.
  if (m_ended || !m_job) {
    EndDialog(ui::IDCANCEL);
    return;
  }
  m_cancel = true;
  // A running job is only asked to stop; the dialog ends once the timer sees the job end.
  m_job->Cancel();
}

}  // namespace delivery
