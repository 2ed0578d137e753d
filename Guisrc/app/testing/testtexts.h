/*
 * Serves UI and help texts from two process-wide maps, looked up by id through uiGet and helpGet,
 * which ScopedTexts puts into text-function records and registers with the app.
 */
#pragma once
// A small text table registered as the UI and help texts for a test.
#include <langmod/textfunc.h>

#include <map>
#include <string>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>

namespace apptest {

// Returned by reference so a test can add or change entries; the map lives for the whole process,
// so such changes outlast any ScopedTexts.
inline std::map<int, std::string>& uiTable() {
  static std::map<int, std::string> t = {
      {app::IDS_OK, "OK"},
      {app::IDS_CANCEL, "Cancel"},
      {app::IDS_YES, "&Yes"},
      {app::IDS_NO, "&No"},
      {app::IDS_TITLE_ERROR, "%s ERROR"},
      {app::IDS_TITLE_MESSAGE, "%s MESSAGE"},
      {app::IDS_TITLE_QUESTION, "%s QUESTION"},
      {app::IDS_TITLE_WARNING, "%s WARNING"},
  };
  return t;
}

inline std::map<int, std::string>& helpTable() {
  static std::map<int, std::string> t = {{1425, "No help is available for this item."}};
  return t;
}

inline const char* uiGet(int id) {
  auto it = uiTable().find(id);
  // An unknown id gives an empty string, not null.
  return it == uiTable().end() ? "" : it->second.c_str();
}

inline const char* helpGet(int id) {
  auto it = helpTable().find(id);
  return it == helpTable().end() ? "" : it->second.c_str();
}

// Registers both tables for its lifetime.
struct ScopedTexts {
  // Passes the addresses of its own members, so the object has to stay alive while registered.
  ScopedTexts() {
    ui.txt_get = &uiGet;
    help.txt_get = &helpGet;
    app::RegisterUiTexts(&ui);
    app::RegisterHelpTexts(&help);
  }
  ~ScopedTexts() {
    app::RegisterUiTexts(nullptr);
    app::RegisterHelpTexts(nullptr);
  }
  STextFunc ui{};
  STextFunc help{};
};

}  // namespace apptest
