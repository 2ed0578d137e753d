#include <app/common/product.h>
#include <app/settings/stringresources.h>
#include <resource/strings.h>

namespace app {

std::optional<std::string> LoadStringResource(int id) {
  switch (id) {
    case res::IDS_APP_TITLE:
      return std::string(kProductTitle);
    default:
      return std::nullopt;
  }
}

}  // namespace app
