#include <kelnui/dlgtemplate.h>

#include <map>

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
  registry()[t.id] = &t;
}

const DialogTemplate* FindTemplate(int id) {
  auto it = registry().find(id);
  return it == registry().end() ? nullptr : it->second;
}

}  // namespace ui
