#pragma once
// Property sheets and their pages. A sheet is modal, with OK and Cancel (and
// a Help button when asked), no Apply. A page's window is made when the page
// is first shown; the page's members, not its controls, hold the values, so
// pages never shown keep theirs. A page refuses to be left by answering
// false from OnKillActive (the default runs the data exchange).
#include <kelnui/dialog.h>

#include <string>
#include <vector>

namespace ui {

class PropertySheet;

class PropertyPage : public Dialog {
 public:
  // Template by id; the tab shows the template's caption unless a title is set.
  explicit PropertyPage(int templateId);
  explicit PropertyPage(const DialogTemplate& t);

  virtual bool OnSetActive();   // true lets the page be shown
  virtual bool OnKillActive();  // true lets the page be left; default UpdateData(true)
  // OK and Cancel of the sheet reach every page that was shown; by default
  // they do nothing (the data were exchanged when the page was left).
  void OnOK() override {}
  void OnCancel() override {}
  // F1 in a page without help of its own goes to its sheet.
  bool OnHelpInfo(const HelpInfo& info) override;

  std::string Title() const;
  void SetTitle(const std::string& t) { title_ = t; }
  PropertySheet* GetParentSheet() const { return sheet_; }
  bool WasShown() const { return shown_; }

 protected:
  bool OwnsDialogKeys() const override { return false; }
  bool IsChildDialog() const override { return true; }

 private:
  friend class PropertySheet;
  PropertySheet* sheet_ = nullptr;
  bool shown_ = false;
  std::string title_;
};

class PropertySheet : public Dialog {
 public:
  static constexpr int kTabId = 12320;  // the tab control of a sheet

  explicit PropertySheet(const std::string& caption, Wnd* parent = nullptr, int startPage = 0);

  void AddPage(PropertyPage* page);  // not owned; lives as long as the sheet
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  PropertyPage* GetPage(int i) const { return pages_.at(i); }
  int GetActiveIndex() const { return active_; }
  PropertyPage* GetActivePage() const { return active_ >= 0 ? pages_[active_] : nullptr; }
  // Leaves the active page (which may refuse) and shows page i.
  [[nodiscard]] bool SetActivePage(int i);
  void SetCaption(const std::string& c) { caption_ = c; }
  // Shows a Help button (ID_HELP) beside OK and Cancel.
  void ShowHelpButton(bool show) { helpButton_ = show; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

 protected:
  const DialogTemplate& BuildTemplate() override;

 private:
  void OnTabChanged(const NotifyInfo& n);
  std::vector<PropertyPage*> pages_;
  DialogTemplate built_;
  std::string caption_;
  int start_ = 0;
  int active_ = -1;
  bool helpButton_ = false;
};

}  // namespace ui
