/*
 * Builds the read-only Capabilities page: a one-column list view whose rows come from
 * CapabilityRows, each with a small drawn icon. CapabilityRows lists the identity text from the
 * recorder information, then a separator, then the read and write media capabilities asked of the
 * CRecorder. After another separator come the CD-TEXT and SUBC96 rows. OnInitDialog draws the
 * image list and fills the list from the pointers given to Load, and the list stays empty unless
 * both were given.
 */
#include <devicesettings/recsetdeviceinfo.h>

#include <kelnapi/recorder.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/imagelist.h>
#include <kelnui/listctrl.h>

#include <QPainter>
#include <QPixmap>

#include <cstring>

#include <devicesettings/devicesettingsids.h>

namespace devicesettings {

const int CRecSetDeviceInfo::IDD = IDD_RECSET_DEVICEINFO;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CRecSetDeviceInfo::IDD,
    "Capabilities",
    250,
    150,
    ui::DS_CHILD,
    8,
    {
        {Ctl::ListView, IDC_RECINFO_LIST, "", 6, 6, 238, 138,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::LVS_NOCOLUMNHEADER | ui::LVS_SINGLESEL},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// Paints a 16x16 transparent icon for one image-list position: a red cross for absent, a green
// tick for present, a blue disc with a white mark for identity.
QPixmap DrawImage(int index) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case IMG_ABSENT:
      g.setPen(QPen(QColor(192, 32, 32), 2));
      g.drawLine(4, 4, 12, 12);
      g.drawLine(12, 4, 4, 12);
      break;
    case IMG_PRESENT:
      g.setPen(QPen(QColor(32, 144, 32), 2));
      g.drawLine(3, 8, 7, 12);
      g.drawLine(7, 12, 13, 4);
      break;
    case IMG_IDENTITY:
      g.setBrush(QColor(48, 96, 192));
      g.setPen(Qt::NoPen);
      g.drawEllipse(2, 2, 12, 12);
      g.setPen(QPen(Qt::white, 2));
      g.drawLine(8, 7, 8, 12);
      g.drawPoint(8, 4);
      break;
    default:  // the separator and the unused places stay empty
      break;
  }
  return p;
}

// Takes the characters up to the first NUL, or all size bytes if there is none, so a field that
// fills its whole array with no terminator is read only within that array.
std::string Field(const char* text, std::size_t size) {
  return std::string(text, strnlen(text, size));
}

}  // namespace

