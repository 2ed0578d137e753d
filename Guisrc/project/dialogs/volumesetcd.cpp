/*
 * The CD settings page has a single edit box for the media catalogue code. LoadParams copies the
 * record's code into code_. DoDataExchange checks the edited text when the page is left, and
 * StoreParams writes code_ back only when it differs from the record.
 */
#include <project/dialogs/volumesetcd.h>

#include <kelnaw32/kelnaw32.h>
#include <kelnui/dlgtemplate.h>

#include <cstring>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/volumesheetrules.h>

namespace project {

const int CVolumeSetCD::IDD = IDD_VOLUME_SET_CD;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CVolumeSetCD::IDD,
    "CD Settings",
    250,
    130,
    ui::DS_CHILD,
    8,
    {
        {Ctl::Static, IDC_VOLCD_CATALOG_LABEL, "Media Catalog Code (UPCEAN)", 8, 12, 120, 10, 0,
         IDS_VOLCD_CATALOG},
        {Ctl::Edit, IDC_VOLCD_CATALOG, "", 130, 10, 80, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CVolumeSetCD::CVolumeSetCD() : ui::PropertyPage(IDD) {
  SetTitle(app::UiText(IDS_CD_SETTINGS));
}

void CVolumeSetCD::LoadParams(const CurVolumeParamsEx_t& params) {
  code_.assign(params.MediaCatalogCode,
               strnlen(params.MediaCatalogCode, sizeof params.MediaCatalogCode));
}

void CVolumeSetCD::StoreParams(CurVolumeParamsEx_t& params) const {
  // An unchanged code leaves the record's bytes untouched, including any bytes after the first
  // zero.
  if (code_ == std::string(params.MediaCatalogCode,
                           strnlen(params.MediaCatalogCode, sizeof params.MediaCatalogCode)))
    return;
  // The whole field is cleared first, so the code, copied with a limit one byte below the field's
  // size, is always followed by zeros.
  std::memset(params.MediaCatalogCode, 0, sizeof params.MediaCatalogCode);
  st_strcpy(params.MediaCatalogCode, code_.c_str(), sizeof params.MediaCatalogCode - 1);
}

bool CVolumeSetCD::OnInitDialog() {
  LimitText(IDC_VOLCD_CATALOG, kCatalogCodeLength);
  return ui::PropertyPage::OnInitDialog();
}

void CVolumeSetCD::DoDataExchange(ui::DataExchange& dx) {
  // The box works on a copy. On load the copy carries code_ into the box. On save, code_ changes
  // only after the text passes IsCatalogCode, so a refused entry keeps the loaded code.
  std::string code = code_;
  ui::DDX_Text(dx, IDC_VOLCD_CATALOG, code);
  if (!dx.save) {
    return;
  }
  if (!dx.Prepare(IDC_VOLCD_CATALOG))
    return;
  // An empty box passes and means no code. A box holding "12345" fails with the
  // IDS_CATALOG_CODE_FORM message.
  if (!IsCatalogCode(code)) {
    dx.Fail(app::UiText(IDS_CATALOG_CODE_FORM));
    return;
  }
  code_ = code;
}

}  // namespace project
