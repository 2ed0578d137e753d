/*
 * Adds texts to the second of a CPrintDoc's three lists while the selector is 2, and hands out the
 * lists by number. Each list's capacity is raised by hand, kListBlock entries at a time, before an
 * insert that would fill it.
 */
#include <project/print/printdoc.h>

#include <stdexcept>

namespace project {

CDrawObject* CPrintDoc::AddText(const std::string& text) {
  if (selector_ != 2)
    return nullptr;
  ObjectList& list = lists_[1];
  // A full list grows to exactly ten more places (10, 20, 30, ...), so the insert that follows
  // never reallocates by itself.
  if (list.size() == list.capacity())
    list.reserve(list.capacity() + kListBlock);
  return list.insert(list.begin(), std::make_unique<CDrawObject>(text))->get();
}

const CPrintDoc::ObjectList& CPrintDoc::Objects(int list) const {
  if (list < 1 || list > kListCount)
    throw std::out_of_range("print document list " + std::to_string(list));
  return lists_[static_cast<size_t>(list - 1)];
}

}  // namespace project
