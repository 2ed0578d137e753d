#pragma once
// The audio editor's waveform: the smallest and largest sample of each
// pixel column, the selection shaded, markers and the play cursor as
// lines, each marker with a handle at its top. A press places the
// position, a drag selects, in whole frames; a press on a marker's handle
// asks about that marker instead. Zoom shows half or twice the visible
// range around its centre, or all.
#include <controls/audio/audioeditorengine.h>

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace audio {

class WaveformView : public QWidget {
 public:
  explicit WaveformView(QWidget* parent = nullptr);

  // The audio shown and edited by the mouse; null shows nothing.
  void SetEngine(keln::controls::AudioEditorEngine* engine);
  // Call after the audio changed: a visible range past the end is cut back.
  void AudioChanged();

  void ZoomIn();
  void ZoomOut();
  void ZoomFull();
  int64_t VisibleStart() const { return start_; }
  int64_t VisibleLength() const;

  // While a job owns the audio: the view keeps showing what it shows now
  // and takes no mouse or zoom, so nothing here reads or changes the audio
  // the job is working on. ReleasePicture() goes back to the audio itself.
  void HoldPicture();
  void ReleasePicture();
  bool Holding() const { return holding_; }

  // The play cursor, -1 for none.
  void SetPlayCursor(int64_t position);
  // The position under a pixel column.
  int64_t PositionAt(int x) const;

  // Told after the mouse moved the selection or the position.
  std::function<void()> onSelectionChanged;
  // Told when a double click asks for a marker at the position.
  std::function<void()> onMarkerWanted;
  // Told when a marker's handle is clicked, with the marker's number.
  std::function<void(int32_t number)> onMarkerClicked;
  // The marker whose handle is under a point; -1 for none.
  int32_t MarkerAt(QPoint point) const;
  // Told when the Delete key is pressed in the view.
  std::function<void()> onDeleteKey;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int XOf(int64_t position) const;

  keln::controls::AudioEditorEngine* engine_ = nullptr;
  int64_t start_ = 0;
  int64_t length_ = 0;  // 0: everything
  int64_t anchor_ = -1;
  int64_t cursor_ = -1;
  bool holding_ = false;
  QPixmap held_;
};

// A vertical level meter: a bar from the bottom for a level 0..92.
class LevelMeter : public QWidget {
 public:
  explicit LevelMeter(QWidget* parent = nullptr);
  void SetLevel(int32_t level);
  int32_t Level() const { return level_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int32_t level_ = 0;
};

}  // namespace audio