std::vector<CapabilityRow> CapabilityRows(const CRecorder& r, const RecorderInfoEx_t& info) {
  // The identity rows come first, each built from a fixed-size text field of the recorder
  // information.
  std::vector<CapabilityRow> rows = {
      {"Product ID: " + Field(info.Product, sizeof info.Product), IMG_IDENTITY},
      {"Vendor ID: " + Field(info.Vendor, sizeof info.Vendor), IMG_IDENTITY},
      {"Firmware Rev.: " + Field(info.Revision, sizeof info.Revision), IMG_IDENTITY},
      {"Drive letter: " + Field(info.DriveLetter, sizeof info.DriveLetter), IMG_IDENTITY},
      {"", IMG_SEPARATOR},
  };
  auto add = [&rows](const char* text, bool present) {
    rows.push_back({text, present ? IMG_PRESENT : IMG_ABSENT});
  };
  // Bit 31 of the read-track and write-method flag words marks removable HDD media; those two rows
  // test the information's flag words directly instead of asking the recorder.
  const uint64_t revBit = 1ull << 31;
  add("Read CD", r.mf_CanReadCD());
  add("Read DVD+R", r.mf_CanReadDVDPR());
  add("Read DVD+R Dual Layer", r.mf_CanReadDVDPR_DL());
  add("Read DVD+RW", r.mf_CanReadDVDPRW());
  add("Read DVD+RW Dual Layer", r.mf_CanReadDVDPRW_DL());
  add("Read DVD-R", r.mf_CanReadDVD());
  add("Read DVD-R Dual Layer", r.mf_CanReadDVDR_DL());
  add("Read DVD-RW", r.mf_CanReadDVDRW());
  add("Read DVD RAM", r.mf_CanReadDVDRAM());
  add("Read HD DVD-R", r.mf_CanReadHDDVDR());
  add("Read HD DVD-RW", r.mf_CanReadHDDVDRW());
  add("Read HD DVD-RAM", r.mf_CanReadHDDVDRAM());
  add("Read HD DVD-R Dual Layer", r.mf_CanReadHDDVDR_DL());
  add("Read HD DVD-RW Dual Layer", r.mf_CanReadHDDVDRW_DL());
  add("Read Blu-ray ROM", r.mf_CanReadBDROM());
  add("Read Blu-ray Recordable", r.mf_CanReadBDR());
  add("Read Blu-ray Rewritable", r.mf_CanReadBDRE());
  add("Read removable HDD media (Iomega REV)", (info.ReadTrackFlags & revBit) != 0);
  add("Write CDR", r.mf_CanWriteCD());
  add("Write CDRW", r.mf_CanWriteCDRW());
  add("Write DVD+R", r.mf_CanWriteDVDPR());
  add("Write DVD+R Dual Layer", r.mf_CanWriteDVDPR_DL());
  add("Write DVD+RW", r.mf_CanWriteDVDPRW());
  add("Write DVD+RW Dual Layer", r.mf_CanWriteDVDPRW_DL());
  add("Write DVD-R", r.mf_CanWriteDVDR());
  add("Write DVD-R Dual Layer", r.mf_CanWriteDVDR_DL());
  add("Write DVD-RW", r.mf_CanWriteDVDRW());
  add("Write DVD RAM", r.mf_CanWriteDVDRAM());
  add("Write HD DVD-R", r.mf_CanWriteHDDVDR());
  add("Write HD DVD-RW", r.mf_CanWriteHDDVDRW());
  add("Write HD DVD-RAM", r.mf_CanWriteHDDVDRAM());
  add("Write HD DVD-R Dual Layer", r.mf_CanWriteHDDVDR_DL());
  add("Write HD DVD-RW Dual Layer", r.mf_CanWriteHDDVDRW_DL());
  add("Write Blu-ray recordable", r.mf_CanWriteBDR());
  add("Write Blu-ray rewritable", r.mf_CanWriteBDRE());
  add("Write removable HDD media (Iomega REV)", (info.WriteMethodFlags & revBit) != 0);
  // A second separator splits the media rows from the CD-TEXT and SUBC96 rows.
  rows.push_back({"", IMG_SEPARATOR});
  add("Read CD TEXT", r.mf_CanReadCDText());
  add("Write CD TEXT", r.mf_CanWriteCDText());
  add("Read SUBC96 Audio", r.mf_CanReadSubc96Audio());
  add("Write SUBC96 Audio", r.mf_CanWriteSubc96Audio());
  return rows;
}

CRecSetDeviceInfo::CRecSetDeviceInfo(const std::string& caption) : app::CKelnPropertyPage(IDD) {
  SetTitle(caption);
}

bool CRecSetDeviceInfo::OnInitDialog() {
  ui::ListCtrl list = ListView(IDC_RECINFO_LIST);
  ui::ImageList images;
  (void)images.Create(16, 16, IMG_IDENTITY + 1);  // refused only for no size
  // Images are added in order so that image i sits at position i; the positions with no named
  // image get a blank icon.
  for (int i = 0; i <= IMG_IDENTITY; ++i)
    images.Add(DrawImage(i));
  list.SetImageList(images, ui::LVSIL_SMALL);
  list.SetExtendedStyle(ui::LVS_EX_GRIDLINES | ui::LVS_EX_FULLROWSELECT);
  // A single headerless column as wide as the whole control.
  list.InsertColumn(0, "", ui::LVCFMT_LEFT, GetDlgItemRect(IDC_RECINFO_LIST).width());
  // Before Load, or with a null argument, the pointers are null and no rows are inserted.
  if (recorder_ && info_) {
    int row = 0;
    // Each row goes in at the next position, so the list keeps the order that CapabilityRows
    // returns.
    for (const CapabilityRow& r : CapabilityRows(*recorder_, *info_))
      list.InsertItem(row++, r.text, r.image);
  }
  return app::CKelnPropertyPage::OnInitDialog();
}

}  // namespace devicesettings
