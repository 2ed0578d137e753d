// The animation control: the clip's frames are decoded when it is opened and
// shown one after the other on the control's label by a frame timer of its
// own. Frames are decoration: nothing waits for them.
#include <kelnui/avireader.h>
#include <kelnui/controls.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

constexpr const char* kPlayerName = "kelnClipPlayer";

// Parented to the label, so Qt deletes it together with the label; it holds the decoded frames as
// pixmaps and steps through them on its own timer.
class ClipPlayer : public QObject {
 public:
  explicit ClipPlayer(QLabel* label) : QObject(label), label_(label) {
    setObjectName(kPlayerName);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Advance(); });
  }

  // Close comes first, so a clip that fails to read leaves the control empty rather than still
  // showing the previous clip.
  bool Open(const std::string& path) {
    Close();
    auto clip = ReadAviFile(path);
    if (!clip)
      return false;
    for (auto& f : clip->frames) {
      // The frame's pixels are viewed as 32-bit ARGB rows of width*4 bytes; copy() gives the image
      // its own pixels before the pixmap is made from it.
      QImage img(reinterpret_cast<const uchar*>(f.data()), clip->width, clip->height,
                 clip->width * 4, QImage::Format_ARGB32);
      frames_.push_back(QPixmap::fromImage(img.copy()));
    }
    // Between 15 ms and one second a frame, whatever the clip says.
    timer_.setInterval(std::clamp<int>(static_cast<int>(clip->microSecPerFrame / 1000), 15, 1000));
    path_ = path;
    label_->setAlignment(Qt::AlignCenter);
    Show(0);
    return true;
  }

  // from is clamped into the frames, a negative to means the last frame and any other to is kept
  // at or after from. repeat counts plays of the range: with repeat 2 over 0..3 the label shows
  // 0,1,2,3,0,1,2,3 and stops on 3; zero or a negative count loops until stopped.
  bool Play(int from, int to, int repeat) {
    if (frames_.empty())
      return false;
    int last = static_cast<int>(frames_.size()) - 1;
    from_ = std::clamp(from, 0, last);
    to_ = to < 0 ? last : std::clamp(to, from_, last);
    repeat_ = repeat;
    playing_ = to_ > from_;  // a single frame is shown, not played
    Show(from_);
    if (to_ > from_)
      timer_.start();
    return true;
  }

  void Stop() {
    playing_ = false;
    timer_.stop();
  }

  void Close() {
    Stop();
    frames_.clear();
    path_.clear();
    current_ = -1;
    label_->clear();
  }

  bool playing() const { return playing_; }
  const std::string& path() const { return path_; }
  int count() const { return static_cast<int>(frames_.size()); }
  int current() const { return current_; }

 private:
  void Show(int frame) {
    current_ = frame;
    label_->setPixmap(frames_[frame]);
  }

  // Inside the range the next frame is shown; at its end one repeat is used up, and the player
  // either stops on the last frame or wraps back to from_.
  void Advance() {
    if (current_ < to_)
      return Show(current_ + 1);
    if (repeat_ > 0 && --repeat_ == 0)
      return Stop();
    Show(from_);
  }

  QLabel* label_;
  QTimer timer_;
  std::vector<QPixmap> frames_;
  std::string path_;
  int from_ = 0, to_ = 0, repeat_ = -1, current_ = -1;
  bool playing_ = false;
};

// Null for a widget that is not a label; only Open passes make, so the other calls never add a
// player to a control that has none.
ClipPlayer* playerOf(QWidget* w, bool make) {
  auto* label = qobject_cast<QLabel*>(w);
  if (!label)
    return nullptr;
  auto* p = label->findChild<ClipPlayer*>(kPlayerName, Qt::FindDirectChildrenOnly);
  if (!p && make)
    p = new ClipPlayer(label);
  return p;
}

}  // namespace

bool AnimateCtrl::Open(const std::string& path) {
  ClipPlayer* p = playerOf(widget(), true);
  return p && p->Open(path);
}

bool AnimateCtrl::Play(int from, int to, int repeat) {
  ClipPlayer* p = playerOf(widget(), false);
  return p && p->Play(from, to, repeat);
}

// Reports success whenever the control has a widget, whether or not a clip was open.
bool AnimateCtrl::Stop() {
  ClipPlayer* p = playerOf(widget(), false);
  if (p)
    p->Stop();
  return widget() != nullptr;
}

void AnimateCtrl::Close() {
  if (ClipPlayer* p = playerOf(widget(), false))
    p->Close();
}

bool AnimateCtrl::IsPlaying() const {
  ClipPlayer* p = playerOf(widget(), false);
  return p && p->playing();
}

std::string AnimateCtrl::Clip() const {
  ClipPlayer* p = playerOf(widget(), false);
  return p ? p->path() : std::string();
}

int AnimateCtrl::FrameCount() const {
  ClipPlayer* p = playerOf(widget(), false);
  return p ? p->count() : 0;
}

int AnimateCtrl::CurrentFrame() const {
  ClipPlayer* p = playerOf(widget(), false);
  return p ? p->current() : -1;
}

}  // namespace ui
