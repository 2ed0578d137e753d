#pragma once
// Data exchange between a dialog's members and its controls, written in
// DoDataExchange as one line per control:
//
//   void DoDataExchange(ui::DataExchange& dx) override {
//     ui::DDX_Text(dx, 4480, m_isrc);
//     ui::DDV_MaxChars(dx, m_isrc, 12);
//     ui::DDX_Text(dx, 4482, m_pause);          // uint32_t
//     ui::DDV_MinMaxUInt(dx, m_pause, m_min, m_max);
//   }
//
// Saving (controls into members) stops at the first value that does not
// parse or is out of range: the layer's standard message is shown through
// the message-box service, the focus goes to that control, and UpdateData
// answers false. A text that does not parse leaves its member unchanged; a
// number out of range has already been stored when its check refuses it.
#include <cstdint>
#include <string>

namespace ui {

class Dialog;
class CLabel;

// The layer's standard messages (printf formats).
inline constexpr const char* kMsgNotANumber = "Please enter a whole number.";
inline constexpr const char* kMsgNotUnsigned = "Please enter a whole number without a sign.";
inline constexpr const char* kMsgOutOfRange = "Please enter a number from %s to %s.";
inline constexpr const char* kMsgTooLong = "Please enter no more than %d characters.";

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saveAndValidate) : dlg(dialog), save(saveAndValidate) {}

  Dialog& dlg;
  const bool save;  // true: controls -> members

  bool Failed() const { return failed_; }
  // Remembers the control the next validation refers to; false when the
  // exchange has already failed (every later call is then skipped).
  [[nodiscard]] bool Prepare(int id);
  int LastControl() const { return last_; }
  // Shows the message, puts the focus on the last control and fails.
  void Fail(const std::string& message);

 private:
  bool failed_ = false;
  int last_ = 0;
};

void DDX_Text(DataExchange& dx, int id, std::string& value);
void DDX_Text(DataExchange& dx, int id, std::int32_t& value);
void DDX_Text(DataExchange& dx, int id, std::uint32_t& value);
// 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(DataExchange& dx, int id, int& value);
// id is the first radio button of its group; value is the index of the
// checked one in the group, -1 for none.
void DDX_Radio(DataExchange& dx, int id, int& value);
void DDX_CBIndex(DataExchange& dx, int id, int& index);
void DDX_CBString(DataExchange& dx, int id, std::string& value);
void DDX_LBIndex(DataExchange& dx, int id, int& index);
// Binds a label kit object to its static control.
void DDX_Control(DataExchange& dx, int id, CLabel& label);

// Loading also limits typing in the last control to maxBytes bytes of UTF-8.
void DDV_MaxChars(DataExchange& dx, const std::string& value, int maxBytes);
void DDV_MinMaxInt(DataExchange& dx, std::int32_t value, std::int32_t lo, std::int32_t hi);
void DDV_MinMaxUInt(DataExchange& dx, std::uint32_t value, std::uint32_t lo, std::uint32_t hi);

// The parsers behind DDX_Text: optional blanks around, decimal digits, a
// sign only for the signed form; false on anything else or on overflow.
[[nodiscard]] bool ParseInt32(const std::string& text, std::int32_t* out);
[[nodiscard]] bool ParseUInt32(const std::string& text, std::uint32_t* out);

}  // namespace ui
