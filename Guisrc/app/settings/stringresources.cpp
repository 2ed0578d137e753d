/*
 * Gives fixed English texts for the resource numbers it knows, with the title taken from
 * kProductTitle. Every other number gives nullopt, which CKelnPersistence treats as a missing
 * name.
 */
#include <app/common/product.h>
#include <app/settings/stringresources.h>
#include <resource/strings.h>

namespace app {

std::optional<std::string> LoadStringResource(int id) {
  switch (id) {
    case res::IDS_APP_TITLE:
      return std::string(kProductTitle);
    case res::IDS_KIND_BLURAY_ROM:
      return "Blu-ray ROM";
    case res::IDS_KIND_HDDVD_ROM:
      return "HD DVD-ROM";
    case res::IDS_KIND_DVD_ROM:
      return "DVD-ROM";
    case res::IDS_KIND_AUDIO:
      return "audio";
    case res::IDS_KIND_MODE1:
      return "mode 1 (CD-ROM)";
    case res::IDS_KIND_MODE2:
      return "mode 2 (CD-ROM XA)";
    case res::IDS_CAPTION_ERROR:
      return "Error";
    case res::IDS_CAPTION_WARNING:
      return "Warning";
    default:
      return std::nullopt;
  }
}

}  // namespace app
