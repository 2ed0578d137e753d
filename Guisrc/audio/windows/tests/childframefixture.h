#pragma once
// What a test of the editor's child frame needs around it: a main window
// holding a document template that makes the frame, its document and its
// view (each view over a fake sound device, kept for the test), and a
// caller window that notes the close messages it is sent.
#include <audio/windows/audioeditorchildframe.h>
#include <audio/windows/audioeditordoc.h>
#include <audio/windows/viewaudioeditor.h>
#include <controls/audio/testing/fakewavedevice.h>
#include <gtest/gtest.h>
#include <kelnui/doctemplate.h>
#include <kelnui/mdiframewnd.h>
#include <kelnui/messages.h>
#include <kelnui/wnd.h>

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio::test {

class CallerWindow : public ui::Wnd {
 public:
  CallerWindow() {
    AttachWidget(new QWidget);
    OnMessage(ui::WM_AUDIOEDITOR_CLOSED, [this](ui::WPARAM w, ui::LPARAM l) {
      closed.push_back(static_cast<int32_t>(w));
      EXPECT_EQ(l, 0);
      return ui::LRESULT{0};
    });
  }
  // The caller values of the close messages, in order.
  std::vector<int32_t> closed;
};

class ChildFrameHost {
 public:
  ChildFrameHost() {
    EXPECT_TRUE(main.LoadFrame("Keln"));
    editors.SetMainFrame(&main);
  }

  // A new document in its child frame, which loads `path` for `caller`;
  // null when the template made none. The load has ended on return.
  CAudioEditorChildFrame* Open(const std::string& path, const ui::HWND& caller, int32_t value) {
    ui::Document* doc = editors.OpenDocumentFile("");
    auto* frame =
        doc ? dynamic_cast<CAudioEditorChildFrame*>(editors.FramesOf(doc).front()) : nullptr;
    if (frame && frame->OpenFile(path, caller, value) == 1) {
      frame->GetView()->Session().Wait();
      frame->GetView()->Tick();
    }
    return frame;
  }

  ui::MDIFrameWnd main;
  // The devices of the views made, in order; each goes with its view.
  std::vector<keln::controls::testing::FakeWaveDevice*> devices;
  ui::MultiDocTemplate editors{
      0, "Audio Editor", [] { return std::make_unique<CAudioEditorDoc>(); },
      [] { return std::make_unique<CAudioEditorChildFrame>(); },
      [this] {
        auto device = std::make_unique<keln::controls::testing::FakeWaveDevice>();
        devices.push_back(device.get());
        return std::make_unique<CViewAudioEditor>(std::move(device));
      }};
};

}  // namespace audio::test
