/*
 * Runs the new-project wizard. OnInitDialog reads generator parameters into genParams_, first from
 * the engine and then from the settings file. It builds the four option pages from those
 * parameters and selects the medium tab. FillMediumLists then fills the type and size lists for
 * mediumClass_ and selects projectType_. Each type selection runs ApplyProjectType, which sets
 * options_ and, through RebuildOptionTabs, decides which option tabs exist; each tab's data names
 * its Page, and ShowOptionPage shows only the selected one. OnOK checks the controls and pages and
 * maps them with MapWizardResult. It then hands the engine its record, saves the rest, and keeps
 * result_.
 */
#include <project/dialogs/newprjdlg.h>

#include <kelnapi/kelnapi.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/imagelist.h>
#include <kelnui/listctrl.h>
#include <kelnui/services.h>

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QStyle>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/folderhelpers.h>
#include <app/common/namerules.h>
#include <app/settings/gensettings.h>
#include <app/settings/guisettings.h>
#include <project/dialogs/newprjprefaudiopage.h>
#include <project/dialogs/newprjprefbootdiscpage.h>
#include <project/dialogs/newprjprefisopage.h>
#include <project/dialogs/newprjprefudfpage.h>
#include <project/dialogs/projectdialogids.h>
#include <project/model/documentmessages.h>
#include <project/ui/windoweddocumentui.h>

namespace project {

const int CNewPrjDlg::IDD = IDD_NEW_PROJECT;

namespace {

using ui::Ctl;

// Each project type's cell in the type list, in pixels: room for its
// picture and for both lines of its name, two cells side by side.
constexpr QSize kTypeIconSpacing(180, 90);

// The page-area static is hidden and serves only as the rectangle CreatePages gives each option
// page; the browse button starts hidden and disabled.
const ui::DialogTemplate kTemplate{
    CNewPrjDlg::IDD,
    "New KELN project",
    482,
    265,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Tab, IDC_NEWPRJ_MEDIUM_TABS, "", 7, 5, 468, 14, ui::WS_TABSTOP},
        {Ctl::ListView, IDC_NEWPRJ_TYPES, "", 7, 21, 250, 118,
         ui::WS_TABSTOP | ui::WS_BORDER | ui::LVS_ICON | ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS},
        {Ctl::Icon, IDC_NEWPRJ_BANNER, "", 265, 21, 210, 20, 0},
        {Ctl::Static, IDC_NEWPRJ_TYPE_NAME, "", 268, 24, 204, 14, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_NEWPRJ_NAME_LABEL, "Project &name:", 265, 49, 62, 10, 0, IDS_NEWPRJ_NAME},
        {Ctl::Edit, IDC_NEWPRJ_NAME, "", 330, 47, 145, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
        {Ctl::Static, IDC_NEWPRJ_SIZE_LABEL, "&Size:", 265, 65, 62, 10, 0, IDS_NEWPRJ_SIZE},
        {Ctl::ComboBox, IDC_NEWPRJ_SIZE, "", 330, 63, 145, 120, ui::WS_TABSTOP},
        {Ctl::Static, IDC_NEWPRJ_FOLDER_LABEL, "Project &dir.:", 265, 81, 62, 10, 0,
         IDS_NEWPRJ_FOLDER},
        {Ctl::Static, IDC_NEWPRJ_FOLDER, "", 330, 81, 128, 10,
         ui::SS_PATHELLIPSIS | ui::SS_NOPREFIX},
        {Ctl::Button, IDC_NEWPRJ_BROWSE, "..", 460, 79, 15, 12, ui::WS_HIDDEN | ui::WS_DISABLED},
        {Ctl::CheckBox, IDC_NEWPRJ_BOOTABLE, "Make &bootable", 265, 96, 210, 10, ui::WS_TABSTOP,
         IDS_NEWPRJ_BOOTABLE},
        {Ctl::CheckBox, IDC_NEWPRJ_CSS, "Flag for CSS &encryption (in DDP image)", 265, 108, 210,
         10, ui::WS_TABSTOP},
        {Ctl::CheckBox, IDC_NEWPRJ_OFFLINE, "Use &offline formatting", 265, 120, 210, 10,
         ui::WS_TABSTOP, IDS_NEWPRJ_OFFLINE},
        {Ctl::CheckBox, IDC_NEWPRJ_PAD, "Pad disc to 1GB requirement", 265, 132, 210, 10,
         ui::WS_TABSTOP},
        {Ctl::GroupBox, IDC_NEWPRJ_OPTION_FRAME, "", 7, 145, 468, 97, 0},
        {Ctl::Tab, IDC_NEWPRJ_OPTION_TABS, "", 7, 145, 468, 97, ui::WS_TABSTOP},
        {Ctl::Static, IDC_NEWPRJ_PAGE_AREA, "", 10, 163, 462, 76, ui::WS_HIDDEN},
        {Ctl::Static, IDC_NEWPRJ_STATUS, "", 7, 249, 300, 10, ui::SS_NOPREFIX},
        {Ctl::Button, ui::IDOK, "Create", 370, 246, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         IDS_NEWPRJ_CREATE},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 425, 246, 50, 14, ui::WS_TABSTOP, app::IDS_CANCEL},
    },
    IDS_NEW_PROJECT};
