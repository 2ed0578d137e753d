/*
 * Builds the engine's start-up callback table from file-local functions. Line output goes to a
 * replaceable sink, and messages go to a warning box answered with OK. Questions, values and texts
 * are refused, status and percentage calls do nothing, and the interrupt query reads a flag. The
 * sink and the flag are file-level globals read each time a callback runs, so they can be set
 * before or after the table is handed out.
 */
#include "enginecallbacks_seam.h"

#include <kelnui/services.h>

namespace app {

namespace {

// An empty sink drops the engine's lines.
LineSink g_sink;
// Null means no interrupt is ever reported.
const std::atomic<bool>* g_interrupt = nullptr;

void displayStatus(void*, const char*, void*, int32_t) {}
int32_t displayPercentage(void*, int32_t, int32_t) {
  return 1;
}

int32_t messageDialog(void*, const char* text, void*, int32_t, int32_t, const char**) {
  // A null text shows an empty box instead of passing null on.
  ui::AfxMessageBox(text ? text : "", ui::MB_OK | ui::MB_ICONWARNING);
  return ui::IDOK;
}

int32_t refuseQuestion(void*, const char*, void*, int32_t, int32_t, const char**) {
  return ui::IDCANCEL;
}

int32_t refuseValue(void*, const char*, void*, int32_t, int32_t, int32_t, int32_t, int32_t,
                    int32_t*) {
  return 0;
}

// Answers 0 and leaves the caller's buffer untouched.
int32_t refuseText(void*, const char*, void*, const char*, char*, int32_t) {
  return 0;
}

void writeLine(void*, const char* text) {
  if (g_sink)
    g_sink(text ? text : "", false);
}

void temporaryLine(void*, const char* text) {
  if (g_sink)
    g_sink(text ? text : "", true);
}

int32_t userInterrupt(void*) {
  // The acquire load pairs with a release store made by whoever sets the flag.
  return g_interrupt && g_interrupt->load(std::memory_order_acquire) ? 1 : 0;
}

}  // namespace

SUserFunc StartupCallbackTable() {
  // Aggregate initialisation, so the order of these functions must match SUserFunc's member order.
  return {displayStatus, displayPercentage, messageDialog, refuseQuestion, refuseValue,
          refuseText,    writeLine,         temporaryLine, userInterrupt};
}

void SetLineSink(LineSink sink) {
  g_sink = std::move(sink);
}

void SetInterruptFlag(const std::atomic<bool>* flag) {
  g_interrupt = flag;
}

}  // namespace app
