#pragma once
// CPrintFrame: the booklet and inlay print window of a project, a top-level
// window of its own with a toolbar (booklet, inlay, print), a bar for the
// artist and album at the top, the sizes bar of the layout shown at the
// bottom, and one CPrintScrollView. The artist and album are kept in the
// project's track-information file under ALBUMINFO: read when the frame is
// made, written when the window closes.
//
// The window owns the frame: closing the window, or its owner going,
// deletes both.
#include <audio/trackinfodb.h>
#include <kelnui/cmdrouter.h>
#include <kelnui/cmdtarget.h>

#include <QMainWindow>
#include <QPointer>

#include <map>

#include <memory>
#include <string>

class QMainWindow;
class QToolBar;

namespace ui {
class Dialog;
}

namespace project {

class CPrintScrollView;

class CPrintFrame : public ui::CmdTarget {
 public:
  // The project `name` in `folder`: reads its artist and album from
  // "<folder>/<name>.wtt" (a missing entry is added empty; an unreadable
  // file gives empty texts).
  CPrintFrame(const std::string& folder, const std::string& name);
  ~CPrintFrame() override;
  CPrintFrame(const CPrintFrame&) = delete;
  CPrintFrame& operator=(const CPrintFrame&) = delete;

  // The creator's texts, set before Create.
  void SetTrackText(const std::string& text) { trackText_ = text; }
  void SetSecondText(const std::string& text) { secondText_ = text; }
  const std::string& GetTrackText() const { return trackText_; }
  const std::string& GetSecondText() const { return secondText_; }
  // The artist and album as read from the file, or taken from the edits
  // when the window closed.
  const std::string& GetArtist() const { return artist_; }
  const std::string& GetAlbum() const { return album_; }
  const std::string& TrackInfoFile() const { return trackInfo_->FileName(); }

  // Makes the window (its caption, 640 by 480 pixels, above `owner`), its
  // toolbar, bars and view, with the bottom bars hidden; false when a bar
  // cannot be made. Then gives the view its first update and shows the
  // window. The window takes the frame.
  static CPrintFrame* Create(std::unique_ptr<CPrintFrame> frame, QWidget* owner);

  // The size edits, as decimal numbers.
  int GetTrackTextSize() const;
  void SetTrackTextSize(int size);
  int GetSideTextSize() const;
  void SetSideTextSize(int size);
  int GetArtistTextSize() const;
  void SetArtistTextSize(int size);
  int GetAlbumTextSize() const;
  void SetAlbumTextSize(int size);
  // The artist and album edits.
  std::string GetArtistText() const;
  void SetArtistText(const std::string& text);
  std::string GetAlbumText() const;
  void SetAlbumText(const std::string& text);
  // A bar's edit by control id.
  std::string GetBarText(int id) const;
  void SetBarText(int id, const std::string& text);

  // The bottom bars; showing the booklet's or the inlay's also sets its
  // spins' ranges (artist and album 0 to 199, track 0 to 99, side 0 to 50).
  void ShowBookletBar(bool show);
  void ShowInlayBar(bool show);
  void ShowLabelBar(bool show);
  bool IsBarVisible(int templateId) const;
  // The bar of a template id (IDD_PRINT_...), null for another id.
  ui::Dialog* Bar(int templateId) const;

  QMainWindow* Window() const { return window_; }
  ui::CommandRouter& Router() { return router_; }
  CPrintScrollView& View() { return *view_; }

  // The window is closing: takes the artist and album from their edits and
  // stores them under ALBUMINFO; a failed write is reported.
  void OnClose();

 private:
  [[nodiscard]] bool Build(QWidget* owner);
  ui::Dialog* BarOf(int editId) const;
  static void SetSpinRange(ui::Dialog& bar, int spinId, int upper);

  std::unique_ptr<audio::CTrackInfoDB> trackInfo_;
  std::string trackText_;
  std::string secondText_;
  std::string album_;
  std::string artist_;
  ui::CommandRouter router_;
  QPointer<QMainWindow> window_;
  std::unique_ptr<ui::Dialog> textsBar_;
  std::unique_ptr<ui::Dialog> bookletBar_;
  std::unique_ptr<ui::Dialog> inlayBar_;
  std::unique_ptr<ui::Dialog> labelBar_;
  std::unique_ptr<CPrintScrollView> view_;
  // The tool bar each bar sits in, by template id.
  std::map<int, QPointer<QToolBar>> docks_;
};

// Opens the print window of the project `name` in `folder` above `owner`
// with the creator's track text and second text; null when it could not be
// made.
CPrintFrame* OpenPrintWindow(const std::string& folder, const std::string& name,
                             const std::string& trackText, const std::string& secondText,
                             QWidget* owner);

}  // namespace project