const ui::TemplateRegistration kRegistration(kTemplate);

// Tab index i is medium class i + 1: OnInitDialog selects mediumClass_ - 1 and OnMediumTabChanged
// adds 1 back.
constexpr const char* kMediumTabs[] = {"CD", "DVD", "HD DVD", "Blu-ray"};
constexpr int kIconSize = 35;
// Must equal the number of colours in typeIcons; picture i of the list is colour i.
constexpr int kIconCount = 7;

// The type icons: a disc in the colour of its kind (ISO, XA, UDF, audio,
// mixed, mixed XA, video).
ui::ImageList typeIcons() {
  static const QColor kColours[kIconCount] = {
      QColor(40, 110, 200), QColor(120, 60, 180), QColor(30, 150, 110), QColor(210, 120, 30),
      QColor(190, 60, 60),  QColor(150, 80, 120), QColor(60, 60, 60)};
  ui::ImageList list;
  (void)list.Create(kIconSize, kIconSize, kIconCount, 1);  // refused only for no size
  for (const QColor& colour : kColours) {
    QPixmap picture(kIconSize, kIconSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker());
    // The disc is inset 2 pixels on each side, e.g. 35 gives a 31-pixel disc; the hole is 8 pixels
    // wide, starting at 35 / 2 - 4 = 13.
    p.drawEllipse(2, 2, kIconSize - 4, kIconSize - 4);
    p.setBrush(Qt::white);
    p.drawEllipse(kIconSize / 2 - 4, kIconSize / 2 - 4, 8, 8);
    // Painting is finished before the picture is added to the list.
    p.end();
    list.Add(picture);
  }
  return list;
}

}  // namespace

// A projectType of 0 starts the wizard at type 20; every handler is wired here, before the window
// exists.
CNewPrjDlg::CNewPrjDlg(int32_t projectType, NewProjectContext context, ui::Wnd* parent)
    : CKelnDialog(IDD, parent),
      context_(std::move(context)),
      projectType_(projectType == 0 ? 20 : projectType) {
  On(ui::EN_CHANGE, IDC_NEWPRJ_NAME, [this] { OnNameChanged(); });
  On(ui::TCN_SELCHANGE, IDC_NEWPRJ_OPTION_TABS, [this](ui::NotifyInfo&) { ShowOptionPage(); });
  On(ui::TCN_SELCHANGE, IDC_NEWPRJ_MEDIUM_TABS, [this](ui::NotifyInfo&) { OnMediumTabChanged(); });
  On(ui::LVN_ITEMCHANGED, IDC_NEWPRJ_TYPES, &CNewPrjDlg::OnTypeItemChanged);
  // An activated type item is answered with result 0 and nothing else happens.
  On(ui::LVN_ITEMACTIVATE, IDC_NEWPRJ_TYPES, [](ui::NotifyInfo& n) { n.result = 0; });
  On(ui::LVN_GETINFOTIP, IDC_NEWPRJ_TYPES, &CNewPrjDlg::OnTypeInfoTip);
  On(ui::BN_CLICKED, IDC_NEWPRJ_BOOTABLE, [this] { OnMakeBootable(); });
  On(ui::BN_CLICKED, IDC_NEWPRJ_OFFLINE, [this] { OnOfflineFormatting(); });
}

