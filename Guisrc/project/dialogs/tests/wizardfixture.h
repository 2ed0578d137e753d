#pragma once
// The new-project wizard run by the document over the real engine: the
// document fixture with a settings record, a settings file, the real
// dialog factories and scripted UI services for the wizard's own windows;
// helpers that act on controls as the user does.
#include <app/settings/gensettings.h>
#include <app/settings/guisettings.h>
#include <kelnui/testing/scriptedui.h>
#include <win/profilefile.h>

#include <QComboBox>
#include <QTabBar>

#include <cstring>
#include <functional>
#include <string>

#include <project/dialogs/newprjdlg.h>
#include <project/dialogs/projectdialogs.h>
#include <project/model/tests/docfixture.h>

namespace project::test {

// The user picks a row of a drop-down list.
inline void ChooseRow(ui::Dialog& d, int id, int row) {
  auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(id));
  ASSERT_NE(combo, nullptr) << id;
  combo->setCurrentIndex(row);
  emit combo->activated(row);
}

// The user picks a tab.
inline void ChooseTab(ui::Dialog& d, int id, int index) {
  QWidget* w = d.GetDlgItem(id);
  QTabBar* bar = w ? w->findChild<QTabBar*>() : nullptr;
  ASSERT_NE(bar, nullptr) << id;
  bar->setCurrentIndex(index);
}

inline std::vector<std::string> TabTexts(ui::Dialog& d, int id) {
  std::vector<std::string> texts;
  ui::TabCtrl tabs = d.Tab(id);
  for (int i = 0; i < tabs.GetItemCount(); ++i)
    texts.push_back(tabs.GetItemText(i));
  return texts;
}

class WizardTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    ASSERT_TRUE(app::LoadGuiSettings(profile, &settings));
    std::strncpy(settings.WorkingDirectory, work.c_str(), sizeof settings.WorkingDirectory - 1);
    dialogs = MakeDocumentDialogs([this] {
      return NewProjectContext{&settings, &profile, api_.get(), createBootImage};
    });
  }
  // The wizard as the document's New Project operation runs it, with a
  // script for its modal run.
  bool RunNewProject(int32_t type, std::function<void(CNewPrjDlg&)> script, std::string& path) {
    services_.modal.byTemplate[CNewPrjDlg::IDD] = [script](ui::Dialog& d) {
      script(dynamic_cast<CNewPrjDlg&>(d));
    };
    host.projectType = type;
    return MakeDoc().NewProject(path);
  }

  ui::testing::ScopedServices services_;
  std::function<std::string()> createBootImage;
  app::SGuiSettings settings{};
  keln::win::ProfileFile profile{work / "KELN.INI"};
};

}  // namespace project::test
