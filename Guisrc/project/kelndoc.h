#pragma once
// CKelnDoc: the project document over the open volume. Start-up registers
// it with the one document template; no project is open after start-up.
//
// In this build it holds no volume: it is the document the template makes.
#include <kelnui/document.h>

namespace project {

class CKelnDoc : public ui::Document {
 public:
  CKelnDoc() = default;
};

}  // namespace project
