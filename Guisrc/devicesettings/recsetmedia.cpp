/*
 * Implements one property page for the DVD, HD DVD and Blu-ray families, driven by a per-family
 * Layout row. Each row holds control and text ids, indices into the recorder information's speed
 * lists, record offsets of the four speeds and the multisession word, and capability tests. The
 * constructor picks the row by the family's value and wires selection handlers that copy the
 * picked speed or method into members. Load reads the record into those members, OnInitDialog
 * fills or disables controls by the recorder's capabilities, and Store writes the members back.
 * Only the DVD page writes the method.
 */
#include <devicesettings/recsetmedia.h>

#include <kelnapi/recorder.h>
#include <kelnui/dlgtemplate.h>

#include <QComboBox>

#include <cstddef>
#include <cstring>

#include <app/common/apptexts.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/speedcombo.h>

namespace devicesettings {

using Can = bool (*)(const CRecorder&);

// One row per family; each four-entry array runs in the order first write, second write, first
// read, second read, the same order as speeds_.
struct CRecSetMedia::Layout {
  const ui::DialogTemplate& dialog;
  int tabText;
  int methodLabel, method, multiSession;
  int labels[4], lists[4];  // first and second write, first and second read
  int speedLists[4];        // the recorder information's lists
  // Offsets in the packed record, read and written by copy: its fields
  // need not be aligned.
  std::size_t fields[4];
  std::size_t multiField;
  // canMethod decides whether the method list is filled and the multisession box stays enabled;
  // canList[i] decides whether speed list i is filled or disabled.
  Can canMethod;
  Can canList[4];
};

namespace {

using ui::Ctl;

// The three pages share one layout: the method, four speed lists and the
// multisession box.
ui::DialogTemplate MakeTemplate(int idd, const char* caption, const int ids[11],
                                const int texts[4]) {
  // Built-in captions for the four speed labels, one per row.
  const char* labels[] = {"First write speed", "Second write speed", "First read speed",
                          "Second read speed"};
  std::vector<ui::ControlTemplate> controls = {
      {Ctl::Static, ids[0], "Recording &method", 8, 10, 100, 10, 0, IDS_RECORDING_METHOD},
      {Ctl::ComboBox, ids[1], "", 120, 8, 120, 60, ui::WS_TABSTOP},
  };
  for (int i = 0; i < 4; ++i) {
    // Rows are 18 units apart, starting at 28: y is 28, 46, 64 and 82, and the check box sits
    // below them at 104.
    const int y = 28 + 18 * i;
    // ids holds a label and then a list for each row, so row i uses ids[2+2i] and ids[3+2i]; for
    // example, row 1 uses ids[4] and ids[5].
    controls.push_back({Ctl::Static, ids[2 + 2 * i], labels[i], 8, y + 2, 110, 10, 0, texts[i]});
    controls.push_back({Ctl::ComboBox, ids[3 + 2 * i], "", 120, y, 60, 80, ui::WS_TABSTOP});
  }
  controls.push_back({Ctl::CheckBox, ids[10], "Create &Appendable Disc", 8, 104, 230, 10,
                      ui::WS_TABSTOP, IDS_APPENDABLE_DISC});
  return ui::DialogTemplate{idd, caption, 250, 150, ui::DS_CHILD, 8, controls};
}

const int kDvdIds[11] = {
    IDC_RECDVD_METHOD_LABEL,   IDC_RECDVD_METHOD,   IDC_RECDVD_WRITE_R_LABEL, IDC_RECDVD_WRITE_R,
    IDC_RECDVD_WRITE_RW_LABEL, IDC_RECDVD_WRITE_RW, IDC_RECDVD_READ_LABEL,    IDC_RECDVD_READ,
    IDC_RECDVD_READ_RW_LABEL,  IDC_RECDVD_READ_RW,  IDC_RECDVD_MULTISESSION};
const int kHdDvdIds[11] = {
    IDC_RECHDDVD_METHOD_LABEL, IDC_RECHDDVD_METHOD,         IDC_RECHDDVD_WRITE_R_LABEL,
    IDC_RECHDDVD_WRITE_R,      IDC_RECHDDVD_WRITE_RW_LABEL, IDC_RECHDDVD_WRITE_RW,
    IDC_RECHDDVD_READ_LABEL,   IDC_RECHDDVD_READ,           IDC_RECHDDVD_READ_RW_LABEL,
    IDC_RECHDDVD_READ_RW,      IDC_RECHDDVD_MULTISESSION};
const int kBdIds[11] = {IDC_RECBD_METHOD_LABEL, IDC_RECBD_METHOD,         IDC_RECBD_WRITE_R_LABEL,
                        IDC_RECBD_WRITE_R,      IDC_RECBD_WRITE_RW_LABEL, IDC_RECBD_WRITE_RW,
                        IDC_RECBD_READ_LABEL,   IDC_RECBD_READ,           IDC_RECBD_READ_RW_LABEL,
                        IDC_RECBD_READ_RW,      IDC_RECBD_MULTISESSION};
const int kDvdTexts[4] = {IDS_DVDR_WRITE_SPEED, IDS_DVDRW_WRITE_SPEED, IDS_DVD_READ_SPEED,
                          IDS_DVDRW_READ_SPEED};
const int kHdDvdTexts[4] = {IDS_HDDVDR_WRITE_SPEED, IDS_HDDVDRW_WRITE_SPEED, IDS_HDDVD_READ_SPEED,
                            IDS_HDDVDRW_READ_SPEED};
const int kBdTexts[4] = {IDS_BDR_WRITE_SPEED, IDS_BDRE_WRITE_SPEED, IDS_BD_READ_SPEED,
                         IDS_BDRE_READ_SPEED};

// The id and text arrays above are constant arrays defined earlier in this file, so they are ready
// when these templates are built at program start.
const ui::DialogTemplate kDvdTemplate =
    MakeTemplate(IDD_RECSET_DVD, "DVD Settings", kDvdIds, kDvdTexts);
const ui::DialogTemplate kHdDvdTemplate =
    MakeTemplate(IDD_RECSET_HDDVD, "HD DVD Settings", kHdDvdIds, kHdDvdTexts);
const ui::DialogTemplate kBdTemplate =
    MakeTemplate(IDD_RECSET_BD, "Blu-ray Settings", kBdIds, kBdTexts);
// Defined after the templates they register, so in this file the templates are built first.
const ui::TemplateRegistration kDvdRegistration(kDvdTemplate);
const ui::TemplateRegistration kHdDvdRegistration(kHdDvdTemplate);
const ui::TemplateRegistration kBdRegistration(kBdTemplate);

// The method list is filled only for a recorder that can write DVD.
bool DvdWrite(const CRecorder& r) {
  return r.mf_CanWriteDVD();
}
bool DvdRWrite(const CRecorder& r) {
  return r.mf_CanWriteDVDR() || r.mf_CanWriteDVDPR();
}
bool DvdRwWrite(const CRecorder& r) {
  return r.mf_CanWriteDVDRW() || r.mf_CanWriteDVDRAM() || r.mf_CanWriteDVDPRW();
}
bool DvdRead(const CRecorder& r) {
  return r.mf_CanReadDVD();
}
bool DvdRwRead(const CRecorder& r) {
  return r.mf_CanReadDVDRW() || r.mf_CanReadDVDPRW() || r.mf_CanReadDVDRAM();
}
// HD DVD uses one test for both write lists and one test for both read lists.
bool HdDvdWrite(const CRecorder& r) {
  return r.mf_CanWriteHDDVDAny();
}
bool HdDvdRead(const CRecorder& r) {
  return r.mf_CanReadHDDVDAny();
}
bool BdWrite(const CRecorder& r) {
  return r.mf_CanWriteBDAny();
}
bool BdRWrite(const CRecorder& r) {
  return r.mf_CanWriteBDR();
}
bool BdReWrite(const CRecorder& r) {
  return r.mf_CanWriteBDRE();
}
bool BdRead(const CRecorder& r) {
  return r.mf_CanReadBDROM() || r.mf_CanReadBDR();
}
bool BdReRead(const CRecorder& r) {
  return r.mf_CanReadBDRE();
}

using R = RecParamsEx_t;

// Reads a T at a byte offset with memcpy, so a field of the packed record is read correctly
// whatever its alignment.
template <class T>
T Field(const RecParamsEx_t& params, std::size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const char*>(&params) + offset, sizeof value);
  return value;
}

// The writing counterpart of Field, also by memcpy and for the same reason.
template <class T>
void SetField(RecParamsEx_t& params, std::size_t offset, T value) {
  std::memcpy(reinterpret_cast<char*>(&params) + offset, &value, sizeof value);
}

// The constructor indexes this array by static_cast<int>(family), so the rows must follow
// MediaFamily's order: DVD, HD DVD, then Blu-ray.
const CRecSetMedia::Layout kLayouts[] = {
    {kDvdTemplate,
     IDS_RECDVD_TAB,
     IDC_RECDVD_METHOD_LABEL,
     IDC_RECDVD_METHOD,
     IDC_RECDVD_MULTISESSION,
     {IDC_RECDVD_WRITE_R_LABEL, IDC_RECDVD_WRITE_RW_LABEL, IDC_RECDVD_READ_LABEL,
      IDC_RECDVD_READ_RW_LABEL},
     {IDC_RECDVD_WRITE_R, IDC_RECDVD_WRITE_RW, IDC_RECDVD_READ, IDC_RECDVD_READ_RW},
     {TK_SPEEDS_DVDR_WRITE, TK_SPEEDS_DVDRW_WRITE, TK_SPEEDS_DVD_READ, TK_SPEEDS_DVDRW_READ},
     {offsetof(R, WriteDVDRSpeed), offsetof(R, WriteDVDRWSpeed), offsetof(R, ReadDVDSpeed),
      offsetof(R, ReadDVDRWSpeed)},
     offsetof(R, MultiSessionDVD),
     DvdWrite,
     {DvdRWrite, DvdRwWrite, DvdRead, DvdRwRead}},
    {kHdDvdTemplate,
     IDS_RECHDDVD_TAB,
     IDC_RECHDDVD_METHOD_LABEL,
     IDC_RECHDDVD_METHOD,
     IDC_RECHDDVD_MULTISESSION,
     {IDC_RECHDDVD_WRITE_R_LABEL, IDC_RECHDDVD_WRITE_RW_LABEL, IDC_RECHDDVD_READ_LABEL,
      IDC_RECHDDVD_READ_RW_LABEL},
     {IDC_RECHDDVD_WRITE_R, IDC_RECHDDVD_WRITE_RW, IDC_RECHDDVD_READ, IDC_RECHDDVD_READ_RW},
     {TK_SPEEDS_HDDVDR_WRITE, TK_SPEEDS_HDDVDRW_WRITE, TK_SPEEDS_HDDVD_READ,
      TK_SPEEDS_HDDVDRW_READ},
     {offsetof(R, WriteHDDVDRSpeed), offsetof(R, WriteHDDVDRWSpeed), offsetof(R, ReadHDDVDSpeed),
      offsetof(R, ReadHDDVDRWSpeed)},
     offsetof(R, MultiSessionHDDVD),
     HdDvdWrite,
     {HdDvdWrite, HdDvdWrite, HdDvdRead, HdDvdRead}},
    {kBdTemplate,
     IDS_RECBD_TAB,
     IDC_RECBD_METHOD_LABEL,
     IDC_RECBD_METHOD,
     IDC_RECBD_MULTISESSION,
     {IDC_RECBD_WRITE_R_LABEL, IDC_RECBD_WRITE_RW_LABEL, IDC_RECBD_READ_LABEL,
      IDC_RECBD_READ_RW_LABEL},
     {IDC_RECBD_WRITE_R, IDC_RECBD_WRITE_RW, IDC_RECBD_READ, IDC_RECBD_READ_RW},
     {TK_SPEEDS_BDR_WRITE, TK_SPEEDS_BDRE_WRITE, TK_SPEEDS_BD_READ, TK_SPEEDS_BDRE_READ},
     {offsetof(R, WriteBDRSpeed), offsetof(R, WriteBDRESpeed), offsetof(R, ReadBDSpeed),
      offsetof(R, ReadBDRESpeed)},
     offsetof(R, MultiSessionBD),
     BdWrite,
     {BdRWrite, BdReWrite, BdRead, BdReRead}},
};

}  // namespace

