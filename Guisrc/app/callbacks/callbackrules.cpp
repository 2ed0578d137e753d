/*
 * Turns the engine's numeric item and type codes into status targets, progress routes and dialog
 * kinds, and converts the engine's C strings and buffers to and from std::string. The functions
 * keep no state. EngineCallbacks calls them before it touches a window, around the generic dialog,
 * and before a log line is queued.
 */
#include <app/callbacks/callbackrules.h>
#include <kelnaw32/utf8.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <app/callbacks/statustargets.h>
#include <app/dialogs/genericlayout.h>

namespace app {

int StatusItemTarget(std::int32_t item) {
  switch (item) {
    case 1:
      return TGT_VOLUME;
    case 2:
      return TGT_TRACKS;
    case 3:
      return TGT_TRACK;
    case 4:
      return TGT_ACTION;
    case 5:
      return TGT_SUBACTION;
    case 6:
      return TGT_DIR;
    case 7:
      return TGT_FREE_SECTORS;
    case 8:
    // Items 8 to 11 share one target, so each new text replaces the last.
    case 9:
    case 10:
    case 11:
      return TGT_DEVICE;
    case 20:
      return TGT_DIR2;
    default:
      return 0;
  }
}

PercentageRoute RouteOfPercentage(std::int32_t type) {
  if (type >= 1 && type <= 5)
    return {TGT_PROGRESS_TOTAL, 0, -1};
  switch (type) {
    case 6:
      return {TGT_PROGRESS_TOTAL, -1, -1};
    case 7:
      return {TGT_PROGRESS_TOTAL, 1, 7};
    case 8:
      return {TGT_PROGRESS_TOTAL, 1, 6};
    case 9:
      return {TGT_PROGRESS_TOTAL, 1, 9};
    case 17:
      return {TGT_PROGRESS_TOTAL, 1, 17};
    case 18:
      return {TGT_PROGRESS_TOTAL, 1, 16};
    case 100:
      return {TGT_PROGRESS_BUFFER, 3, -1};
    default:
      break;
  }
  // This is checked after the switch. Type 11 gives animation code 10 and type 16 gives 15. Type
  // 10 matches nothing and gets the empty route.
  if (type >= 11 && type <= 16)
    return {TGT_PROGRESS_TRACK, 2, type - 1};
  return {};
}

DialogChoice MessageDialogKind(std::int32_t type) {
  switch (type) {
    case 2:
      return {kMsgOkCancel, 0};
    case 3:
      return {kMsgError, 0};
    case 4:
      return {kMsgWarningCancel, 0};
    case 5:
      return {kFreeButtons, 1};
    default:
      return {kMsgOk, 0};
  }
}

DialogChoice QuestionDialogKind(std::int32_t type) {
  if (type == 2)
    return {kFreeButtons, 2};
  return {kQuestionYesNo, 0};
}

std::vector<std::string> ReadCaptions(const char* const* list) {
  std::vector<std::string> out;
  // Example: {"Retry", "Skip", "", "X"} gives two captions, and a null list gives none.
  for (int i = 0; list && i < 5 && list[i] && *list[i]; ++i)
    out.emplace_back(list[i]);
  return out;
}

std::string FormatDefaultValue(std::int32_t value, bool isSigned) {
  char text[16];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", value);
  } else {
    std::snprintf(text, sizeof text, "%u", static_cast<std::uint32_t>(value));
  }
  return text;
}

void CopyToBuffer(const std::string& text, char* buffer, std::int32_t size) {
  if (!buffer || size <= 0)
    return;
  keln::copyField(buffer, static_cast<std::size_t>(size), text);
}

std::string LogLineText(const char* text) {
  // Reads at most 4097 bytes, so a length of 4097 only means the text is longer than the limit. A
  // 5000-byte text is kept as at most 4096 bytes plus the three-byte mark.
  const std::size_t length = strnlen(text, kMaxLogLineBytes + 1);
  if (length <= kMaxLogLineBytes)
    return std::string(text, length);
  std::string line(text, keln::utf8CutLength({text, length}, kMaxLogLineBytes));
  return line + kLogLineCutMark;
}

std::string StatusText(std::int32_t item, const std::string& text, const std::string& title) {
  if (item != 1)
    return text;
  return text.empty() ? title : title + " -  " + text;
}

}  // namespace app
