#pragma once
// CCDTextDlg: the CD-Text editor of the open project's session. It edits a
// copy of the session's CD-Text block (the disc's texts and those of each
// track, identifier, genre, character set and language) and hands it to
// `store` on OK; a block that is not stored keeps the dialog open with the
// reason shown. Cancel leaves the session's block as it was.
#include <kelnui/dialog.h>

#include <kelntk32/records.h>

#include <functional>
#include <memory>
#include <string>

#include <project/dialogs/cdtextrules.h>

namespace project {

class CCDTextDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_CDTEXT

  // Stores the edited block; false with the reason when it was not stored.
  using StoreFunction = std::function<bool(const TKCDTextDiscInfo_t& block, std::string& why)>;

  // Opens on `initialSelection` (0 the disc, n track n) of a session with
  // `trackCount` tracks whose block is `block`.
  CCDTextDlg(int initialSelection, const TKCDTextDiscInfo_t& block, int trackCount,
             StoreFunction store, ui::Wnd* parent = nullptr);
  ~CCDTextDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;

  // The block as it stands (after OK: as it was stored).
  const TKCDTextDiscInfo_t& Block() const { return *block_; }

 private:
  void FillCombo(int id, const std::vector<CDTextChoice>& rows);
  void SelectByCode(int id, int code);
  int SelectedCode(int id);
  void ShowFields();
  void StoreFields();
  void OnSelectionChanged();

  std::unique_ptr<TKCDTextDiscInfo_t> block_;
  int selection_;
  int trackCount_;
  StoreFunction store_;
};

}  // namespace project