CRecSetMedia::CRecSetMedia(MediaFamily family, CRecorder* recorder)
    : app::CKelnPropertyPage(kLayouts[static_cast<int>(family)].dialog.id),
      layout_(kLayouts[static_cast<int>(family)]),
      family_(family),
      recorder_(recorder) {
  SetTitle(app::UiText(layout_.tabText));
  for (int i = 0; i < 4; ++i) {
    // Each handler captures its list index; the item data holds the speed, kept as 16 bits, and
    // having no selection leaves the member as it was.
    On(ui::CBN_SELCHANGE, layout_.lists[i], [this, i] {
      ui::ComboBox c = Combo(layout_.lists[i]);
      if (c.GetCurSel() >= 0)
        speeds_[i] = static_cast<uint16_t>(c.GetItemData(c.GetCurSel()));
    });
  }
  // The method handler follows the same rule, and its item data is the method value.
  On(ui::CBN_SELCHANGE, layout_.method, [this] {
    ui::ComboBox c = Combo(layout_.method);
    if (c.GetCurSel() >= 0)
      method_ = static_cast<uint32_t>(c.GetItemData(c.GetCurSel()));
  });
}

void CRecSetMedia::Load(const RecParamsEx_t& params, const RecorderInfoEx_t& info) {
  info_ = info;
  // Every family reads WriteMethodDVD, but only the DVD page writes it back in Store.
  method_ = params.WriteMethodDVD;
  for (int i = 0; i < 4; ++i)
    speeds_[i] = Field<uint16_t>(params, layout_.fields[i]);
  // Only bit 0 of the multisession word is shown.
  multiSession_ = Field<uint32_t>(params, layout_.multiField) & 1;
}

