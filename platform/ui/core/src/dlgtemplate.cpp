/*
 * Keeps a process-wide map from dialog id to registered DialogTemplate addresses, with lookups
 * that either return null or throw. It also holds one swappable text source that can replace a
 * template's literal text by text id. A registration stores the template's address, not a copy, so
 * the template must outlive every lookup.
 */
#include <kelnui/dlgtemplate.h>

#include <atomic>
#include <map>
#include <stdexcept>

namespace ui {

const ControlTemplate* DialogTemplate::find(int controlId) const {
  for (const auto& c : controls) {
    if (c.id == controlId)
      return &c;
  }
  return nullptr;
}

namespace {
// Function-local so registrations from static constructors in any order work.
std::map<int, const DialogTemplate*>& registry() {
  static std::map<int, const DialogTemplate*> r;
  return r;
}
}  // namespace

void RegisterTemplate(const DialogTemplate& t) {
  // emplace leaves an existing entry in place and reports false, so a second template with the
  // same id is refused instead of replacing the first.
  if (!registry().emplace(t.id, &t).second) {
    throw std::logic_error("dialog template " + std::to_string(t.id) +
                           " is registered twice: each dialog id names one template");
  }
}

const DialogTemplate* FindTemplate(int id) {
  auto it = registry().find(id);
  return it == registry().end() ? nullptr : it->second;
}

const DialogTemplate& TemplateById(int id) {
  if (const DialogTemplate* t = FindTemplate(id))
    return *t;
  throw std::logic_error("no dialog template " + std::to_string(id) +
                         " is registered: register it with a TemplateRegistration");
}

std::vector<const DialogTemplate*> RegisteredTemplates() {
  std::vector<const DialogTemplate*> all;
  // The map iterates in ascending id order, so the result comes out sorted by id.
  for (const auto& entry : registry())
    all.push_back(entry.second);
  return all;
}

namespace {
std::atomic<TemplateTextSource> g_textSource{nullptr};
}  // namespace

void SetTemplateTextSource(TemplateTextSource source) {
  g_textSource.store(source);
}

std::string TemplateText(int textId, const std::string& literal) {
  const TemplateTextSource source = g_textSource.load();
  // A text id of 0, or no source set, always gives the literal.
  if (textId == 0 || !source)
    return literal;
  const char* text = source(textId);
  // A null or empty string from the source also falls back to the literal.
  return text && *text ? std::string(text) : literal;
}

}  // namespace ui
