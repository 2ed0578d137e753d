// The callbacks that ask the user: each runs the generic dialog on the GUI
// thread; a caller on another thread waits for the answer.
#include <kelnui/services.h>
#include <kelnui/unattended.h>

#include <QApplication>
#include <QCursor>

#include <app/callbacks/callbackrules.h>
#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/dialogs/genericdlg.h>
#include <app/dialogs/genericlayout.h>

namespace app {

namespace {

// While an operation shows the wait cursor, the dialog gets the normal
// pointer; the wait cursor is back when the dialog has ended.
class ArrowOverWaitCursor {
 public:
  ArrowOverWaitCursor() : pushed_(QApplication::overrideCursor() != nullptr) {
    if (pushed_)
      QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~ArrowOverWaitCursor() {
    if (pushed_)
      QApplication::restoreOverrideCursor();
  }

 private:
  bool pushed_;
};

std::string textOf(const char* s) {
  return s ? std::string(s) : std::string();
}

// The message box type a dialog kind is written down as.
ui::UINT boxTypeOf(int kind) {
  switch (kind) {
    case kMsgOk:
      return ui::MB_OK | ui::MB_ICONINFORMATION;
    case kMsgOkCancel:
      return ui::MB_OKCANCEL | ui::MB_ICONINFORMATION;
    case kMsgError:
      return ui::MB_OK | ui::MB_ICONERROR;
    case kMsgWarningCancel:
      return ui::MB_OKCANCEL | ui::MB_ICONWARNING;
    case kQuestionYesNo:
      return ui::MB_YESNO | ui::MB_ICONQUESTION;
    case kEntryText:
    case kEntryNumber:
      return ui::MB_OKCANCEL | ui::MB_ICONQUESTION;
    default:
      return ui::MB_OK | ui::MB_ICONQUESTION;
  }
}

// Without a display nobody could answer the dialog: its words go where the
// message boxes' go (standard error, counted as a box nobody answered), and
// it takes the answer that changes nothing. True when it was answered so;
// on the GUI thread.
bool answeredUnattended(int kind, const std::string& text, const std::vector<std::string>& captions,
                        std::int32_t* code) {
  ui::UnattendedMessageBoxes* boxes = ui::UnattendedBoxesInUse();
  if (!boxes)
    return false;
  // The kind's own answer stands for the box's: both change nothing.
  (void)boxes->Show(nullptr, {text, FillText(UiText(GenericCaptionTextId(kind)), ui::AppName()),
                              boxTypeOf(kind)});
  *code = GenericUnattendedEndCode(kind, captions);
  return true;
}

}  // namespace

std::int32_t EngineCallbacks::RunDialog(int kind, int subKind, const std::string& text,
                                        std::int32_t focus,
                                        const std::vector<std::string>& captions) {
  // No owner window: the main window may be disabled by a busy frame, and a
  // dialog owned by it would be disabled too.
  CGenericDlg dlg(kind, text);
  if (kind == kFreeButtons)
    dlg.SetCaptions(captions, subKind);
  dlg.SetFocusButton(focus);
  ArrowOverWaitCursor arrow;
  return dlg.DoModal() & 0xFFFF;
}

std::int32_t EngineCallbacks::Ask(DialogChoice c, const char* text, std::int32_t focusButton,
                                  const char* const* captions) {
  std::vector<std::string> list =
      c.kind == kFreeButtons ? ReadCaptions(captions) : std::vector<std::string>{};
  // A dialog that could not be shown answers as nobody there would.
  std::int32_t code = GenericUnattendedEndCode(c.kind, list);
  // A closed queue runs nothing: `code` keeps the unattended answer.
  (void)queue_.Call([&, t = textOf(text)] {
    if (!answeredUnattended(c.kind, t, list, &code))
      code = RunDialog(c.kind, c.subKind, t, focusButton, list);
  });
  return code;
}

std::int32_t EngineCallbacks::MessageDialog(const char* text, std::int32_t type,
                                            std::int32_t focusButton, const char* const* captions) {
  messagesShown_.fetch_add(1, std::memory_order_relaxed);
  return Ask(MessageDialogKind(type), text, focusButton, captions);
}

std::int32_t EngineCallbacks::QuestionDialog(const char* text, std::int32_t type,
                                             std::int32_t focusButton,
                                             const char* const* captions) {
  return Ask(QuestionDialogKind(type), text, focusButton, captions);
}

std::int32_t EngineCallbacks::GetValue(const char* prompt, std::int32_t minimum,
                                       std::int32_t maximum, std::int32_t defaultValue,
                                       std::int32_t useDefault, std::int32_t isSigned,
                                       std::int32_t* value) {
  std::int32_t code = GenericUnattendedEndCode(kEntryNumber, {});
  std::int32_t result = 0;
  // A closed queue runs nothing: `code` keeps the unattended answer.
  (void)queue_.Call([&, p = textOf(prompt)] {
    if (answeredUnattended(kEntryNumber, p, {}, &code))
      return;
    CGenericDlg dlg(kEntryNumber, p);
    dlg.SetNumberRange(minimum, maximum, defaultValue, useDefault != 0, isSigned != 0);
    if (useDefault)
      dlg.SetEntryText(FormatDefaultValue(defaultValue, isSigned != 0));
    ArrowOverWaitCursor arrow;
    code = dlg.DoModal() & 0xFFFF;
    result = dlg.GetResultValue();
  });
  if (value)
    *value = result;
  return code;
}

std::int32_t EngineCallbacks::GetText(const char* prompt, const char* defaultText, char* buffer,
                                      std::int32_t size) {
  std::int32_t code = GenericUnattendedEndCode(kEntryText, {});
  std::string def = textOf(defaultText), answer = def;
  // A closed queue runs nothing: `code` keeps the unattended answer.
  (void)queue_.Call([&, p = textOf(prompt)] {
    if (answeredUnattended(kEntryText, p, {}, &code))
      return;
    CGenericDlg dlg(kEntryText, p);
    dlg.SetEntryText(def);
    ArrowOverWaitCursor arrow;
    code = dlg.DoModal() & 0xFFFF;
    answer = dlg.GetEntryText().empty() ? def : dlg.GetEntryText();
  });
  CopyToBuffer(answer, buffer, size);
  return code;
}

}  // namespace app
