/*
 * Fills the placeholder of a numbered title text with the application name.
 */
#include <app/dialogs/messagetitle.h>

#include <kelnui/services.h>

#include <app/common/apptexts.h>

namespace app {

std::string MessageTitle(int titleTextId) {
  return FillText(UiText(titleTextId), ui::AppName());
}

}  // namespace app
