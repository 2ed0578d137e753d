#pragma once
// CUnixRRProperties: the POSIX values a Rock Ridge track keeps for a file
// or folder: the nine permission bits, the numeric owner and group ids (0
// to 9999) and whether a change applies to a folder's whole tree. The mode
// it returns holds the nine permission bits only; the caller keeps each
// entry's special bits (MergeModeBits).
#include <kelnui/dialog.h>

#include <cstdint>
#include <string>

namespace project {

struct RockRidgeValues {
  uint32_t mode = 0;  // the nine permission bits
  int32_t owner = 0;
  int32_t group = 0;
  bool recursive = false;
};

class CUnixRRProperties : public ui::Dialog {
 public:
  static const int IDD;  // IDD_UNIX_RR_PROPERTIES

  explicit CUnixRRProperties(ui::Wnd* parent = nullptr);

  // The shown name (at most 255 bytes), the mode whose permission bits the
  // boxes show, and the ids.
  void SetFileInfo(const std::string& name, uint32_t mode, int32_t owner, int32_t group);
  // After IDOK.
  RockRidgeValues GetValues() const;

  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  std::string name_;
  int32_t group_ = 0;
  int32_t owner_ = 0;
  bool permissions_[9] = {};
  int recursive_ = 0;
};

}  // namespace project