void CRecSetMedia::Store(RecParamsEx_t& params) const {
  if (family_ == MediaFamily::DVD)
    params.WriteMethodDVD = method_;
  for (int i = 0; i < 4; ++i)
    SetField(params, layout_.fields[i], speeds_[i]);
  const uint32_t flags = Field<uint32_t>(params, layout_.multiField);
  // The other bits stay: for example, flags 0x6 with multisession on become 0x7.
  SetField(params, layout_.multiField, (flags & ~1u) | (multiSession_ ? 1u : 0u));
}

bool CRecSetMedia::OnInitDialog() {
  // Having no recorder counts as lacking the capability.
  const bool canMethod = recorder_ && layout_.canMethod(*recorder_);
  if (canMethod) {
    // The HD DVD and Blu-ray pages show the one method without one of
    // their own to store.
    methods_ = family_ == MediaFamily::DVD ? DVDMethodEntries(info_.WriteMethodFlags)
                                           : std::vector<MethodEntry>{{IDS_AT_ONCE, 1}};
    ui::ComboBox list = Combo(layout_.method);
    for (const MethodEntry& m : methods_)
      list.SetItemData(list.AddString(app::UiText(m.textId)), m.method);
    // The DVD page selects the entry matching the loaded method through MethodIndex; the other
    // pages select their single entry.
    list.SetCurSel(family_ == MediaFamily::DVD ? MethodIndex(methods_, method_)
                                               : (methods_.empty() ? -1 : 0));
  } else {
    // Without the method capability, the multisession box is disabled as well, but DoDataExchange
    // still exchanges its value.
    EnableDlgItem(layout_.methodLabel, false);
    EnableDlgItem(layout_.multiSession, false);
  }
  // One entry at most: the list is always fixed.
  EnableDlgItem(layout_.method, false);
  for (int i = 0; i < 4; ++i) {
    if (recorder_ && layout_.canList[i](*recorder_)) {
      // Fills the list from this slot's speed list in the recorder information, with the loaded
      // speed passed so that it can be preselected.
      FillSpeedCombo(qobject_cast<QComboBox*>(GetDlgItem(layout_.lists[i])),
                     info_.SpeedLists[layout_.speedLists[i]], speeds_[i]);
    } else {
      EnableDlgItem(layout_.labels[i], false);
      EnableDlgItem(layout_.lists[i], false);
    }
  }
  return app::CKelnPropertyPage::OnInitDialog();
}

void CRecSetMedia::DoDataExchange(ui::DataExchange& dx) {
  // Only the multisession box goes through data exchange; the speeds and the method reach the
  // members through the selection handlers wired in the constructor.
  ui::DDX_Check(dx, layout_.multiSession, multiSession_);
}

}  // namespace devicesettings
