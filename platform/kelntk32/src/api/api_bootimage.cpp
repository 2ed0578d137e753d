// Entry point: a boot image made from the disk in a removable drive or from
// an image file.

#include "core/barrier.h"
#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "core/userfiles.h"
#include "devices/sectorcopy.h"
#include "jobs/outputfile.h"

#include <kelntk32/engine.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

using namespace keln::tk;
namespace fs = std::filesystem;

namespace {

// Drive texts are compared without their colon and without regard to case.
std::string driveKey(std::string text) {
  // Only one trailing colon is removed. For example, "d:" and "D" both give "D", and an empty text
  // stays empty.
  if (!text.empty() && text.back() == ':')
    text.pop_back();
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Declared here so that the entry points below can call it before its definition.
int makeBootImage(const char* function, TKError_t* err, const char* driveText,
                  const char* outputFile, uint32_t flags);

}  // namespace

extern "C" {

int tk_createbootimage(uint16_t mode, TKError_t* err, const char* driveText,
                       const char* outputFile) {
  TK_TRACE(TA(mode), TA(driveText), TA(outputFile));
  // Flags 0 go to existingFrom, which decides what happens to an output file that already exists.
  return makeBootImage(__func__, err, driveText, outputFile, 0);
}

int tk_createbootimage_ex(uint16_t mode, TKError_t* err, const char* driveText,
                          const char* outputFile, uint32_t flags) {
  TK_TRACE(TA(mode), TA(driveText), TA(outputFile), TA(flags));
  return makeBootImage(__func__, err, driveText, outputFile, flags);
}

}  // extern "C"

namespace {

int makeBootImage(const char* function, TKError_t* err, const char* driveText,
                  const char* outputFile, uint32_t flags) {
  return guarded(function, err, 0, [&] {
    const std::string drive = driveText ? driveText : "";
    const std::string output = outputFile ? outputFile : "";
    fs::path source, target;
    std::string from;
    // Only the lookup of the source and the target runs inside EngineCore::run. The copy below
    // works on the paths resolved here after run has returned.
    const int found = EngineCore::instance().run(function, err, [&](EngineState& s) {
      if (drive.empty() || output.empty())
        return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                    format("%s: the drive and the output file are needed", function));
      // A relative output name is taken from the working folder.
      target = fs::path(output).is_absolute() ? fs::path(output) : s.workingFolder / output;
      // Removable drives are searched first, so a drive text wins over an image file of the same
      // name. Only disk devices with a drive text take part.
      for (const Device& d : s.world.devices) {
        if (d.kind != kKindDisk || d.drive.empty() || driveKey(d.drive) != driveKey(drive))
          continue;
        const Disc* disk = d.disc.empty() ? nullptr : s.world.findDisc(d.disc);
        // A matching drive without a disc fails here; the text is not then tried as a file.
        if (!disk)
          return fail(
              err, TK_CLASS_ENGINE, TK_ERR_NO_BOOT_DISK,
              format("%s: there is no disk in the removable drive %s", function, d.drive.c_str()));
        source = s.stateFolder / "discs" / disk->image;
        from = "the disk in " + d.drive;
        return 1;
      }
      // When no drive matches, the text is taken as an image file path, relative to the working
      // folder unless it is absolute.
      const fs::path file =
          fs::path(drive).is_absolute() ? fs::path(drive) : s.workingFolder / drive;
      std::error_code ec;
      if (!fs::is_regular_file(file, ec))
        return fail(err, TK_CLASS_ENGINE, TK_ERR_NO_BOOT_DISK,
                    format("%s: \"%s\" is neither a removable drive nor an image file", function,
                           drive.c_str()));
      source = file;
      from = file.string();
      return 1;
    });
    if (!found)
      return 0;
    // O_NONBLOCK keeps open from waiting on a FIFO or a device. fstat then turns away anything
    // that is not a regular file, as well as empty files.
    const int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    const bool usable = in >= 0 && ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    if (!usable) {
      if (in >= 0)
        ::close(in);
      return fail(err, TK_CLASS_ENGINE, TK_ERR_NO_BOOT_DISK,
                  format("%s: %s holds no data for a boot image", function, from.c_str()));
    }
    keln::UserFile out;
    Failure f;
    std::string error;
    // The size comes from the fstat above. Exactly that many bytes are copied from offset 0 of the
    // source to offset 0 of the output.
    const uint64_t bytes = static_cast<uint64_t>(st.st_size);
    bool ok = jobs::openOutput(out, target, existingFrom(flags), f);
    // The copy is skipped when openOutput already failed and filled `f`. A failed copy is recorded
    // in `f` as a file I/O failure.
    if (ok && copyBytes(in, 0, out.fd(), 0, bytes, {}, error) != CopyEnd::Done)
      ok = refuse(f, TK_ERR_FILE_IO, from + ": " + error);
    ::close(in);
    // commitOutput runs only when opening and copying both succeeded. Any failure is reported from
    // `f`, prefixed with the function name.
    if (!ok || !jobs::commitOutput(out, bytes, f))
      return fail(err, f.errorClass, f.code, std::string(function) + ": " + f.text);
    EngineCore::instance().writeLine("Boot image made from " + from + ": " + target.string());
    return 1;
  });
}

}  // namespace
