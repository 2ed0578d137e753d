#pragma once
// EditCtrl: a handle on a one-line edit: a dialog's edit by id, or the
// editor of an in-place label edit (ListCtrl::GetEditControl).
#include <kelnui/ctrlhandle.h>

#include <string>

namespace ui {

class EditCtrl : public CtrlHandle {
 public:
  using CtrlHandle::CtrlHandle;

  // Limits typing to this many bytes of UTF-8.
  void LimitText(int maxBytes);
  // EM_SETREADONLY: a read-only edit refuses typing and looks it, with the
  // dialog's face behind its text (ES_READONLY in a template does the same).
  void SetReadOnly(bool readOnly);
  std::string GetWindowText() const;
  void SetWindowText(const std::string& text);
  // Selects characters start..end (end -1: to the end of the text).
  void SetSel(int start, int end);
  void GetSel(int* start, int* end) const;
  void ReplaceSel(const std::string& text);
  // Deletes the selection (WM_CLEAR).
  void Clear();
};

}  // namespace ui