CNewPrjDlg::~CNewPrjDlg() = default;

void CNewPrjDlg::DoDataExchange(ui::DataExchange& dx) {
  CKelnDialog::DoDataExchange(dx);
  // Binds both labels so that their colours and fonts can be set in OnInitDialog.
  ui::DDX_Control(dx, IDC_NEWPRJ_TYPE_NAME, typeLabel_);
  ui::DDX_Control(dx, IDC_NEWPRJ_STATUS, statusLabel_);
}

bool CNewPrjDlg::OnInitDialog() {
  CKelnDialog::OnInitDialog();
  // The engine's parameters under the settings file's: what the settings
  // file does not hold keeps the engine's value.
  genParams_ = GenParams_t{};
  // Without an engine, genParams_ keeps its default values under whatever the settings file holds.
  if (context_.api) {
    TKError_t err{};
    EngineFailureReport report(ProgramDocumentUI());
    // Unread, the wizard starts from the settings file alone; the user is
    // told, and OK hands the record to the same engine, which says again.
    if (!context_.api->mf_GetGenParams(&genParams_, &err)) {
      // A failed read may leave part of a record behind, so the defaults are put back.
      genParams_ = GenParams_t{};
      report.Show(err, app::UiText(IDS_NEW_PROJECT));
    }
  }
  // Read after the engine's values so that whatever the settings file holds wins.
  if (context_.profile)
    (void)app::LoadGenParams(*context_.profile, &genParams_);  // a whole record: all is read

  ui::ListCtrl types = ListView(IDC_NEWPRJ_TYPES);
  types.SetExtendedStyle(ui::LVS_EX_INFOTIP);
  types.SetImageList(typeIcons(), ui::LVSIL_NORMAL);
  // The name field takes at most kNameLimit (32) characters.
  LimitText(IDC_NEWPRJ_NAME, kNameLimit);

  app::SGuiSettings* s = context_.settings;
  // Without a settings record the folder is empty.
  folder_ = s ? s->WorkingDirectory : "";
  statusLabel_.SetTextColor(ui::RGB(255, 0, 0));
  // The folder first: the name's check looks for the volume file there.
  SetDlgItemText(IDC_NEWPRJ_FOLDER, folder_);
  MakeDefaultName();
  GotoDlgCtrl(IDC_NEWPRJ_NAME);

  CheckDlgButton(IDC_NEWPRJ_BOOTABLE, 0);
  CheckDlgButton(IDC_NEWPRJ_OFFLINE, 0);

  ui::TabCtrl medium = Tab(IDC_NEWPRJ_MEDIUM_TABS);
  medium.SetMinTabWidth(48);
  for (int i = 0; i < 4; ++i)
    medium.InsertItem(i, kMediumTabs[i]);
  mediumClass_ = MediumClassOfType(projectType_);
  // A class from MediumClassOfType, e.g. class 2, selects tab 1, "DVD".
  medium.SetCurSel(mediumClass_ - 1);

  // defaultSizes_ is indexed by class - 1; without settings it stays all zeros and FillSizeList
  // picks rows for a size of 0.
  if (s)
    defaultSizes_ = {s->DefVolSizeCD, s->DefVolSizeDVD, s->DefVolSizeHDDVD, s->DefVolSizeBD};
  // The pages must exist before FillMediumLists: ApplyProjectType calls into iso_, udf_ and audio_
  // without checking them.
  CreatePages();

  typeLabel_.SetTextColor(ui::RGB(0, 0, 0)).SetBkColor(ui::RGB(255, 255, 255));
  typeLabel_.SetFontSize(11).SetFontBold(true);
  FillMediumLists();
  return false;  // the focus is in the name
}

