/*
 * Implements the mastering Customer page over six 100-byte text fields of the tape parameters,
 * reached through the parallel tables kEdits and kFields. Load copies each field into texts_ and
 * keeps a snapshot in loaded_. DoDataExchange cleans only what the user typed, using CustomerText.
 * Store writes back only the texts that differ from the snapshot, and OnInitDialog limits each
 * edit to kCustomerTextBytes.
 */
#include <devicesettings/tapecustomerset.h>

#include <kelnui/dlgtemplate.h>

#include <cstring>

#include <app/common/apptexts.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/tapesetrules.h>

namespace devicesettings {

const int CTapeCustomerSet::IDD = IDD_TAPE_CUSTOMER;

namespace {

using ui::Ctl;
constexpr ui::Style kEdit = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL;

const ui::DialogTemplate kTemplate{
    CTapeCustomerSet::IDD,
    "Customer",
    260,
    190,
    ui::DS_CHILD,
    8,
    {
        {Ctl::GroupBox, -1, "", 6, 4, 248, 130, 0, IDS_TAPECUST_GROUP},
        {Ctl::Static, IDC_TAPECUST_NAME_LABEL, "Customer &Name", 14, 18, 80, 10, 0,
         IDS_TAPECUST_NAME},
        {Ctl::Edit, IDC_TAPECUST_NAME, "", 100, 16, 146, 12, kEdit},
        {Ctl::Static, IDC_TAPECUST_CONTACT_LABEL, "Customer &Contact", 14, 36, 80, 10, 0,
         IDS_TAPECUST_CONTACT},
        {Ctl::Edit, IDC_TAPECUST_CONTACT, "", 100, 34, 146, 12, kEdit},
        {Ctl::Static, IDC_TAPECUST_PHONE_LABEL, "Customer &Phone", 14, 54, 80, 10, 0,
         IDS_TAPECUST_PHONE},
        {Ctl::Edit, IDC_TAPECUST_PHONE, "", 100, 52, 146, 12, kEdit},
        {Ctl::Static, IDC_TAPECUST_MASTER_LABEL, "Master &ID Code", 14, 72, 80, 10, 0,
         IDS_TAPECUST_MASTER},
        {Ctl::Edit, IDC_TAPECUST_MASTER, "", 100, 70, 146, 12, kEdit},
        {Ctl::Static, IDC_TAPECUST_REFERENCE_LABEL, "&Reference Code", 14, 90, 80, 10, 0,
         IDS_TAPECUST_REFERENCE},
        {Ctl::Edit, IDC_TAPECUST_REFERENCE, "", 100, 88, 146, 12, kEdit},
        {Ctl::Static, IDC_TAPECUST_TITLE_LABEL, "Disc &Title", 14, 108, 80, 10, 0,
         IDS_TAPECUST_TITLE},
        {Ctl::Edit, IDC_TAPECUST_TITLE, "", 100, 106, 146, 12, kEdit},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// Index i of kEdits and index i of kFields name the same text, so both tables must keep the same
// order.
constexpr int kEdits[6] = {IDC_TAPECUST_NAME,   IDC_TAPECUST_CONTACT,   IDC_TAPECUST_PHONE,
                           IDC_TAPECUST_MASTER, IDC_TAPECUST_REFERENCE, IDC_TAPECUST_TITLE};
// These are pointers to the char[100] members, so one loop can read or write all six fields.
constexpr char (TKTapeParams_t::*kFields[6])[100] = {
    &TKTapeParams_t::CustomerName, &TKTapeParams_t::CustomerContact, &TKTapeParams_t::CustomerPhone,
    &TKTapeParams_t::MasterIDCode, &TKTapeParams_t::ReferenceCode,   &TKTapeParams_t::DiscTitle};

}  // namespace

CTapeCustomerSet::CTapeCustomerSet() : app::CKelnPropertyPage(IDD) {
  SetTitle(app::UiText(IDS_TAPECUST_TAB));
}

void CTapeCustomerSet::Load(const TKTapeParams_t& p) {
  for (int i = 0; i < 6; ++i) {
    const char* field = p.*kFields[i];
    // strnlen caps the read at 100 bytes, so a field with no terminator yields all 100 bytes.
    texts_[static_cast<size_t>(i)] = std::string(field, strnlen(field, 100));
  }
  // The snapshot lets Store tell an untouched text from an edited one.
  loaded_ = texts_;
}

void CTapeCustomerSet::Store(TKTapeParams_t& p) const {
  for (int i = 0; i < 6; ++i) {
    // A text the user left alone goes back as it was read.
    if (texts_[static_cast<size_t>(i)] == loaded_[static_cast<size_t>(i)])
      continue;
    char* field = p.*kFields[i];
    const std::string text = CustomerText(texts_[static_cast<size_t>(i)]);
    // The field is zeroed first so that a shorter text leaves none of the old bytes behind; the
    // copy relies on CustomerText keeping the text within the field.
    std::memset(field, 0, 100);
    std::memcpy(field, text.data(), text.size());
  }
}

bool CTapeCustomerSet::OnInitDialog() {
  // The same byte limit applies to all six edits.
  for (int id : kEdits)
    LimitText(id, static_cast<int>(kCustomerTextBytes));
  return app::CKelnPropertyPage::OnInitDialog();
}

void CTapeCustomerSet::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < 6; ++i) {
    std::string& text = texts_[static_cast<size_t>(i)];
    // This copy is taken before the exchange so that a change made by the user can be detected
    // afterwards.
    const std::string before = text;
    ui::DDX_Text(dx, kEdits[i], text);
    // An edit shows what it was given; only what the user typed is cleaned.
    if (dx.save && text != before)
      text = CustomerText(text);
  }
}

}  // namespace devicesettings
