// The nine callbacks as the engine calls them, exported by name. Each one
// forwards to the current EngineCallbacks service; without one, nothing is
// shown, dialogs answer as if closed and no interrupt is requested.
#include <kelntk32/engine.h>

#include <app/callbacks/enginecallbacks.h>

using app::EngineCallbacks;

// extern "C" keeps the names unmangled so the engine can find them by name, and default visibility
// keeps them exported when the build hides symbols.
#define KELN_EXPORT extern "C" __attribute__((visibility("default")))

// The two untyped pointers are not used; only the text and the item number reach the service.
KELN_EXPORT void DisplayStatus(void*, const char* text, void*, int32_t item) {
  if (auto* c = EngineCallbacks::Current())
    c->DisplayStatus(text, item);
}

KELN_EXPORT int32_t DisplayPercentage(void*, int32_t percent, int32_t type) {
  auto* c = EngineCallbacks::Current();
  // With a service, the answer comes from its pump on the GUI thread, or is 0 when the call comes
  // from another thread.
  return c ? c->DisplayPercentage(percent, type) : 0;
}

KELN_EXPORT int32_t MessageDialog(void*, const char* text, void*, int32_t type, int32_t focusButton,
                                  const char** captions) {
  auto* c = EngineCallbacks::Current();
  return c ? c->MessageDialog(text, type, focusButton, captions) : 2;
}

KELN_EXPORT int32_t QuestionDialog(void*, const char* text, void*, int32_t type,
                                   int32_t focusButton, const char** captions) {
  auto* c = EngineCallbacks::Current();
  return c ? c->QuestionDialog(text, type, focusButton, captions) : 2;
}

KELN_EXPORT int32_t GetValue(void*, const char* prompt, void*, int32_t minimum, int32_t maximum,
                             int32_t defaultValue, int32_t useDefault, int32_t isSigned,
                             int32_t* value) {
  auto* c = EngineCallbacks::Current();
  // Without a service, value is never written, so the engine's variable keeps whatever it held.
  return c ? c->GetValue(prompt, minimum, maximum, defaultValue, useDefault, isSigned, value) : 2;
}

KELN_EXPORT int32_t GetText(void*, const char* prompt, void*, const char* defaultText, char* buffer,
                            int32_t size) {
  auto* c = EngineCallbacks::Current();
  return c ? c->GetText(prompt, defaultText, buffer, size) : 2;
}

KELN_EXPORT void WriteLine(void*, const char* text) {
  if (auto* c = EngineCallbacks::Current())
    c->WriteLine(text);
}

KELN_EXPORT void TemporaryLine(void*, const char* text) {
  if (auto* c = EngineCallbacks::Current())
    c->TemporaryLine(text);
}

KELN_EXPORT int32_t GetUserInterrupt(void*) {
  auto* c = EngineCallbacks::Current();
  // A nonzero answer asks the engine to stop; the service answers only 0 or 1.
  return c ? c->GetUserInterrupt() : 0;
}

// Aggregate initialization is positional, so the nine addresses must follow SUserFunc's field
// order. The :: prefix picks the exported free functions, not the member functions with the same
// names.
SUserFunc EngineCallbacks::UserFunc() {
  return SUserFunc{&::DisplayStatus,  &::DisplayPercentage, &::MessageDialog,
                   &::QuestionDialog, &::GetValue,          &::GetText,
                   &::WriteLine,      &::TemporaryLine,     &::GetUserInterrupt};
}
