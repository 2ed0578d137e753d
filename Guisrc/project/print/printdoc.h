#pragma once
// CPrintDoc: the print window's document of drawn objects, in three lists,
// with a selector naming the list that new texts go to (the second from
// the start). The window itself draws from its frame's texts, not from a
// document, so it makes none.
#include <kelnui/document.h>
#include <project/print/drawobject.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace project {

class CPrintDoc : public ui::Document {
 public:
  using ObjectList = std::vector<std::unique_ptr<CDrawObject>>;
  static constexpr int kListCount = 3;
  // The lists grow by this many entries at a time.
  static constexpr size_t kListBlock = 10;

  // While the selector is 2, puts a new object holding `text` at the head
  // of the second list and answers it; with any other selector nothing is
  // made and the answer is null.
  CDrawObject* AddText(const std::string& text);
  void SetListSelector(int selector) { selector_ = selector; }
  int GetListSelector() const { return selector_; }

  // The objects of list 1, 2 or 3, the head first; std::out_of_range for
  // another number.
  const ObjectList& Objects(int list) const;

 private:
  std::array<ObjectList, kListCount> lists_;
  int selector_ = 2;
};

}  // namespace project