void CNewPrjDlg::CreatePages() {
  // Each page starts from genParams_, and the settings record adds the boot and audio values when
  // there is one.
  NewPrjISOSettings_t iso;
  iso.nameHandling = static_cast<int32_t>(genParams_.IsoJolietHandling);
  iso.rockRidge = genParams_.AddRockRidgeInfo ? 1 : 0;
  iso.optimizeForAdding = 0;
  iso.ownerId = static_cast<int32_t>(genParams_.DefaultUID);
  iso.groupId = static_cast<int32_t>(genParams_.DefaultGID);
  // Only the nine permission bits are kept, e.g. 0x41ED gives 0x1ED.
  iso.fileMode = static_cast<int32_t>(genParams_.DefaultFileMode & 0x1FF);
  iso.dirMode = static_cast<int32_t>(genParams_.DefaultDirMode & 0x1FF);
  NewPrjUDFSettings_t udf{0, genParams_.UDFVersion, 0x102};
  NewPrjBootSettings_t boot;
  NewPrjAudioSettings_t audio;
  if (const app::SGuiSettings* s = context_.settings) {
    boot.path = s->BootImagePath;
    boot.mediaType = s->BootMediaType;
    audio.discAtOnce = s->AudioWriteDAO ? 1 : 0;
    audio.pregap = s->AudioPregap;
  }
  // CD-Text starts on; ApplyProjectType may set it again for a type with audio options.
  audio.cdText = 1;
  iso_ = std::make_unique<CNewPrjPrefISOPage>(iso, this);
  udf_ = std::make_unique<CNewPrjPrefUDFPage>(udf, this);
  audio_ = std::make_unique<CNewPrjPrefAudioPage>(audio, this);
  boot_ = std::make_unique<CNewPrjPrefBootDiscPage>(boot, context_.createBootImage, this);

  // The pages sit over the placeholder inside the option tabs' panel, above
  // it so that they take the mouse, and follow the tabs in the Tab order.
  const QRect area = GetDlgItemRect(IDC_NEWPRJ_PAGE_AREA);
  QWidget* tabs = GetDlgItem(IDC_NEWPRJ_OPTION_TABS);
  // The tab bar inside the tab control is what holds the focus.
  QWidget* before = tabs->findChild<QTabBar*>();
  if (!before)
    before = tabs;
  for (int i = kIsoPage; i <= kBootPage; ++i) {
    app::CKelnDialog* page = PageOf(i);
    (void)page->Create(window());  // a page just made, of a registered template
    // All four pages share the placeholder's rectangle, so only the one shown is visible.
    page->window()->setGeometry(area);
    page->window()->raise();
    for (QWidget* w : page->window()->findChildren<QWidget*>()) {
      // A drop-down list's popup is a window of its own.
      if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != window())
        continue;
      // Each page's focusable controls are chained after the previous one, starting from the
      // option tabs' bar.
      QWidget::setTabOrder(before, w);
      before = w;
    }
    // Only the boot page is left shown; RebuildOptionTabs hides all four and shows the selected
    // one once a type is applied.
    page->ShowWindow(i == kBootPage);
  }
}

// Any value outside the four pages answers null; the loops over kIsoPage..kBootPage always get a
// page once CreatePages has run.
app::CKelnDialog* CNewPrjDlg::PageOf(int page) const {
  switch (page) {
    case kIsoPage:
      return iso_.get();
    case kUdfPage:
      return udf_.get();
    case kAudioPage:
      return audio_.get();
    case kBootPage:
      return boot_.get();
    default:
      return nullptr;
  }
}

// A tab carries its page: which tabs there are depends on the type and on
// Make bootable, so a tab's position says nothing about its page. Only the
// selected tab's page shows, however the selection moved.
void CNewPrjDlg::ShowOptionPage() {
  // A tab's item data is its Page, so the lookup goes through the data and not through the index.
  ui::TabCtrl tabs = Tab(IDC_NEWPRJ_OPTION_TABS);
  const int index = tabs.GetCurSel();
  app::CKelnDialog* selected =
      index < 0 ? nullptr : PageOf(static_cast<int>(tabs.GetItemData(index)));
  for (int i = kIsoPage; i <= kBootPage; ++i)
    if (app::CKelnDialog* page = PageOf(i); page != selected)
      page->ShowWindow(false);
  if (selected)
    selected->ShowWindow(true);
}

