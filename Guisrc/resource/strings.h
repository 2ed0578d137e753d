#pragma once
// The program's string resources by number: texts that belong to the
// program itself rather than to a language module.

namespace res {

inline constexpr int IDS_APP_TITLE = 57344;  // the application's title

}  // namespace res
