/*
 * Answers message boxes with no user present: each request is counted, written to a stream when
 * one is set, and answered by UnattendedAnswer for its box type. Installing puts one static
 * instance, writing to stderr, into the services and remembers it for the count.
 */
#include <kelnui/unattended.h>

namespace ui {

namespace {

UnattendedMessageBoxes*& installed() {
  static UnattendedMessageBoxes* boxes = nullptr;
  return boxes;
}

}  // namespace

int UnattendedMessageBoxes::Show(QWidget*, const MessageBoxRequest& r) {
  ++answered_;
  if (out_) {
    if (r.caption.empty())
      std::fprintf(out_, "%s\n", r.text.c_str());
    else
      std::fprintf(out_, "%s: %s\n", r.caption.c_str(), r.text.c_str());
    std::fflush(out_);
  }
  return UnattendedAnswer(r.type);
}

void AnswerMessageBoxesUnattended() {
  static UnattendedMessageBoxes boxes(stderr);
  installed() = &boxes;
  Services().messageBoxes = &boxes;
}

int UnattendedAnswers() {
  // Returns 0 until AnswerMessageBoxesUnattended has run.
  return installed() ? installed()->Answered() : 0;
}

UnattendedMessageBoxes* UnattendedBoxesInUse() {
  return dynamic_cast<UnattendedMessageBoxes*>(Services().messageBoxes);
}

}  // namespace ui