// Only the pages' windows are destroyed here; the unique_ptr members still own the page objects
// until the destructor.
void CNewPrjDlg::OnDestroy() {
  for (int i = kIsoPage; i <= kBootPage; ++i)
    if (app::CKelnDialog* page = PageOf(i))
      page->DestroyWindow();
}

// A reference, so FillSizeList writes the chosen size back; class c in MEDIUM_CD..MEDIUM_BD uses
// index c - 1, and any other class uses index 0.
int32_t& CNewPrjDlg::DefaultSizeOf(int mediumClass) {
  const int index = (mediumClass >= MEDIUM_CD && mediumClass <= MEDIUM_BD) ? mediumClass - 1 : 0;
  return defaultSizes_[static_cast<size_t>(index)];
}

void CNewPrjDlg::FillMediumLists() {
  // The type list must be filled before SelectProjectType selects a row in it.
  FillTypeList();
  FillSizeList();
  SelectProjectType();
}

void CNewPrjDlg::FillTypeList() {
  ui::ListCtrl types = ListView(IDC_NEWPRJ_TYPES);
  (void)types.DeleteAllItems();  // the template's list
  // The list at this font may be narrower than two whole cells: they share
  // what it has beside its scroll bar.
  const QWidget* list = types.widget();
  const QStyle* style = list->style();
  // Half of the usable width caps the cell width: for a width of 370 with frame 2 and scroll bar
  // 17, room is 349 and a cell is 174 wide, not 180.
  const int room = list->contentsRect().width() -
                   2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, list) -
                   style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  types.SetIconSpacing(std::min(kTypeIconSpacing.width(), room / 2), kTypeIconSpacing.height());
  int row = 0;
  for (const ProjectTypeEntry& t : ProjectTypes(mediumClass_)) {
    // Each row's data holds its project type; the data and not the row position is read back in
    // every handler.
    const int at = types.InsertItem(row++, t.text, t.image);
    (void)types.SetItemData(at, t.type);  // the row was just inserted
  }
}

void CNewPrjDlg::FillSizeList() {
  ui::ComboBox sizes = Combo(IDC_NEWPRJ_SIZE);
  sizes.ResetContent();
  const std::string cdFormat = app::UiText(IDS_CD_SIZE_FORMAT);
  const std::string mb = app::UiText(IDS_MB);
  const std::string gb = app::UiText(IDS_GB);
  for (const MediumSizeRow& r : MediumSizes(mediumClass_)) {
    const int at = sizes.AddString(MediumSizeText(mediumClass_, r, cdFormat, mb, gb));
    // Each row's data is its sector count, which OnOK reads as the capacity.
    sizes.SetItemData(at, r.sectors);
  }
  int32_t& saved = DefaultSizeOf(mediumClass_);
  const int row = SizeRowFor(mediumClass_, saved);
  sizes.SetCurSel(row);
  // The saved size is replaced by the chosen row's sectors, so the next visit to this medium
  // starts from a size that exists in the list.
  saved = static_cast<int32_t>(sizes.GetItemData(row));
}

