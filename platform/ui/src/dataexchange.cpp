/*
 * Moves values between dialog controls and members: a save pass reads the controls, and a load
 * pass fills them. Every exchange and check goes through Prepare, which remembers the control for
 * the checks that follow and stops all work after the first failure. Fail shows one message and
 * returns focus to that control. Numbers must be strict decimal text that fits the target type; a
 * refused text leaves the member as it was.
 */
#include <kelnui/dataexchange.h>
#include <kelnui/dialog.h>
#include <kelnui/label.h>
#include <kelnui/services.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>

#include <cctype>
#include <cstdio>
#include <limits>

namespace ui {

bool DataExchange::Prepare(int id) {
  if (failed_)
    return false;
  // The DDV checks that follow report on, and act on, this control, so each DDV belongs after its
  // DDX.
  last_ = id;
  return true;
}

void DataExchange::Fail(const std::string& message) {
  // Only the first failure in a pass is shown; later ones are dropped.
  if (failed_)
    return;
  failed_ = true;
  AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
  dlg.GotoDlgCtrl(last_);
}

namespace {

// Digits with blanks around and an optional sign; the magnitude must fit 64 bits.
bool parseDecimal(const std::string& text, bool allowSign, bool* negative, std::uint64_t* mag) {
  // " -42 " gives negative and 42. "", "+", "12a" and "1 2" fail, as does any sign when allowSign
  // is false.
  size_t i = 0, n = text.size();
  while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  *negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    if (!allowSign)
      return false;
    *negative = text[i] == '-';
    ++i;
  }
  size_t digits = i;
  std::uint64_t v = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
    std::uint64_t d = static_cast<std::uint64_t>(text[i] - '0');
    // v*10+d would pass the 64-bit maximum exactly when v exceeds (max-d)/10, so the check comes
    // before the multiply.
    if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10)
      return false;
    v = v * 10 + d;
    ++i;
  }
  if (i == digits)
    return false;
  while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  if (i != n)
    return false;
  *mag = v;
  return true;
}

}  // namespace

bool ParseInt32(const std::string& text, std::int32_t* out) {
  bool neg = false;
  std::uint64_t mag = 0;
  if (!parseDecimal(text, true, &neg, &mag))
    return false;
  // A magnitude of 2147483648 is allowed only when negative, so "-2147483648" fits and
  // "2147483648" fails. Negating in 64 bits keeps that minimum from overflowing.
  if (neg ? mag > 2147483648ull : mag > 2147483647ull)
    return false;
  *out = neg ? static_cast<std::int32_t>(-static_cast<std::int64_t>(mag))
             : static_cast<std::int32_t>(mag);
  return true;
}

bool ParseUInt32(const std::string& text, std::uint32_t* out) {
  bool neg = false;
  std::uint64_t mag = 0;
  // A leading '+' is refused as well, and so is anything above 4294967295.
  if (!parseDecimal(text, false, &neg, &mag) || mag > 0xFFFFFFFFull)
    return false;
  *out = static_cast<std::uint32_t>(mag);
  return true;
}

void DDX_Text(DataExchange& dx, int id, std::string& value) {
  if (!dx.Prepare(id))
    return;
  if (dx.save) {
    value = dx.dlg.GetDlgItemText(id);
  } else {
    dx.dlg.SetDlgItemText(id, value);
  }
}

namespace {
// A number both ways; a text that does not parse leaves the member as it was.
template <class T>
void exchangeNumber(DataExchange& dx, int id, T& value, bool (*parse)(const std::string&, T*),
                    const char* refusal) {
  if (!dx.Prepare(id))
    return;
  if (!dx.save) {
    // A load pass writes the number as text through SetDlgItemInt.
    dx.dlg.SetDlgItemInt(id, value);
    return;
  }
  T v = 0;
  if (!parse(dx.dlg.GetDlgItemText(id), &v)) {
    dx.Fail(refusal);
    return;
  }
  value = v;
}
}  // namespace

void DDX_Text(DataExchange& dx, int id, std::int32_t& value) {
  exchangeNumber(dx, id, value, &ParseInt32, kMsgNotANumber);
}

void DDX_Text(DataExchange& dx, int id, std::uint32_t& value) {
  exchangeNumber(dx, id, value, &ParseUInt32, kMsgNotUnsigned);
}

