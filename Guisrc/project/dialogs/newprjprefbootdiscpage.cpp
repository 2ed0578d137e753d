/*
 * Builds the boot image page of the new-project wizard, where the user picks a boot image file and
 * the media type it simulates, or has an image made through the injected createBootImage callback.
 * Every choice lands in s_, which GetSettings copies out, and the path label is rewritten each
 * time s_.path changes.
 */
#include <project/dialogs/newprjprefbootdiscpage.h>

#include <kelnui/dlgtemplate.h>
#include <kelnui/services.h>

#include <utility>
#include <vector>

#include <project/dialogs/projectdialogids.h>

namespace project {

const int CNewPrjPrefBootDiscPage::IDD = IDD_NEWPRJ_BOOT;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CNewPrjPrefBootDiscPage::IDD,
    "",
    462,
    76,
    ui::DS_CHILD,
    8,
    {
        {Ctl::Static, IDC_PRJBOOT_PATH_LABEL, "Select the boot disc &image", 4, 3, 200, 10, 0},
        {Ctl::Static, IDC_PRJBOOT_PATH, "", 4, 15, 380, 12,
         ui::WS_EX_CLIENTEDGE | ui::SS_CENTERIMAGE | ui::SS_PATHELLIPSIS | ui::SS_NOPREFIX},
        {Ctl::Button, IDC_PRJBOOT_BROWSE, "..", 388, 14, 18, 14, ui::WS_TABSTOP},
        {Ctl::Static, IDC_PRJBOOT_MEDIA_LABEL, "Simulate &media type:", 4, 37, 90, 10, 0},
        {Ctl::ComboBox, IDC_PRJBOOT_MEDIA, "", 96, 35, 120, 80, ui::WS_TABSTOP},
        {Ctl::Button, IDC_PRJBOOT_CREATE, "&Create a boot image...", 226, 34, 120, 14,
         ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// The row index is also the mediaType code stored as item data, matching the 0-4 codes of
// NewPrjBootSettings_t.
constexpr const char* kMediaTypes[] = {"None", "Floppy 1.2MB", "Diskette 1.44MB", "Diskette 2.88MB",
                                       "Fixed disk"};

}  // namespace

CNewPrjPrefBootDiscPage::CNewPrjPrefBootDiscPage(const NewPrjBootSettings_t& settings,
                                                 std::function<std::string()> createBootImage,
                                                 ui::Wnd* parent)
    : CKelnDialog(IDD, parent), s_(settings), createBootImage_(std::move(createBootImage)) {
  On(ui::BN_CLICKED, IDC_PRJBOOT_BROWSE, [this] { OnChooseFile(); });
  On(ui::BN_CLICKED, IDC_PRJBOOT_CREATE, [this] { OnCreateBootImage(); });
  // Stores the selected row's item data, so s_.mediaType keeps the code rather than the row text;
  // with no selection it stays as it was.
  On(ui::CBN_SELCHANGE, IDC_PRJBOOT_MEDIA, [this] {
    ui::ComboBox media = Combo(IDC_PRJBOOT_MEDIA);
    if (media.GetCurSel() >= 0)
      s_.mediaType = static_cast<int32_t>(media.GetItemData(media.GetCurSel()));
  });
}

bool CNewPrjPrefBootDiscPage::OnInitDialog() {
  CKelnDialog::OnInitDialog();
  SetDlgItemText(IDC_PRJBOOT_PATH, s_.path);
  ui::ComboBox media = Combo(IDC_PRJBOOT_MEDIA);
  for (int i = 0; i < 5; ++i)
    media.SetItemData(media.AddString(kMediaTypes[i]), i);
  // Selects the row whose item data equals the saved code, e.g. mediaType 2 selects "Diskette
  // 1.44MB".
  media.SetCurSel(media.FindItemData(s_.mediaType));
  // An empty std::function disables the create button; OnCreateBootImage checks it again before
  // calling it.
  EnableDlgItem(IDC_PRJBOOT_CREATE, static_cast<bool>(createBootImage_));
  return true;
}

void CNewPrjPrefBootDiscPage::OnChooseFile() {
  ui::FileRequest request;
  request.open = true;
  request.defaultExt = "kbt";
  request.fileName = "bootimg";
  request.filter = "Boot images (*.kbt)|*.kbt||";
  // Only the first chosen file is used.
  const std::vector<std::string> chosen = ui::Services().files->ChooseFiles(nullptr, request);
  if (chosen.empty())
    return;  // cancelled: the previous path stays
  s_.path = chosen.front();
  SetDlgItemText(IDC_PRJBOOT_PATH, s_.path);
}

void CNewPrjPrefBootDiscPage::OnCreateBootImage() {
  if (!createBootImage_)
    return;
  const std::string created = createBootImage_();
  if (created.empty())
    return;  // nothing made: the previous path stays
  s_.path = created;
  SetDlgItemText(IDC_PRJBOOT_PATH, s_.path);
}

}  // namespace project