void CNewPrjDlg::SelectProjectType() {
  const int row = TypeRowFor(mediumClass_, projectType_);
  // Applied before the row is selected, using the type that was asked for.
  ApplyProjectType(projectType_);
  ui::ListCtrl types = ListView(IDC_NEWPRJ_TYPES);
  // FillTypeList made a row of every type TypeRowFor answers.
  (void)types.SetItemState(row, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                           ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  // projectType_ then follows the selected row's data.
  projectType_ = static_cast<int32_t>(types.GetItemData(row));
  (void)types.EnsureVisible(row);
}

void CNewPrjDlg::OnTypeItemChanged(const ui::NotifyInfo& n) {
  // Only a change into the selected state passes; deselections and repeated notices for a row that
  // was already selected return.
  if (!(n.newState & ui::LVIS_SELECTED) || (n.oldState & ui::LVIS_SELECTED))
    return;
  ui::ListCtrl types = ListView(IDC_NEWPRJ_TYPES);
  projectType_ = static_cast<int32_t>(types.GetItemData(n.item));
  ApplyProjectType(projectType_);
  typeLabel_.SetText(types.GetItemText(n.item, 0));
}

void CNewPrjDlg::OnTypeInfoTip(ui::NotifyInfo& n) {
  const int32_t type = static_cast<int32_t>(ListView(IDC_NEWPRJ_TYPES).GetItemData(n.item));
  const int id = TypeDescriptionTextId(type);
  // An id of 0 means there is no text resource, and the type's literal description is used
  // instead.
  n.text = id ? app::UiText(id) : std::string(TypeDescriptionLiteral(type));
}

bool CNewPrjDlg::TrackMethodSelectable() const {
  // The track method can be chosen only when the type offers a choice and offline formatting is
  // not both offered and checked.
  return options_.trackMethodChoice &&
         !(options_.offlineOffered && IsDlgButtonChecked(IDC_NEWPRJ_OFFLINE));
}

void CNewPrjDlg::ApplyProjectType(int32_t type) {
  // Set first: TrackMethodSelectable and RebuildOptionTabs read options_.
  options_ = OptionsOfType(type);
  ShowDlgItem(IDC_NEWPRJ_CSS, options_.cssOffered);
  // The CSS box is always enabled; only whether it shows depends on the type.
  EnableDlgItem(IDC_NEWPRJ_CSS, true);
  ShowDlgItem(IDC_NEWPRJ_BOOTABLE, options_.bootAllowed);
  EnableDlgItem(IDC_NEWPRJ_BOOTABLE, options_.bootAllowed);

  iso_->SetNameHandlingChoices(type == 52);
  iso_->ShowRockRidgeOption(options_.rockRidgeAllowed);
  iso_->ShowOptimizeOption(options_.optimizeOffered);

  ShowDlgItem(IDC_NEWPRJ_OFFLINE, options_.offlineOffered);
  EnableDlgItem(IDC_NEWPRJ_OFFLINE, options_.offlineOffered);
  ShowDlgItem(IDC_NEWPRJ_PAD, options_.padOffered);
  EnableDlgItem(IDC_NEWPRJ_PAD, options_.padOffered);
  // Checked whenever it is offered; otherwise it is left as it was, hidden and disabled.
  if (options_.padOffered)
    CheckDlgButton(IDC_NEWPRJ_PAD, 1);

  udf_->SetVideoMode(options_.udfVideoMode);
  udf_->FillTrackMethods(options_.udfVideoMode, options_.fixedPacketsOffered);
  if (options_.audioOptions)
    audio_->SetCDText(options_.cdTextDefault);
  if (options_.udfOptions) {
    const bool offline = IsDlgButtonChecked(IDC_NEWPRJ_OFFLINE) != 0;
    // Each type change resets the track method to the first one for the current offline state.
    udf_->SelectTrackMethod(0, offline);
    udf_->EnableDlgItem(IDC_PRJUDF_METHOD, TrackMethodSelectable());
  }
  // The tabs are rebuilt last, once every page has its options for this type.
  RebuildOptionTabs();
}

void CNewPrjDlg::RebuildOptionTabs() {
  ui::TabCtrl tabs = Tab(IDC_NEWPRJ_OPTION_TABS);
  ShowDlgItem(IDC_NEWPRJ_OPTION_TABS, true);
  ShowDlgItem(IDC_NEWPRJ_OPTION_FRAME, true);
  for (int i = kIsoPage; i <= kBootPage; ++i)
    PageOf(i)->ShowWindow(false);
  tabs.DeleteAllItems();
  const bool bootChecked = IsDlgButtonChecked(IDC_NEWPRJ_BOOTABLE) != 0;
  // The tab names come from OptionTabs; any name other than ISO, UDF or Audio is given the boot
  // page.
  for (const std::string& name : OptionTabs(options_, bootChecked)) {
    const Page page = name == "ISO"     ? kIsoPage
                      : name == "UDF"   ? kUdfPage
                      : name == "Audio" ? kAudioPage
                                        : kBootPage;
    tabs.InsertItem(tabs.GetItemCount(), name, page);
  }
  if (tabs.GetItemCount() > 0) {
    SelectOptionTab(0);
  } else {
    ShowDlgItem(IDC_NEWPRJ_OPTION_TABS, false);
    ShowDlgItem(IDC_NEWPRJ_OPTION_FRAME, false);
  }
}

void CNewPrjDlg::AddOptionTab(Page page) {
  ui::TabCtrl tabs = Tab(IDC_NEWPRJ_OPTION_TABS);
  // No current selection (-1) counts as tab 0; the new tab is appended, so the selected index
  // stays the same.
  const int current = std::max(tabs.GetCurSel(), 0);
  tabs.InsertItem(tabs.GetItemCount(), page == kBootPage ? "Boot Image" : "", page);
  ShowDlgItem(IDC_NEWPRJ_OPTION_TABS, true);
  ShowDlgItem(IDC_NEWPRJ_OPTION_FRAME, true);
  SelectOptionTab(current);
}

void CNewPrjDlg::RemoveOptionTab(Page page) {
  ui::TabCtrl tabs = Tab(IDC_NEWPRJ_OPTION_TABS);
  // Only the first tab carrying that page is removed; a page with no tab changes nothing.
  for (int i = 0; i < tabs.GetItemCount(); ++i) {
    if (tabs.GetItemData(i) != page)
      continue;
    PageOf(page)->ShowWindow(false);
    (void)tabs.DeleteItem(i);  // a tab just found
    if (tabs.GetItemCount() > 0) {
      SelectOptionTab(0);
    } else {
      ShowDlgItem(IDC_NEWPRJ_OPTION_TABS, false);
      ShowDlgItem(IDC_NEWPRJ_OPTION_FRAME, false);
    }
    return;
  }
}

void CNewPrjDlg::SelectOptionTab(int index) {
  ui::TabCtrl tabs = Tab(IDC_NEWPRJ_OPTION_TABS);
  // An index at or past the tab count is ignored.
  if (index >= tabs.GetItemCount())
    return;
  tabs.SetCurSel(index);
  ShowOptionPage();
}

void CNewPrjDlg::OnMakeBootable() {
  if (IsDlgButtonChecked(IDC_NEWPRJ_BOOTABLE))
    AddOptionTab(kBootPage);
  else
    RemoveOptionTab(kBootPage);
}

void CNewPrjDlg::OnOfflineFormatting() {
  // The offline box affects only the UDF page's track method.
  if (!options_.udfOptions)
    return;
  // Toggling offline formatting resets the track method in the same way ApplyProjectType does.
  udf_->SelectTrackMethod(0, IsDlgButtonChecked(IDC_NEWPRJ_OFFLINE) != 0);
  udf_->EnableDlgItem(IDC_PRJUDF_METHOD, TrackMethodSelectable());
}

void CNewPrjDlg::OnMediumTabChanged() {
  // The tab index plus 1 is the medium class; both lists are refilled for it.
  mediumClass_ = Tab(IDC_NEWPRJ_MEDIUM_TABS).GetCurSel() + 1;
  FillMediumLists();
}

void CNewPrjDlg::MakeDefaultName() {
  // The field is left empty when DefaultProjectName answers no name.
  SetDlgItemText(IDC_NEWPRJ_NAME, DefaultProjectName(folder_).value_or(""));
}

void CNewPrjDlg::OnNameChanged() {
  // The checks run in order: empty, a refused character, then an existing volume; each one
  // disables OK.
  name_ = GetDlgItemText(IDC_NEWPRJ_NAME);
  if (name_.empty()) {
    EnableDlgItem(ui::IDOK, false);
    return;
  }
  // Checked on every keystroke: a note beside the field, never a box that
  // would take the keys the user goes on typing.
  if (const char refused = app::RefusedProjectNameChar(name_)) {
    EnableDlgItem(ui::IDOK, false);
    statusLabel_.SetText(app::ProjectNameMessage(refused));
    return;
  }
  // Reads the folder from its label, which OnInitDialog fills before the first name is set.
  if (VolumeFileExists(GetDlgItemText(IDC_NEWPRJ_FOLDER), name_)) {
    EnableDlgItem(ui::IDOK, false);
    statusLabel_.SetText("Volume name already exits");
    return;
  }
  // Only a name that passed every check enables OK and clears the note.
  EnableDlgItem(ui::IDOK, true);
  statusLabel_.SetTextColor(ui::RGB(255, 0, 0));
  statusLabel_.SetText("");
}

void CNewPrjDlg::OnOK() {
  // The OK button stays disabled for a name that cannot be used; Enter
  // reaches here all the same.
  if (!IsDlgItemEnabled(ui::IDOK))
    return;
  WizardControls c;
  c.projectType = projectType_;
  c.mediumClass = mediumClass_;
  c.bootChecked = IsDlgButtonChecked(IDC_NEWPRJ_BOOTABLE) != 0;
  c.offlineChecked = IsDlgButtonChecked(IDC_NEWPRJ_OFFLINE) != 0;
  c.cssChecked = IsDlgButtonChecked(IDC_NEWPRJ_CSS) != 0;
  c.padChecked = IsDlgButtonChecked(IDC_NEWPRJ_PAD) != 0;
  c.name = GetDlgItemText(IDC_NEWPRJ_NAME);
  c.folder = GetDlgItemText(IDC_NEWPRJ_FOLDER);
  ui::ComboBox sizes = Combo(IDC_NEWPRJ_SIZE);
  const int sizeRow = sizes.GetCurSel();
  // With no size selected the capacity is 0.
  c.capacity = sizeRow >= 0 ? static_cast<uint32_t>(sizes.GetItemData(sizeRow)) : 0;

  WizardPages pages;
  // When the ISO page refuses its values, the ISO tab is selected if there is one, and the dialog
  // stays open.
  if (options_.isoOptions && !iso_->GetSettings(pages.iso)) {
    ui::TabCtrl tabs = Tab(IDC_NEWPRJ_OPTION_TABS);
    for (int i = 0; i < tabs.GetItemCount(); ++i)
      if (tabs.GetItemData(i) == kIsoPage)
        SelectOptionTab(i);
    return;
  }
  // The other pages are read whatever the type is; MapWizardResult receives them all.
  udf_->GetSettings(pages.udf);
  audio_->GetSettings(pages.audio);
  boot_->GetSettings(pages.boot);
  // A checked boot box with a path that does not exist keeps the dialog open.
  if (options_.bootAllowed && c.bootChecked && !app::PathExists(pages.boot.path)) {
    ui::AfxMessageBox("The boot image file cannot be opened, please check your boot image.",
                      ui::MB_OK | ui::MB_ICONEXCLAMATION, "Boot Image Check");
    return;
  }

  // r.engine goes to the engine and r.saved to the settings file; both come from the same mapping.
  WizardResult r = MapWizardResult(c, pages, genParams_);
  if (context_.api) {
    TKError_t err{};
    EngineFailureReport report(ProgramDocumentUI());
    if (!context_.api->mf_SetGenParams(&r.engine, &err)) {
      // The project would be made with other parameters than the ones chosen.
      report.Show(err, app::UiText(IDS_NEW_PROJECT));
      return;
    }
  }
  // Only parameters the engine took are remembered for the next project. A
  // settings file that cannot be written does not stop this one, which the
  // engine will make with them; the user learns that they are not kept.
  if (context_.profile && !app::SaveGenParams(*context_.profile, &r.saved)) {
    ui::AfxMessageBox(
        app::FillText(app::UiText(IDS_NEW_PROJECT_PARAMS_NOT_SAVED), context_.profile->errorText()),
        ui::MB_OK | ui::MB_ICONEXCLAMATION, app::UiText(IDS_NEW_PROJECT));
  }
  // The settings record changes only after the engine accepted the parameters.
  if (context_.settings)
    ApplyWizardSettings(r, mediumClass_, *context_.settings);
  // result_ is set only here, so after Cancel or any refusal it stays empty.
  result_ = std::move(r);
  EndDialog(ui::IDOK);
}

}  // namespace project
