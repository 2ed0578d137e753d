#pragma once
// Message boxes in a run without a display, where nobody could press a
// button: the box's words go to a stream (standard error for the program)
// and it takes the answer that leaves things as they are.
#include <kelnui/services.h>
#include <kelnui/wintypes.h>

#include <cstdio>

namespace ui {

// What a box of this type answers unattended: Cancel where it has it, else
// No, else Abort, else OK; never Yes, Retry or its default button.
constexpr int UnattendedAnswer(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

// Writes each box as "caption: text" on a line of `out` and answers
// UnattendedAnswer of its type; counts the boxes it answered.
class UnattendedMessageBoxes : public MessageBoxService {
 public:
  explicit UnattendedMessageBoxes(std::FILE* out) : out_(out) {}
  int Show(QWidget* owner, const MessageBoxRequest& request) override;
  int Answered() const { return answered_; }

 private:
  std::FILE* out_;
  int answered_ = 0;
};

// From now on every message box of the program is answered unattended onto
// standard error.
void AnswerMessageBoxesUnattended();
// How many boxes were answered so: a run that ends itself ("/B ... /X")
// takes any as a failure. 0 while boxes are shown.
int UnattendedAnswers();
// The unattended boxes when they answer the program's message boxes (a run
// without a display), else null: what else would ask the user (a dialog, a
// question handed over by a later start) asks through them or not at all.
UnattendedMessageBoxes* UnattendedBoxesInUse();
[[nodiscard]] inline bool AnsweringUnattended() {
  return UnattendedBoxesInUse() != nullptr;
}

}  // namespace ui
