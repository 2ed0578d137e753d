/*
 * Helpers for the generic dialog that need no window: they break the message into lines, place
 * captions and buttons from measured text, map buttons and Esc to end codes, and pick an answer
 * when nobody is there to click. They also read numbers and caption lists. LayoutGenericDialog
 * measures text only through the caller's function, so it works from pixel geometry alone.
 */
#include <app/dialogs/genericlayout.h>
#include <kelnaw32/utf8.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include <app/common/commonids.h>

namespace app {

namespace {

// Gives the byte length of a UTF-8 sequence from its lead byte: 0xC0 to 0xDF is two, 0xE0 to 0xEF
// three, 0xF0 to 0xF7 four, and continuation bytes or 0xF8 and above count as one.
size_t utf8Length(unsigned char lead) {
  if (lead < 0x80)
    return 1;
  if ((lead >> 5) == 0x6)
    return 2;
  if ((lead >> 4) == 0xE)
    return 3;
  if ((lead >> 3) == 0x1E)
    return 4;
  return 1;  // a stray byte counts as one character
}

}  // namespace

// Counts characters, not bytes, restarts the count at each newline already in the text, and adds a
// newline after every lineLength characters. For example, "abcdef" with 3 gives "abc\ndef\n", with
// a trailing newline.
std::string InsertLineBreaks(const std::string& message, int lineLength) {
  std::string out;
  int count = 0;
  for (size_t i = 0; i < message.size();) {
    if (message[i] == '\n') {
      out += '\n';
      count = 0;
      ++i;
      continue;
    }
    // The min keeps a sequence cut short at the end of the message from reading past it.
    size_t len = std::min(utf8Length(static_cast<unsigned char>(message[i])), message.size() - i);
    out.append(message, i, len);
    i += len;
    if (++count >= lineLength) {
      out += '\n';
      count = 0;
    }
    // Copying stops once the output is a little past kDisplayTextMax, and utf8Cut then trims it to
    // that maximum.
    if (out.size() > kDisplayTextMax + 4)
      break;
  }
  keln::utf8Cut(out, kDisplayTextMax);
  return out;
}

int GenericCaptionTextId(int kind) {
  switch (kind) {
    case kMsgError:
      return IDS_TITLE_ERROR;
    case kMsgWarningCancel:
      return IDS_TITLE_WARNING;
    case kQuestionYesNo:
    case kEntryText:
    case kEntryNumber:
      return IDS_TITLE_QUESTION;
    default:
      return IDS_TITLE_MESSAGE;
  }
}

GenericLayout LayoutGenericDialog(int kind, const std::string& message,
                                  const std::vector<std::string>& captions,
                                  const GenericGeometry& g, const MeasureFn& measure) {
  GenericLayout out;
  const int w0 = g.message.w, h0 = g.message.h;
  // Text fit: the longest lines that fit the message width.
  TextSize size;
  // Tries line lengths from 254 characters down to 1 (n minus 1) and keeps the first whose
  // measured width fits w0; if none fits, one character per line stays.
  for (int n = 255; n >= 2; --n) {
    out.display = InsertLineBreaks(message, n - 1);
    size = measure(out.display, w0);
    if (size.w <= w0)
      break;
  }
  out.message = g.message;
  // The box grows only when the text is at least as tall as the template's; for example, h0 20 and
  // a text 33 high give a growth of 13.
  if (size.h >= h0) {
    out.message.w = size.w;
    out.message.h = size.h;
    out.growth = size.h - h0;
  }
  const bool entry = kind == kEntryText || kind == kEntryNumber;
  // Without an entry field, the band from the entry's top down to the buttons' top is removed from
  // the dialog.
  out.editBand = entry ? 0 : g.buttons[0].y - g.entry.y;
  out.clientHeight = g.clientHeight + out.growth - out.editBand;
  out.entryVisible = entry;
  out.entryY = g.entry.y + out.growth;

  // Buttons move down by the message's growth and up by any removed entry band.
  const int shift = out.growth - out.editBand;
  auto place = [&](int i, int x, int textId, std::string caption = {}) {
    out.buttons[i] = ButtonPlace{true, x, g.buttons[i].y + shift, textId, std::move(caption)};
  };
  const int bw = g.buttons[0].w;
  // one centres a single button and pair centres two buttons with the template's gap between them;
  // for example, client width 600, bw 100 and gap 10 give one 250 and pair 195.
  const int one = (g.clientWidth - bw) / 2;
  const int gap = g.buttons[1].x - g.buttons[0].x - bw;
  const int pair = (g.clientWidth - 2 * bw - gap) / 2;
  switch (kind) {
    case kMsgOkCancel:
    case kMsgWarningCancel:
      place(0, pair, IDS_OK);
      place(1, pair + bw + gap, IDS_CANCEL);
      break;
    case kQuestionYesNo:
      place(0, pair, IDS_YES);
      place(1, pair + bw + gap, IDS_NO);
      break;
    case kFreeButtons:
      // Free buttons keep their template x positions, so they fill the row from the left.
      for (size_t i = 0; i < captions.size() && i < 5; ++i) {
        place(static_cast<int>(i), g.buttons[i].x, 0, captions[i]);
      }
      // Without captions the dialog could not be closed: one OK button.
      if (captions.empty())
        place(0, one, IDS_OK);
      break;
    default:  // 1, 11, 31, 32 and kinds this dialog does not know
      place(0, one, IDS_OK);
      break;
  }
  return out;
}

// Index 2 has no case and falls to the default 2, so free buttons end with their own index 0 to 4.
// Code 3 is Cancel for the OK/Cancel kinds, and yes/no answers 1 and 0.
int GenericButtonEndCode(int kind, int button) {
  switch (button) {
    case 0:
      if (kind == kQuestionYesNo)
        return 1;
      if (kind == kFreeButtons)
        return 0;
      return 2;
    case 1:
      if (kind == kMsgOkCancel || kind == kMsgWarningCancel)
        return 3;
      if (kind == kQuestionYesNo)
        return 0;
      if (kind == kFreeButtons)
        return 1;
      return 2;
    case 3:
      return kind == kFreeButtons ? 3 : 2;
    case 4:
      return kind == kFreeButtons ? 4 : 2;
    default:
      return 2;
  }
}

std::optional<int> GenericEscapeEndCode(int kind) {
  switch (kind) {
    case kQuestionYesNo:
    case kFreeButtons:
      return std::nullopt;
    case kMsgOkCancel:
    case kMsgWarningCancel:
    case kEntryText:
    case kEntryNumber:
      return 3;
    default:
      return 2;  // 1, 11 and unknown kinds, which show one OK button
  }
}

// Yes/no answers No, and other fixed kinds answer their Esc code. Free buttons answer the first
// caption that, with '&' removed and lowercased, reads "cancel", then "no", then "abort", so the
// order of these words counts before button order. A lone caption is taken, and otherwise
// kNoButtonEndCode.
int GenericUnattendedEndCode(int kind, const std::vector<std::string>& captions) {
  if (kind == kQuestionYesNo)
    return GenericButtonEndCode(kind, 1);
  if (kind != kFreeButtons)
    return GenericEscapeEndCode(kind).value_or(2);
  for (const char* refusal : {"cancel", "no", "abort"}) {
    for (size_t i = 0; i < captions.size() && i < 5; ++i) {
      std::string plain;
      for (char c : captions[i])
        if (c != '&')
          plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (plain == refusal)
        return GenericButtonEndCode(kind, static_cast<int>(i));
    }
  }
  return captions.size() == 1 ? GenericButtonEndCode(kind, 0) : kNoButtonEndCode;
}

std::optional<std::int32_t> ParseGenericNumber(const std::string& text, bool isSigned,
                                               std::int32_t min, std::int32_t max) {
  const char* s = text.c_str();
  char* end = nullptr;
  errno = 0;
  if (isSigned) {
    // Base 0 accepts decimal, 0x hexadecimal and leading-0 octal, and trailing text is refused by
    // the *end check. An empty text leaves end at its terminator, so it reads as 0.
    long long v = std::strtoll(s, &end, 0);
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX || *end != '\0')
      return std::nullopt;
    if (v < min || v > max)
      return std::nullopt;
    return static_cast<std::int32_t>(v);
  }
  // strtoull would take "-1" as the largest value: a sign is refused.
  const char* p = s;
  while (std::isspace(static_cast<unsigned char>(*p)))
    ++p;
  if (*p == '-' || *p == '+')
    return std::nullopt;
  unsigned long long v = std::strtoull(s, &end, 0);
  if (errno == ERANGE || v > UINT32_MAX || *end != '\0')
    return std::nullopt;
  auto u = static_cast<std::uint32_t>(v);
  // The bounds are compared as 32-bit patterns, so a max of -1 means 4294967295; the result keeps
  // its bits, so 4294967295 comes back as -1.
  if (u < static_cast<std::uint32_t>(min) || u > static_cast<std::uint32_t>(max)) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(u);
}

// Each caption ends with its own '\0' and an empty caption ends the list; at most five are read.
std::vector<std::string> ParseCaptionList(const char* list) {
  std::vector<std::string> out;
  if (!list)
    return out;
  while (*list && out.size() < 5) {
    out.emplace_back(list);
    list += out.back().size() + 1;
  }
  return out;
}

}  // namespace app
