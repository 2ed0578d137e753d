#include <project/model/documentmessages.h>

#include <app/callbacks/enginecallbacks.h>
#include <kelnui/mainwnd.h>
#include <kelnui/services.h>
#include <kelnui/wnd.h>

#include <cstdio>

namespace project {

namespace {

uint64_t engineMessagesShown() {
  app::EngineCallbacks* c = app::EngineCallbacks::Current();
  return c ? c->MessagesShown() : 0;
}

}  // namespace

int DocMessageBox(Owner owner, const std::string& text, const std::string& caption, ui::UINT type) {
  QWidget* parent = nullptr;
  if (owner == Owner::MainWindow) {
    if (ui::Wnd* main = ui::GetMainWnd())
      parent = main->GetSafeHwnd();
  }
  ui::MessageBoxRequest request{text, caption.empty() ? ui::AppName() : caption, type};
  return ui::Services().messageBoxes->Show(parent, request);
}

std::string EngineErrorText(const TKError_t& err) {
  if (err.ErrorText[0] != '\0')
    return err.ErrorText;
  char text[96];
  std::snprintf(text, sizeof text, "Error %u (class %u)", err.ErrorCode, err.ErrorClass);
  return text;
}

EngineFailureReport::EngineFailureReport() : shownBefore_(engineMessagesShown()) {}

void EngineFailureReport::Show(const TKError_t& err, const std::string& caption) const {
  if (engineMessagesShown() != shownBefore_)
    return;
  DocMessageBox(Owner::None, EngineErrorText(err), caption, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

}  // namespace project
