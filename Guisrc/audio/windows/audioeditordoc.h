#pragma once
// CAudioEditorDoc: the document of the audio editor's child frame. It holds
// nothing: the view keeps the audio.
#include <kelnui/document.h>

namespace audio {

class CAudioEditorDoc : public ui::Document {};

}  // namespace audio
