/*
 * Keeps the registered UI and help tables in two file-level pointers and hands out each table's
 * lookup function, or one that answers an empty string while no table or no function is there.
 * Registering UI texts also points the dialog templates' text source at the same lookup. UiText
 * and HelpText copy the answer at once, and FillText and FillNumber replace only the first
 * placeholder.
 */
#include <app/common/apptexts.h>
#include <kelnui/dlgtemplate.h>

namespace app {

namespace {
const STextFunc* g_ui = nullptr;
const STextFunc* g_help = nullptr;

const char* noText(int) {
  return "";
}

TxtGetFn getter(const STextFunc* t) {
  return t && t->txt_get ? t->txt_get : &noText;
}

// Templates' text ids are looked up in the registered UI texts.
const char* templateText(int id) {
  return UiTextFunction()(id);
}

std::string copy(const char* s) {
  return s ? std::string(s) : std::string();
}
}  // namespace

void RegisterUiTexts(const STextFunc* table) {
  g_ui = table;
  // A null table clears the templates' source instead of leaving templateText answering empty
  // strings.
  ui::SetTemplateTextSource(table ? &templateText : nullptr);
}
void RegisterHelpTexts(const STextFunc* table) {
  g_help = table;
}

TxtGetFn UiTextFunction() {
  return getter(g_ui);
}
TxtGetFn HelpTextFunction() {
  return getter(g_help);
}

std::string UiText(int id) {
  return copy(UiTextFunction()(id));
}
std::string HelpText(int id) {
  return copy(HelpTextFunction()(id));
}

std::string FillText(const std::string& format, const std::string& arg) {
  std::string out = format;
  size_t at = out.find("%s");
  if (at != std::string::npos)
    out.replace(at, 2, arg);
  return out;
}

std::string FillNumber(const std::string& format, int number) {
  std::string out = format;
  size_t at = out.find("%d");
  if (at != std::string::npos)
    out.replace(at, 2, std::to_string(number));
  return out;
}

}  // namespace app
