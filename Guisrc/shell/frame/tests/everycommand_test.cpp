// Every command of every frame and view has an update rule: a command that
// a target handles with no rule anywhere in its window's chain is enabled
// whenever it is handled, whatever its handler needs (Split at Markers ran
// during a load and wrote one file's audio over another). The walk goes
// over the chains as the router asks them: the main frame alone and with
// each pane of a project window active, the print window, the audio editor
// in its window and as a child frame, and the source frame's views.
#include <audio/windows/audioeditorframewnd.h>
#include <audio/windows/tests/childframefixture.h>
#include <audio/windows/viewaudioeditor.h>
#include <controls/audio/testing/audiofixtures.h>
#include <controls/audio/testing/fakewavedevice.h>
#include <gtest/gtest.h>
#include <kelnui/cmdtarget.h>
#include <kelnui/doctemplate.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/view.h>
#include <project/print/printframe.h>
#include <project/views/explorerview.h>
#include <project/views/sourceframewnd.h>
#include <project/views/trackview.h>
#include <project/views/viewdiscinfotree.h>
#include <resource/commands.h>

#include <QMainWindow>

#include <string>
#include <typeinfo>
#include <vector>

#include <shell/frame/tests/mainframe_fixture.h>

namespace shell {
namespace {

namespace fs = std::filesystem;

// The chain's commands without a rule, named by the targets that handle them.
std::string Unruled(const std::vector<ui::CmdTarget*>& chain) {
  std::string out;
  for (int id : ui::CommandsWithoutRule(chain)) {
    out += "\n  " + std::to_string(id) + " handled by";
    for (ui::CmdTarget* t : chain) {
      if (t && t->HasCommand(id))
        out += std::string(" ") + typeid(*t).name();
    }
  }
  return out;
}

class EveryCommand : public test::MainFrameTest {};

TEST_F(EveryCommand, HasAnUpdateRuleInEveryWindow) {
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* main = keln.MainFrame();
  EXPECT_EQ(Unruled(main->Router().Targets()), "") << "the main frame without a project";

  // A project window: each of its panes active in turn.
  ASSERT_TRUE(test::NewProject(keln, 20, "Every"));
  ui::MultiDocTemplate* projects = keln.DocTemplate();
  ASSERT_NE(projects->GetFirstDocument(), nullptr);
  for (ui::MDIChildWnd* child : projects->FramesOf(projects->GetFirstDocument())) {
    ASSERT_FALSE(child->GetViews().empty());
    for (ui::View* view : child->GetViews()) {
      child->SetActiveView(view, false);
      ASSERT_EQ(child->GetActiveView(), view);
      EXPECT_EQ(Unruled(main->Router().Targets()), "")
          << "with " << typeid(*view).name() << " active";
    }
  }

  // The print window of the project.
  const fs::path folder = keln::test::freshFolder("every-print");
  keln.OpenPrintWindow(folder.string(), "Every", "1. Tide\t4:12", "");
  project::CPrintFrame* print = keln.PrintFrame();
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(Unruled(print->Router().Targets()), "") << "the print window";
  print->Window()->close();

  // The audio editor in its window, both kinds, and as a child frame.
  const fs::path take = folder / "take.wav";
  keln::controls::testing::WriteToneWave(take, {44100, 2, 16, 0.2});
  for (bool standAlone : {true, false}) {
    audio::CAudioEditorFrameWnd* editor = audio::CAudioEditorFrameWnd::Create(
        standAlone, main->GetSafeHwnd(),
        std::make_unique<keln::controls::testing::FakeWaveDevice>());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Unruled(editor->Router().Targets()), "") << "the editor, stand-alone " << standAlone;
    editor->Window()->close();
  }
  {
    audio::test::ChildFrameHost host;
    audio::test::CallerWindow caller;
    audio::CAudioEditorChildFrame* child = host.Open(take.string(), caller.Handle(), 1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Unruled(child->Router().Targets()), "") << "the editor's child frame";
  }

  // The source frame's views, each with its own map.
  QMainWindow host;
  project::CSourceFrameWnd source(nullptr, project::DiscInfoViewPanes(nullptr));
  ASSERT_TRUE(source.Create(&host, {}));
  source.SwitchView(project::CSourceFrameWnd::kTrackView);
  for (ui::View* view :
       {static_cast<ui::View*>(source.Explorer()), static_cast<ui::View*>(source.Tracks()),
        source.Tracks()->TreePane(), source.Tracks()->ListPane()}) {
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Unruled({view}), "") << typeid(*view).name();
  }
  keln.ExitInstance();
}

}  // namespace
}  // namespace shell
