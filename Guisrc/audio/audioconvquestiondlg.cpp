/*
 * Builds the five-button question dialog from a template registered at start and ends it with the
 * answer of the button pressed. When the To-All answers are not offered, it hides them and moves
 * Yes and No into their places before the dialog shows.
 */
#include <audio/audioconvquestiondlg.h>

#include <kelnui/dlgtemplate.h>

#include <utility>

#include <audio/audioids.h>
#include <audio/conversionfiles.h>

namespace audio {

const int CAudioConvQuestionDlg::IDD = IDD_AUDIO_CONV_QUESTION;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CAudioConvQuestionDlg::IDD,
    "Add sub directory contents",
    250,
    74,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_AUDQ_TEXT, "", 7, 7, 236, 36, ui::SS_NOPREFIX},
        {Ctl::Button, IDC_AUDQ_YES, "&Yes", 7, 52, 44, 14, ui::WS_TABSTOP},
        {Ctl::Button, IDC_AUDQ_NO, "&No", 55, 52, 44, 14, ui::WS_TABSTOP},
        {Ctl::Button, IDC_AUDQ_SKIP, "&Skip", 103, 52, 44, 14, ui::WS_TABSTOP},
        {Ctl::Button, IDC_AUDQ_YES_ALL, "Y&es To All", 151, 52, 44, 14, ui::WS_TABSTOP},
        {Ctl::Button, IDC_AUDQ_NO_ALL, "N&o To All", 199, 52, 44, 14, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CAudioConvQuestionDlg::CAudioConvQuestionDlg(std::string question, std::string caption,
                                             bool offerToAll, ui::Wnd* parent)
    : app::CKelnDialog(IDD, parent),
      question_(std::move(question)),
      caption_(std::move(caption)),
      offerToAll_(offerToAll) {
  const std::pair<int, int> answers[] = {{IDC_AUDQ_YES, ANSWER_YES},
                                         {IDC_AUDQ_NO, ANSWER_NO},
                                         {IDC_AUDQ_SKIP, ANSWER_SKIP},
                                         {IDC_AUDQ_YES_ALL, ANSWER_YES_TO_ALL},
                                         {IDC_AUDQ_NO_ALL, ANSWER_NO_TO_ALL}};
  for (const auto& [id, answer] : answers)
    On(ui::BN_CLICKED, id, [this, answer = answer] { EndDialog(answer); });
}

bool CAudioConvQuestionDlg::OnInitDialog() {
  app::CKelnDialog::OnInitDialog();
  SetWindowText(caption_);
  SetDlgItemText(IDC_AUDQ_TEXT, question_);
  if (!offerToAll_) {
    // Yes and No take the places of the To-All answers; Skip stays.
    const QRect yesAll = GetDlgItemRect(IDC_AUDQ_YES_ALL);
    const QRect noAll = GetDlgItemRect(IDC_AUDQ_NO_ALL);
    for (int id : {IDC_AUDQ_YES_ALL, IDC_AUDQ_NO_ALL}) {
      ShowDlgItem(id, false);
      EnableDlgItem(id, false);
    }
    MoveDlgItem(IDC_AUDQ_YES, yesAll);
    MoveDlgItem(IDC_AUDQ_NO, noAll);
  }
  GotoDlgCtrl(IDC_AUDQ_YES);
  return false;
}

// Cancelling gives the Skip answer instead of a separate cancel result.
void CAudioConvQuestionDlg::OnCancel() {
  EndDialog(ANSWER_SKIP);
}

}  // namespace audio
