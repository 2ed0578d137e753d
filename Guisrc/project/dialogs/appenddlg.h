#pragma once
// CAppendDlg: "Append Track (advanced)": where on the loaded multi-session
// disc a new session continues, the kind of its track and, after an audio
// track, the new volume's name. It reads the disc itself when it opens; a
// disc that cannot take another session ends it with kCannotAppend before
// it shows.
#include <kelntk32/records.h>

#include <functional>
#include <memory>
#include <string>

#include <app/dialogs/kelndialog.h>
#include <project/model/documentdialogs.h>

class CRecorder;

namespace project {

class CAppendDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_APPEND
  static constexpr int kCannotAppend = 3;
  // Reads the loaded disc's information; false when it cannot be read.
  using DiscReader = std::function<bool(TKDiscInfoEx_t& info)>;

  explicit CAppendDlg(CRecorder* recorder, ui::Wnd* parent = nullptr);
  CAppendDlg(DiscReader reader, ui::Wnd* parent = nullptr);
  ~CAppendDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnOK() override;

  // After IDOK: the chosen row's session and track, the name (only after an
  // audio track) and the new track's type.
  AppendTarget GetAppendTarget() const;

 private:
  // MessageDialog of the engine callbacks: 2 for OK, 3 for Cancel.
  int AskDisc(int textId, int type);
  void FillTargetList();
  void SelectDefaultTarget();
  void OnSelchangeTarget();
  int32_t SelectedRawMode() const;

  DiscReader reader_;
  std::unique_ptr<TKDiscInfoEx_t> info_;
  std::string name_;
  int choice_ = -1;
  int session_ = 0;
  int track_ = 0;
  int32_t mode_ = 0;  // normalized: 0 data mode 1, 1 audio, 2 or 3 mode 2
  bool nameRequired_ = false;
};

}  // namespace project
