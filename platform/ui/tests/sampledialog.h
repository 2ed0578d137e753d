/*
 * Builds a sample dialog with one control of each kind, plus a subclass that records the
 * notifications and scroll positions it receives. SampleTemplate makes the layout once, in a
 * function-local static, and SampleDlg hands it to ui::Dialog; the enum supplies the control ids.
 * The constructor subscribes to seven notification codes on every id from kText to kLimited, so
 * each such notification lands in seen, which Count filters. DoDataExchange ties the public
 * members to their controls and checks their ranges.
 */
#pragma once
// A dialog with one control of each kind the tests exercise, and a record
// of the notifications it received.
#include <kelnui/dataexchange.h>
#include <kelnui/dialog.h>

#include <string>
#include <vector>

namespace sample {

// Ids run consecutively from 100 (kText) to 114 (kLimited); the constructor's loop depends on
// that, so an id added after kLimited gets no handlers.
enum : int {
  kText = 100,
  kSigned,
  kUnsigned,
  kCheck,
  kRadioA,
  kRadioB,
  kRadioC,
  kCombo,
  kList,
  kListView,
  kNumber,
  kSpin,
  kSlider,
  kTab,
  kLimited,
};

inline const ui::DialogTemplate& SampleTemplate() {
  using namespace ui;
  static const DialogTemplate t{
      9001,
      "Sample",
      200,
      180,
      0,
      8,
      {
          {Ctl::Edit, kText, "", 7, 7, 80, 12, WS_TABSTOP},
          {Ctl::Edit, kSigned, "", 7, 22, 40, 12, 0},
          {Ctl::Edit, kUnsigned, "", 50, 22, 40, 12, 0},
          {Ctl::CheckBox, kCheck, "&Check", 7, 37, 60, 10, 0},
          {Ctl::RadioButton, kRadioA, "A", 7, 50, 30, 10, WS_GROUP},
          {Ctl::RadioButton, kRadioB, "B", 40, 50, 30, 10, 0},
          {Ctl::RadioButton, kRadioC, "C", 73, 50, 30, 10, 0},
          {Ctl::ComboBox, kCombo, "", 7, 63, 80, 60, 0},
          {Ctl::ListBox, kList, "", 100, 7, 90, 40, WS_VSCROLL},
          {Ctl::ListView, kListView, "", 100, 50, 90, 40, LVS_SINGLESEL},
          {Ctl::Edit, kNumber, "", 7, 80, 40, 12, ES_NUMBER},
          {Ctl::UpDown, kSpin, "", 47, 80, 11, 12,
           UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS},
          {Ctl::Slider, kSlider, "", 7, 96, 80, 14, 0},
          {Ctl::Tab, kTab, "", 100, 96, 90, 40, 0},
          {Ctl::Edit, kLimited, "", 7, 115, 80, 12, 0},
          {Ctl::Button, ui::IDOK, "OK", 40, 160, 50, 14, BS_DEFPUSHBUTTON},
          {Ctl::Button, ui::IDCANCEL, "Cancel", 100, 160, 50, 14, 0},
      }};
  return t;
}

class SampleDlg : public ui::Dialog {
 public:
  SampleDlg() : ui::Dialog(SampleTemplate()) {
    // Seven codes times 15 ids makes 105 handlers, registered whether or not a control ever sends
    // that code.
    for (int code : {ui::EN_CHANGE, ui::CBN_SELCHANGE, ui::LBN_SELCHANGE, ui::BN_CLICKED,
                     ui::LVN_ITEMCHANGED, ui::TCN_SELCHANGE, ui::UDN_DELTAPOS}) {
      for (int id = kText; id <= kLimited; ++id) {
        OnNotify(code, id, [this](const ui::NotifyInfo& n) { seen.push_back(n); });
      }
    }
  }
  void DoDataExchange(ui::DataExchange& dx) override {
    ui::DDX_Text(dx, kText, text);
    ui::DDX_Text(dx, kSigned, signedValue);
    ui::DDV_MinMaxInt(dx, signedValue, -50, 50);
    ui::DDX_Text(dx, kUnsigned, unsignedValue);
    // The upper bound and the starting 3000000000 lie beyond the int32 range, so this pair needs
    // the unsigned member and DDV_MinMaxUInt.
    ui::DDV_MinMaxUInt(dx, unsignedValue, 10, 4000000000u);
    ui::DDX_Check(dx, kCheck, check);
    ui::DDX_Radio(dx, kRadioA, radio);
    ui::DDX_CBIndex(dx, kCombo, combo);
    ui::DDX_LBIndex(dx, kList, list);
    ui::DDX_Text(dx, kLimited, limited);
    ui::DDV_MaxChars(dx, limited, 5);
  }
  void OnVScroll(int id, int pos) override { scrolls.push_back({id, pos}); }
  void OnHScroll(int id, int pos) override { scrolls.push_back({id, pos}); }
  bool OnInitDialog() override {
    // The three strings go in as indices 0 to 2, so combo's starting 2 and list's starting 0 name
    // existing entries.
    for (const char* s : {"zero", "one", "two"}) {
      Combo(kCombo).AddString(s);
      List(kList).AddString(s);
    }
    return ui::Dialog::OnInitDialog();
  }

  int Count(int code, int id) const {
    int n = 0;
    // Each record matching both code and id adds 1, since the bool converts to 0 or 1.
    for (const auto& s : seen)
      n += (s.code == code && s.id == id);
    return n;
  }

  std::string text = "hello";
  std::int32_t signedValue = -7;
  std::uint32_t unsignedValue = 3000000000u;
  int check = 1;
  int radio = 1;
  int combo = 2;
  int list = 0;
  std::string limited = "abc";
  std::vector<ui::NotifyInfo> seen;
  std::vector<std::pair<int, int>> scrolls;
};

}  // namespace sample
