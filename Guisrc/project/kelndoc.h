#pragma once
// CKelnDoc: the project document over the open volume. Start-up registers
// it with the one document template; no project is open after start-up.
//
// SEAM: the volume itself (the disc session, the current track's file
// system, refresh, opening and closing volumes, tracks, files and queries)
// comes with the project document's own build-out.
#include <kelnui/document.h>

namespace project {

class CKelnDoc : public ui::Document {
 public:
  CKelnDoc() = default;
};

}  // namespace project
