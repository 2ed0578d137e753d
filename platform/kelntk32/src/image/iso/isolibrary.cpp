#include "iso/isolibrary.h"

#include "iso/libisofsapi.h"

#include <cstdio>
#include <mutex>

namespace keln::tk::image::iso {
namespace {

std::mutex g_messagesMutex;
std::mutex g_iteratorMutex;

bool startOnce(std::string& reason) {
  // Bit 0: keep the process locale alone; the character set is set below.
  int rc = iso_init_with_flag(1);
  if (rc < 0) {
    reason = libraryErrorText(rc);
    return false;
  }
  // Every name of the image tree is UTF-8 (imagetree.h), whatever the locale.
  char charset[] = "UTF-8";
  iso_set_local_charset(charset, 0);
  // Queue what matters for an error text; print nothing.
  char queue[] = "SORRY", print[] = "NEVER", prefix[] = "";
  iso_set_msgs_severities(queue, print, prefix);
  // libisofs fills a file it cannot read with zeros and carries on, which
  // would hand back an image that looks whole; stop instead.
  char abortAt[] = "MISHAP";
  iso_set_abort_severity(abortAt);
  return true;
}

}  // namespace

bool startLibrary(std::string& error) {
  static std::string reason;
  static const bool started = startOnce(reason);
  if (!started)
    error = "libisofs cannot start: " + reason;
  return started;
}

std::string libraryErrorText(int code) {
  const char* text = iso_error_to_msg(code);
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(code));
  return std::string(text && *text ? text : "unknown libisofs error") + " (libisofs 0x" + hex + ")";
}

std::string takeLibraryMessages(int imageId) {
  std::lock_guard lock(g_messagesMutex);
  std::string joined;
  char minimum[] = "ALL";
  char text[ISO_MSGS_MESSAGE_LEN];
  char severity[80];
  int code = 0, id = 0;
  while (iso_obtain_msgs(minimum, &code, &id, text, severity) > 0) {
    if (id != imageId || !*text)
      continue;
    if (!joined.empty())
      joined += "; ";
    joined += text;
  }
  return joined;
}

bool listFolder(IsoDir* dir, std::vector<IsoNode*>& children) {
  const std::lock_guard<std::mutex> lock(g_iteratorMutex);
  IsoDirIter* iter = nullptr;
  if (iso_dir_get_children(dir, &iter) < 0)
    return false;
  IsoNode* node = nullptr;
  while (iso_dir_iter_next(iter, &node) == 1)
    children.push_back(node);
  iso_dir_iter_free(iter);
  return true;
}

}  // namespace keln::tk::image::iso
