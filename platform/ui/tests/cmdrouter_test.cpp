// The command router: routing order, update rules, a command without a
// handler disabled, the re-check at dispatch and its refusals told to the
// owner, accelerators and tool tips.
#include <gtest/gtest.h>
#include <kelnui/cmdrouter.h>

#include <QAction>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

using ui::CmdTarget;
using ui::CmdUI;
using ui::CommandRouter;

namespace {

// A target whose map the test writes, recording who handled what.
class Target : public CmdTarget {
 public:
  Target(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void Handle(int id) {
    OnCommand(id, [this, id] { log_->push_back(name_ + ":" + std::to_string(id)); });
  }
  void HandleRange(int first, int last) {
    OnCommandRange(first, last,
                   [this](int id) { log_->push_back(name_ + ":" + std::to_string(id)); });
  }
  void Rule(int id, bool enable, int check = 0, const char* text = nullptr) {
    OnUpdateCommandUI(id, [=](CmdUI& u) {
      u.Enable(enable);
      u.SetCheck(check);
      if (text)
        u.SetText(text);
    });
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

struct Chain {
  std::vector<std::string> log;
  Target view{"view", &log}, doc{"doc", &log}, frame{"frame", &log}, app{"app", &log};
  CommandRouter router{[this] { return std::vector<CmdTarget*>{&view, &doc, &frame, &app}; }};
};

}  // namespace

TEST(CommandRouter, FirstHandlerInRoutingOrderRuns) {
  Chain c;
  c.app.Handle(100);
  c.frame.Handle(100);
  c.doc.HandleRange(200, 210);
  c.app.Handle(205);
  EXPECT_TRUE(c.router.Dispatch(100));
  EXPECT_TRUE(c.router.Dispatch(205));
  EXPECT_EQ(c.log, (std::vector<std::string>{"frame:100", "doc:205"}));
}

TEST(CommandRouter, StateTable) {
  Chain c;
  c.app.Handle(1);                       // handler, no rule
  c.view.Rule(2, false);                 // rule only, disabled
  c.doc.Rule(3, true, 1, "Relabelled");  // rule with check and text
  c.app.Handle(3);
  c.view.Rule(4, false);  // the first rule in the chain wins
  c.frame.Rule(4, true);
  c.app.Handle(4);
  struct Row {
    int id;
    bool enabled;
    int check;
    const char* text;
  } rows[] = {
      {1, true, 0, nullptr},  {2, false, 0, nullptr},  {3, true, 1, "Relabelled"},
      {4, false, 0, nullptr}, {99, false, 0, nullptr},  // no handler anywhere: disabled
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    ui::CommandState s = c.router.Query(r.id);
    EXPECT_EQ(s.enabled, r.enabled);
    EXPECT_EQ(s.check, r.check);
    EXPECT_EQ(s.text.has_value(), r.text != nullptr);
    if (r.text) {
      EXPECT_EQ(*s.text, r.text);
    }
  }
}

TEST(CommandRouter, DispatchChecksTheRuleAgain) {
  // A menu shown while the command was enabled must not run it once the
  // rule has turned it off.
  Chain c;
  bool allowed = true;
  c.frame.Handle(7);
  struct Gate : CmdTarget {
    explicit Gate(bool* allowed) {
      OnUpdateCommandUI(7, [allowed](CmdUI& u) { u.Enable(*allowed); });
    }
  } gate(&allowed);
  CommandRouter router([&] { return std::vector<CmdTarget*>{&gate, &c.frame}; });
  QWidget owner;
  QAction* action = router.Action(7, "Seven", &owner);
  router.UpdateActions();
  EXPECT_TRUE(action->isEnabled());
  allowed = false;
  action->trigger();  // the action still looks enabled
  EXPECT_TRUE(c.log.empty());
  EXPECT_FALSE(action->isEnabled()) << "a dispatch refreshes the actions";
  allowed = true;
  EXPECT_TRUE(router.Dispatch(7));
  EXPECT_EQ(c.log, std::vector<std::string>{"frame:7"});

  // A refusal is told to the owner, which may say why; a command that ran
  // is not.
  std::vector<int> refused;
  router.SetRefusalHandler([&](int id) { refused.push_back(id); });
  allowed = false;
  EXPECT_FALSE(router.Dispatch(7));
  EXPECT_FALSE(router.Dispatch(99)) << "nothing handles it";
  allowed = true;
  EXPECT_TRUE(router.Dispatch(7));
  EXPECT_EQ(refused, (std::vector<int>{7, 99}));
}

// A command handled without any rule in its chain is enabled whatever its
// handler needs: the walk over a chain names each such command once, a
// handler's range id by id, and a rule anywhere in the chain (a range of
// rules too) settles it.
TEST(CommandRouter, CommandsWithoutRuleNamesEachHandledCommandNoRuleCovers) {
  Chain c;
  c.view.Handle(1);
  c.frame.Rule(1, true);  // ruled further along the chain
  c.app.Handle(2);        // no rule anywhere
  c.doc.HandleRange(10, 12);
  c.doc.Rule(11, false);
  c.frame.Handle(2);  // the same command twice is named once
  struct Ranged : CmdTarget {
    Ranged() {
      OnCommand(20, [] {});
      OnUpdateCommandUIRange(19, 21, [](CmdUI&) {});
    }
  } ranged;
  EXPECT_EQ(ui::CommandsWithoutRule(c.router.Targets()), (std::vector<int>{2, 10, 12}));
  EXPECT_EQ(ui::CommandsWithoutRule({&ranged, nullptr}), std::vector<int>{});
  EXPECT_EQ(ranged.HandledRanges(), (std::vector<std::pair<int, int>>{{20, 20}}));
}

TEST(CommandRouter, AcceleratorsAndToolTipsById) {
  Chain c;
  c.frame.Handle(32771);
  c.router.AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_W), 32771);
  c.router.SetCommandText(32771, "Write the project to a disc\nWrite Project");
  EXPECT_EQ(c.router.AcceleratorCommand(QKeySequence(Qt::CTRL | Qt::Key_W)), 32771);
  EXPECT_EQ(c.router.AcceleratorCommand(QKeySequence(Qt::CTRL | Qt::Key_Q)), 0);
  EXPECT_EQ(c.router.Prompt(32771), "Write the project to a disc");
  EXPECT_EQ(c.router.ToolTip(32771), "Write Project");
  EXPECT_EQ(c.router.ToolTip(1), "");

  QWidget window;
  c.router.InstallAccelerators(&window);
  QAction* action = c.router.Action(32771, "&Write", &window);
  EXPECT_EQ(action->toolTip().toStdString(), "Write Project");
  EXPECT_EQ(action->statusTip().toStdString(), "Write the project to a disc");
  EXPECT_TRUE(action->text().startsWith("&Write\t"));
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(c.log, std::vector<std::string>{"frame:32771"});
}
