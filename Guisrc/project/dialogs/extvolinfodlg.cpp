/*
 * A modal dialog in which the user confirms or corrects the format of an external image file,
 * working on a copy of the preset that Info() returns. The constructor wires control notifications
 * to handlers. OnInitDialog fills the three combos from the extvolrules tables, hides the BD and
 * HD DVD break controls and sets the enables, all before the base initialization. Radio clicks
 * pull the controls into info_ and recompute the enables through ExtVolEnableMatrix. The combo
 * handlers copy row data into info_ fields that DoDataExchange does not exchange. OnOK ends the
 * dialog only after a successful exchange with a medium chosen.
 */
#include <project/dialogs/extvolinfodlg.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <project/dialogs/extvolrules.h>
#include <project/dialogs/layerbreakdlg.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/smalldialogrules.h>

namespace project {

const int CExtVolInfoDlg::IDD = IDD_EXT_VOL_INFO;

namespace {

using ui::Ctl;
constexpr ui::Style kRadio = ui::WS_TABSTOP;

// DDX_Radio numbers the medium buttons in template order, not in screen order, so clicking DVD
// stores 2 even though its button is drawn above BD's. The DVD layer buttons count the same way:
// single 0, OTP 1, PTP 2.
const ui::DialogTemplate kTemplate{
    CExtVolInfoDlg::IDD,
    "External image parameters",
    404,
    344,
    ui::DS_CENTER,
    8,
    {
        // The medium group, in the order of its choices: BD, HD DVD, DVD, CD.
        {Ctl::RadioButton, IDC_EXTVOL_BD, "BD medium", 7, 232, 70, 10, kRadio | ui::WS_GROUP},
        {Ctl::RadioButton, IDC_EXTVOL_HDDVD, "HDDVD medium", 7, 280, 70, 10, kRadio},
        {Ctl::RadioButton, IDC_EXTVOL_DVD, "&DVD medium", 7, 150, 70, 10, kRadio, IDS_EXTVOL_DVD},
        {Ctl::RadioButton, IDC_EXTVOL_CD, "&CD medium", 7, 70, 70, 10, kRadio, IDS_EXTVOL_CD},
        {Ctl::Static, IDC_EXTVOL_EXPLANATION,
         "External images do not contain format information. KELN has analyzed the external "
         "image and made a default selection for you. Please change the settings below if they "
         "are incorrect.",
         7, 7, 390, 24, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_EXTVOL_FILE_LABEL, "External track image file &name", 7, 36, 200, 10, 0,
         IDS_EXTVOL_FILE},
        {Ctl::Edit, IDC_EXTVOL_FILE, "", 7, 47, 390, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_READONLY | ui::ES_AUTOHSCROLL},
        // CD
        {Ctl::GroupBox, IDC_EXTVOL_CD_GROUP, "CD", 80, 64, 317, 76, 0},
        {Ctl::Static, IDC_EXTVOL_TRACK_TYPE_LABEL, "Track &Type", 88, 77, 80, 10, 0,
         IDS_EXTVOL_TRACK_TYPE},
        {Ctl::ComboBox, IDC_EXTVOL_TRACK_TYPE, "", 170, 75, 100, 60, ui::WS_TABSTOP},
        {Ctl::Static, IDC_EXTVOL_SECTOR_SIZE_LABEL, "S&ector size:", 88, 93, 80, 10, 0,
         IDS_EXTVOL_SECTOR_SIZE},
        {Ctl::ComboBox, IDC_EXTVOL_SECTOR_SIZE, "", 170, 91, 120, 80, ui::WS_TABSTOP},
        {Ctl::CheckBox, IDC_EXTVOL_PREGAP_INCLUDED, "Pregap/pause &included in image file", 88, 108,
         220, 10, ui::WS_TABSTOP, IDS_EXTVOL_PREGAP_INCLUDED},
        {Ctl::Static, IDC_EXTVOL_PREGAP_LABEL, "Pregap/pause size in &frames:", 88, 124, 110, 10, 0,
         IDS_EXTVOL_PREGAP},
        {Ctl::Edit, IDC_EXTVOL_PREGAP, "", 200, 122, 50, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
        // DVD
        {Ctl::GroupBox, IDC_EXTVOL_DVD_GROUP, "DVD", 80, 144, 317, 78, 0},
        {Ctl::RadioButton, IDC_EXTVOL_DVD_SINGLE, "DVD &single layer", 88, 156, 300, 10,
         kRadio | ui::WS_GROUP, IDS_EXTVOL_DVD_SINGLE},
        {Ctl::RadioButton, IDC_EXTVOL_DVD_OTP, "DVD dual layer, &opposite track path (OTP)", 88,
         168, 300, 10, kRadio, IDS_EXTVOL_DVD_OTP},
        {Ctl::RadioButton, IDC_EXTVOL_DVD_PTP, "DVD dual layer, &parallel track path (PTP)", 88,
         180, 300, 10, kRadio, IDS_EXTVOL_DVD_PTP},
        {Ctl::Static, IDC_EXTVOL_DVD_TYPE_LABEL, "DVD image type", 88, 196, 70, 10, 0},
        {Ctl::ComboBox, IDC_EXTVOL_DVD_TYPE, "", 160, 194, 100, 40, ui::WS_TABSTOP},
        {Ctl::Static, IDC_EXTVOL_DVD_BREAK_LABEL, "&Break point between layers (in sectors)", 88,
         210, 140, 10, 0, IDS_EXTVOL_DVD_BREAK},
        {Ctl::Edit, IDC_EXTVOL_DVD_BREAK, "", 230, 208, 70, 12,
         ui::WS_BORDER | ui::ES_READONLY | ui::WS_TABSTOP},
        {Ctl::Button, IDC_EXTVOL_DVD_CHANGE, "Change...", 304, 207, 50, 14, ui::WS_TABSTOP},
        // Blu-ray
        {Ctl::GroupBox, IDC_EXTVOL_BD_GROUP, "BD", 80, 226, 317, 44, 0},
        {Ctl::RadioButton, IDC_EXTVOL_BD_SINGLE, "BD single layer", 88, 238, 120, 10,
         kRadio | ui::WS_GROUP},
        {Ctl::RadioButton, IDC_EXTVOL_BD_DUAL, "BD dual layer", 210, 238, 120, 10, kRadio},
        {Ctl::Static, IDC_EXTVOL_BD_BREAK_LABEL, "Break point between layers (in sectors)", 88, 254,
         140, 10, 0},
        {Ctl::Edit, IDC_EXTVOL_BD_BREAK, "", 230, 252, 70, 12, ui::WS_BORDER | ui::ES_READONLY},
        {Ctl::Button, IDC_EXTVOL_BD_CHANGE, "Change...", 304, 251, 50, 14, 0},
        // HD DVD
        {Ctl::GroupBox, IDC_EXTVOL_HDDVD_GROUP, "HDDVD", 80, 274, 317, 44, 0},
        {Ctl::RadioButton, IDC_EXTVOL_HDDVD_SINGLE, "HDDVD single layer", 88, 286, 120, 10,
         kRadio | ui::WS_GROUP},
        {Ctl::RadioButton, IDC_EXTVOL_HDDVD_DUAL, "HDDVD dual layer", 210, 286, 120, 10, kRadio},
        {Ctl::Static, IDC_EXTVOL_HDDVD_BREAK_LABEL, "Break point between layers (in sectors)", 88,
         302, 140, 10, 0},
        {Ctl::Edit, IDC_EXTVOL_HDDVD_BREAK, "", 230, 300, 70, 12, ui::WS_BORDER | ui::ES_READONLY},
        {Ctl::Button, IDC_EXTVOL_HDDVD_CHANGE, "Change...", 304, 299, 50, 14, 0},
        {Ctl::Button, ui::IDOK, "OK", 237, 324, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         app::IDS_OK},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 292, 324, 50, 14, ui::WS_TABSTOP, app::IDS_CANCEL},
        {Ctl::Button, ui::ID_HELP, "Help", 347, 324, 50, 14, ui::WS_TABSTOP, app::IDS_HELP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// All eleven radio buttons of the template; any click re-reads the choices and recomputes the
// enables.
constexpr int kChoiceButtons[] = {
    IDC_EXTVOL_BD,        IDC_EXTVOL_HDDVD,   IDC_EXTVOL_CD,           IDC_EXTVOL_DVD,
    IDC_EXTVOL_BD_SINGLE, IDC_EXTVOL_BD_DUAL, IDC_EXTVOL_HDDVD_SINGLE, IDC_EXTVOL_HDDVD_DUAL,
    IDC_EXTVOL_DVD_OTP,   IDC_EXTVOL_DVD_PTP, IDC_EXTVOL_DVD_SINGLE};

}  // namespace

CExtVolInfoDlg::CExtVolInfoDlg(const ExtVolInfo& preset, ui::Wnd* parent)
    : CKelnDialog(IDD, parent), info_(preset) {
  On(ui::CBN_SELCHANGE, IDC_EXTVOL_TRACK_TYPE, [this] { OnSelchangeTrackType(); });
  On(ui::CBN_SELCHANGE, IDC_EXTVOL_SECTOR_SIZE, [this] { OnSelchangeSectorSize(); });
  // The pregap checkbox changes no enable, so its click only pulls the values into info_.
  On(ui::BN_CLICKED, IDC_EXTVOL_PREGAP_INCLUDED, [this] {
    (void)UpdateData(true);  // the exchange shows a refused value itself
  });
  for (int id : kChoiceButtons)
    On(ui::BN_CLICKED, id, [this] { OnChoiceClicked(); });
  On(ui::CBN_SELCHANGE, IDC_EXTVOL_DVD_TYPE, [this] { OnSelchangeDVDImageType(); });
  On(ui::BN_CLICKED, IDC_EXTVOL_DVD_CHANGE, [this] { OnChangeDVDLayerBreak(); });
}

bool CExtVolInfoDlg::OnInitDialog() {
  ui::ComboBox types = Combo(IDC_EXTVOL_TRACK_TYPE);
  for (const ExtTrackTypeRow& row : ExtTrackTypeRows()) {
    const int at = types.AddString(row.text);
    types.SetItemData(at, row.type);
  }
  // A preset type is selected by its item data rather than by its row.
  types.SetCurSel(types.FindItemData(info_.trackType));

  ui::ComboBox sizes = Combo(IDC_EXTVOL_SECTOR_SIZE);
  const std::string size2352 = app::UiText(IDS_SECTOR_2352);
  for (int id : {IDS_SECTOR_2048, IDS_SECTOR_2336, IDS_SECTOR_2340, IDS_SECTOR_2352})
    sizes.SetItemData(sizes.AddString(app::UiText(id)), id - IDS_SECTOR_2048);
  // The ECC/EDC and scrambled rows reuse the 2352 text with a suffix and carry fixed row numbers
  // as data.
  sizes.SetItemData(sizes.AddString(size2352 + " ECCEDC"), kSectorRowEccEdc);
  sizes.SetItemData(sizes.AddString(size2352 + " SCRAMBLED"), kSectorRowScrambled);
  // A preset of 2353 selects the scrambled row. The next line records scrambled, while sectorSize
  // stays 2353 until the user picks a row.
  sizes.SetCurSel(SectorSizeRowFor(info_.sectorSize));
  if (info_.sectorSize == 2353)
    info_.scrambled = 1;

  // Data 0 is ROM and 1 is VIDEO; the selection starts at ROM.
  ui::ComboBox dvdType = Combo(IDC_EXTVOL_DVD_TYPE);
  dvdType.SetItemData(dvdType.AddString("DVD ROM"), 0);
  dvdType.SetItemData(dvdType.AddString("DVD VIDEO"), 1);
  dvdType.SetCurSel(0);

  // Only the DVD Change button has a handler, so the BD and HD DVD break controls are hidden.
  for (int id : {IDC_EXTVOL_BD_BREAK, IDC_EXTVOL_BD_BREAK_LABEL, IDC_EXTVOL_BD_CHANGE,
                 IDC_EXTVOL_HDDVD_BREAK, IDC_EXTVOL_HDDVD_BREAK_LABEL, IDC_EXTVOL_HDDVD_CHANGE})
    ShowDlgItem(id, false);
  // The enables come from the preset values, before any exchange has read the controls.
  UpdateControlStates();
  return CKelnDialog::OnInitDialog();
}

// The track type, sector size, ECC/EDC, scrambled flag and DVD image type are not exchanged here;
// the combo handlers set them in info_.
void CExtVolInfoDlg::DoDataExchange(ui::DataExchange& dx) {
  CKelnDialog::DoDataExchange(dx);
  ui::DDX_Text(dx, IDC_EXTVOL_FILE, info_.fileName);
  ui::DDX_Check(dx, IDC_EXTVOL_PREGAP_INCLUDED, info_.pregapIncluded);
  ui::DDX_Text(dx, IDC_EXTVOL_PREGAP, info_.pregapSize);
  // kMaxExtPregap is 4500 frames.
  ui::DDV_MinMaxUInt(dx, info_.pregapSize, 0, kMaxExtPregap);
  ui::DDX_Radio(dx, IDC_EXTVOL_BD, info_.medium);
  ui::DDX_Radio(dx, IDC_EXTVOL_BD_SINGLE, info_.bdLayers);
  ui::DDX_Radio(dx, IDC_EXTVOL_HDDVD_SINGLE, info_.hddvdLayers);
  ui::DDX_Radio(dx, IDC_EXTVOL_DVD_SINGLE, info_.dvdLayers);
  ui::DDX_Text(dx, IDC_EXTVOL_BD_BREAK, info_.bdLayerBreak);
  ui::DDX_Text(dx, IDC_EXTVOL_HDDVD_BREAK, info_.hddvdLayerBreak);
  ui::DDX_Text(dx, IDC_EXTVOL_DVD_BREAK, info_.dvdLayerBreak);
}

// For example, DVD with dvdLayers 1 (OTP) enables the DVD layer buttons, the image type and the
// break controls; everything for BD, HD DVD and CD is disabled.
void CExtVolInfoDlg::UpdateControlStates() {
  const ExtVolEnables e =
      ExtVolEnableMatrix(info_.medium, info_.bdLayers, info_.hddvdLayers, info_.dvdLayers);
  for (int id : {IDC_EXTVOL_BD_SINGLE, IDC_EXTVOL_BD_DUAL})
    EnableDlgItem(id, e.bdLayers);
  for (int id : {IDC_EXTVOL_BD_BREAK, IDC_EXTVOL_BD_BREAK_LABEL, IDC_EXTVOL_BD_CHANGE})
    EnableDlgItem(id, e.bdBreak);
  for (int id : {IDC_EXTVOL_HDDVD_SINGLE, IDC_EXTVOL_HDDVD_DUAL})
    EnableDlgItem(id, e.hddvdLayers);
  for (int id : {IDC_EXTVOL_HDDVD_BREAK, IDC_EXTVOL_HDDVD_BREAK_LABEL, IDC_EXTVOL_HDDVD_CHANGE})
    EnableDlgItem(id, e.hddvdBreak);
  for (int id : {IDC_EXTVOL_DVD_SINGLE, IDC_EXTVOL_DVD_OTP, IDC_EXTVOL_DVD_PTP,
                 IDC_EXTVOL_DVD_TYPE_LABEL, IDC_EXTVOL_DVD_TYPE})
    EnableDlgItem(id, e.dvdLayers);
  for (int id : {IDC_EXTVOL_DVD_BREAK_LABEL, IDC_EXTVOL_DVD_BREAK, IDC_EXTVOL_DVD_CHANGE})
    EnableDlgItem(id, e.dvdBreak);
  for (int id : {IDC_EXTVOL_TRACK_TYPE_LABEL, IDC_EXTVOL_TRACK_TYPE, IDC_EXTVOL_SECTOR_SIZE_LABEL,
                 IDC_EXTVOL_SECTOR_SIZE, IDC_EXTVOL_PREGAP_LABEL, IDC_EXTVOL_PREGAP,
                 IDC_EXTVOL_PREGAP_INCLUDED})
    EnableDlgItem(id, e.cd);
  // A wrapper volume needs a medium.
  EnableDlgItem(ui::IDOK, info_.medium != EXT_MEDIUM_NONE);
}

void CExtVolInfoDlg::OnChoiceClicked() {
  (void)UpdateData(true);  // the exchange shows a refused value itself
  UpdateControlStates();
}

// The exchange runs first so that the radio and text values are current; the selected row's data
// then becomes the track type.
void CExtVolInfoDlg::OnSelchangeTrackType() {
  (void)UpdateData(true);  // the exchange shows a refused value itself
  ui::ComboBox types = Combo(IDC_EXTVOL_TRACK_TYPE);
  if (types.GetCurSel() >= 0)
    info_.trackType = static_cast<int32_t>(types.GetItemData(types.GetCurSel()));
}

void CExtVolInfoDlg::OnSelchangeSectorSize() {
  (void)UpdateData(true);  // the exchange shows a refused value itself
  ui::ComboBox sizes = Combo(IDC_EXTVOL_SECTOR_SIZE);
  if (sizes.GetCurSel() < 0)
    return;
  // For example, the scrambled row 5 gives size 2352, ECC/EDC 0 and scrambled 1.
  const SectorChoice c = SectorChoiceOfRow(static_cast<int>(sizes.GetItemData(sizes.GetCurSel())));
  info_.sectorSize = c.sectorSize;
  info_.eccEdc = c.eccEdc;
  info_.scrambled = c.scrambled;
  (void)UpdateData(true);  // the exchange shows a refused value itself
}

void CExtVolInfoDlg::OnSelchangeDVDImageType() {
  // Uses dvdLayers as last read by an exchange: OTP (1) or PTP (2) counts as dual.
  const bool dual = info_.dvdLayers > 0;
  for (int id : {IDC_EXTVOL_DVD_BREAK_LABEL, IDC_EXTVOL_DVD_BREAK, IDC_EXTVOL_DVD_CHANGE})
    EnableDlgItem(id, dual);
  // Only row 1, DVD VIDEO, sets dvdVideo.
  info_.dvdVideo = Combo(IDC_EXTVOL_DVD_TYPE).GetCurSel() == 1 ? 1 : 0;
}

void CExtVolInfoDlg::OnChangeDVDLayerBreak() {
  // Passes the current break as the starting value, with the multiple, minimum and maximum the new
  // break must keep.
  CLayerbreakDlg dlg(kDvd9BreakMultiple, info_.dvdLayerBreak, kDvd9BreakMinimum, kDvd9BreakMaximum,
                     LayerBreakMessage("DVD-9 layer break", kDvd9BreakMultiple, kDvd9BreakMinimum,
                                       kDvd9BreakMaximum));
  // On Cancel the break stays unchanged.
  if (dlg.DoModal() != ui::IDOK)
    return;
  info_.dvdLayerBreak = dlg.GetValue();
  (void)UpdateData(false);  // filling the controls refuses nothing
}

// Checks again here, so a failed exchange or a missing medium keeps the dialog open.
void CExtVolInfoDlg::OnOK() {
  if (!UpdateData(true))
    return;
  if (info_.medium == EXT_MEDIUM_NONE)
    return;
  EndDialog(ui::IDOK);
}

}  // namespace project