void DDX_Check(DataExchange& dx, int id, int& value) {
  if (!dx.Prepare(id))
    return;
  if (dx.save) {
    value = dx.dlg.IsDlgButtonChecked(id);
  } else {
    dx.dlg.CheckDlgButton(id, value);
  }
}

// id names the group's first button. A control that is not in a QButtonGroup is skipped both ways.
void DDX_Radio(DataExchange& dx, int id, int& value) {
  if (!dx.Prepare(id))
    return;
  auto* first = qobject_cast<QAbstractButton*>(dx.dlg.GetDlgItem(id));
  QButtonGroup* group = first ? first->group() : nullptr;
  if (!group)
    return;
  const auto buttons = group->buttons();
  if (dx.save) {
    // The value is an index into the group's button list: -1 when none is checked, and the last
    // checked one if several are.
    value = -1;
    for (int i = 0; i < buttons.size(); ++i) {
      if (buttons[i]->isChecked())
        value = i;
    }
    return;
  }
  for (int i = 0; i < buttons.size(); ++i) {
    // Every button is set. A value matching no index, -1 included, unchecks them all.
    dx.dlg.CheckDlgButton(ControlIdOf(buttons[i]), i == value ? BST_CHECKED : BST_UNCHECKED);
  }
}

void DDX_CBIndex(DataExchange& dx, int id, int& index) {
  if (!dx.Prepare(id))
    return;
  if (dx.save) {
    index = dx.dlg.Combo(id).GetCurSel();
  } else {
    dx.dlg.Combo(id).SetCurSel(index);
  }
}

void DDX_CBString(DataExchange& dx, int id, std::string& value) {
  if (!dx.Prepare(id))
    return;
  if (dx.save) {
    value = dx.dlg.GetDlgItemText(id);
    return;
  }
  ComboBox box = dx.dlg.Combo(id);
  // An exact match, case ignored, also selects that item; the text is written either way.
  int at = box.FindStringExact(value);
  if (at >= 0)
    box.SetCurSel(at);
  dx.dlg.SetDlgItemText(id, value);  // an editable box shows any text
}

void DDX_LBIndex(DataExchange& dx, int id, int& index) {
  if (!dx.Prepare(id))
    return;
  if (dx.save) {
    index = dx.dlg.List(id).GetCurSel();
  } else {
    dx.dlg.List(id).SetCurSel(index);
  }
}

void DDX_Control(DataExchange& dx, int id, CLabel& label) {
  if (!dx.Prepare(id))
    return;
  // The label is attached on the first pass only; later passes leave it attached as it is.
  if (!label.IsAttached())
    label.Attach(qobject_cast<QLabel*>(dx.dlg.GetDlgItem(id)));
}

void DDV_MaxChars(DataExchange& dx, const std::string& value, int maxBytes) {
  if (dx.Failed())
    return;
  if (!dx.save) {
    // A load pass limits the last prepared control, so this call must follow that control's DDX.
    dx.dlg.LimitText(dx.LastControl(), maxBytes);
    return;
  }
  // Counts the bytes of the string, not its characters.
  if (static_cast<int>(value.size()) > maxBytes) {
    char buf[96];
    std::snprintf(buf, sizeof buf, kMsgTooLong, maxBytes);
    dx.Fail(buf);
  }
}

namespace {
template <class T>
void checkRange(DataExchange& dx, T value, T lo, T hi) {
  // Checked on save only, with inclusive bounds: 0 to 100 accepts 100 and refuses 101.
  if (dx.Failed() || !dx.save || (value >= lo && value <= hi))
    return;
  char buf[96];
  std::snprintf(buf, sizeof buf, kMsgOutOfRange, std::to_string(lo).c_str(),
                std::to_string(hi).c_str());
  dx.Fail(buf);
}
}  // namespace

void DDV_MinMaxInt(DataExchange& dx, std::int32_t value, std::int32_t lo, std::int32_t hi) {
  checkRange(dx, value, lo, hi);
}

void DDV_MinMaxUInt(DataExchange& dx, std::uint32_t value, std::uint32_t lo, std::uint32_t hi) {
  checkRange(dx, value, lo, hi);
}

}  // namespace ui
