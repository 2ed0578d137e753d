/*
 * Fills engine error records for failures the class layer finds itself, and copies text into fixed
 * buffers only when it fits whole. A class-layer error gets its class, code, extra value and a
 * fixed English text for a known code, or the empty text for any other code. The not-started error
 * sets its own code and text but keeps the record's class.
 */
#include "errorinfo.h"

#include <kelnaw32/utf8.h>

#include <cstring>

namespace kelnapi {
namespace {

const char* textOf(uint32_t code) {
  switch (code) {
    case ERR_EMPTY_FILE_NAME:
      return "The file name is empty.";
    case ERR_TEXT_TOO_LONG:
      return "The path or text is longer than its buffer.";
    case ERR_DRIVE_CANNOT_WRITE_HDDVD:
      return "The drive cannot write HD DVD media.";
    case ERR_DRIVE_CANNOT_WRITE_BD:
      return "The drive cannot write Blu-ray media.";
    case ERR_DRIVE_CANNOT_WRITE_CD:
      return "The drive cannot write CD media.";
    case ERR_DRIVE_CANNOT_WRITE_DVD:
      return "The drive cannot write DVD media.";
    case ERR_DISC_NOT_BLANK:
      return "The disc is not blank.";
    case ERR_DISC_NOT_WRITABLE:
      return "The disc is not writable.";
    case ERR_DISC_TYPE_DIFFERS:
      return "The disc type differs from the project's.";
    case ERR_DISC_TOO_SMALL:
      return "The disc is too small for the volume.";
    default:
      return "";
  }
}

void setText(TKError_t* err, const char* text) {
  keln::copyField(err->ErrorText, text);
}

}  // namespace

void setClassLayerError(TKError_t* err, uint32_t code, uint32_t extra) {
  // A null err is skipped, so callers can pass on whatever record they were given.
  if (!err)
    return;
  err->ErrorClass = TK_CLASS_CLASSLAYER;
  err->ErrorCode = code;
  err->ErrorExtra = extra;
  setText(err, textOf(code));
}

void setNotStarted(TKError_t* err) {
  if (!err)
    return;
  err->ErrorCode = TK_ERR_NOT_INITIALIZED;
  setText(err, "The disc toolkit is not started.");
}

bool copyText(std::string_view text, char* dst, size_t dstSize) {
  // dstSize must exceed the text length to leave room for the terminator: 5 characters need a
  // dstSize of 6 or more. A null dst or a dstSize of 0 always fails.
  if (!dst || text.size() >= dstSize)
    return false;
  // memcpy is skipped for empty text, because an empty string_view's data() may be null.
  if (!text.empty())
    std::memcpy(dst, text.data(), text.size());
  dst[text.size()] = '\0';
  return true;
}

}  // namespace kelnapi
