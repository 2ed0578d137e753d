#pragma once
// CDrawObject: one object of the print document's lists, a text to draw.
#include <string>
#include <utility>

namespace project {

class CDrawObject {
 public:
  explicit CDrawObject(std::string text) : text_(std::move(text)) {}

  const std::string& GetText() const { return text_; }

 private:
  std::string text_;
};

}  // namespace project
