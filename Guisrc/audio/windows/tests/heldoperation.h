#pragma once
// Holds an editor window's long operations of one kind on their job's
// thread until the test lets them go, so that the test acts while one
// runs (a load of a long file, as a user meets it).
#include <audio/audioeditorsession.h>

#include <controls/audio/editoroperation.h>

#include <future>

namespace audio::test {

class HeldOperation {
 public:
  HeldOperation(AudioEditorSession& session, keln::controls::EditorOperation op)
      : session_(session) {
    session.SetJobGate([op, go = go_.get_future().share()](keln::controls::EditorOperation now) {
      if (now == op)
        go.wait();
    });
  }
  // Lets the held operation, and every later one, run.
  void Release() {
    if (!released_)
      go_.set_value();
    released_ = true;
  }
  ~HeldOperation() {
    Release();
    session_.SetJobGate(nullptr);
  }
  HeldOperation(const HeldOperation&) = delete;
  HeldOperation& operator=(const HeldOperation&) = delete;

 private:
  AudioEditorSession& session_;
  std::promise<void> go_;
  bool released_ = false;
};

}  // namespace audio::test
