// The file-association dialog over temporary XDG folders: the opening
// state read from what is stored, OK writing one entry per type with its
// switches, another program's type left alone, a failed write reported.
#include <app/shellutil/fileassociationdlg.h>
#include <app/shellutil/shellutilids.h>
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>
#include <testsupport/scopedenv.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace app {
namespace {

namespace fs = std::filesystem;
using Dlg = CFileAssociationDlg;

// Points XDG_DATA_HOME and XDG_CONFIG_HOME at fresh folders while an XdgSandbox lives.
// RegisterFileType, QueryFileType and the dialog then read and write only there. The path members
// come before the ScopedEnv members because those read them at construction. RunDialog runs the
// dialog for program "keln" in kFolder under a script and answers its end code. ExecOf reads back
// the command of the desktop entry written for one extension. Each test first sets the stored
// state, then checks the ticks the dialog opens with or the entries that OK leaves.
struct XdgSandbox {
  fs::path data = keln::test::freshFolder("xdg-data");
  fs::path config = keln::test::freshFolder("xdg-config");
  ScopedEnv dataEnv{"XDG_DATA_HOME", data.c_str()};
  ScopedEnv configEnv{"XDG_CONFIG_HOME", config.c_str()};
};

// The space in the name forces the program path to be quoted in each command.
const fs::path kFolder = "/opt/keln dir";

// Answers the text after the first "Exec=" line, or "" when the file or the line is missing. rfind
// at position 0 tests only the line's start.
std::string ExecOf(const fs::path& data, const std::string& ext) {
  std::ifstream in(data / "applications" / ("keln-" + ext + ".desktop"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Exec=", 0) == 0)
      return line.substr(5);
  }
  return {};
}

// Runs the dialog with a script and answers its end code.
int RunDialog(bool firstStart, const std::function<void(ui::Dialog&)>& script) {
  // The script applies only for this one run.
  ui::testing::ScopedServices services;
  services.modal.byTemplate[Dlg::IDD] = script;
  Dlg dlg(firstStart);
  dlg.SetProgram(kFolder, "keln");
  return dlg.DoModal();
}

TEST(FileAssociationDlg, OpeningShowsWhatIsStored) {
  const struct {
    const char* name;
    std::function<void()> setUp;
    // The expected ticks: 1 for checked, 0 for not.
    int volume, iso, batch, automatic, exitAfter;
  } cases[] = {
      {"volume associated, batch not",
       [] { EXPECT_TRUE(Dlg::RegisterFileType("keln", kFolder, "vol", {"/V"})); }, 1, 0, 0, 0, 0},
      {"batch with /X only",
       [] {
         EXPECT_TRUE(Dlg::RegisterFileType("keln", kFolder, "kbf", BatchSwitches(false, true)));
       },
       0, 0, 1, 0, 1},
      {"batch with /A and /X",
       [] {
         EXPECT_TRUE(Dlg::RegisterFileType("keln", kFolder, "kbf", BatchSwitches(true, true)));
       },
       0, 0, 1, 1, 1},
      {"iso owned by another program",
       [] {
         EXPECT_TRUE(Dlg::RegisterFileType("keln", kFolder, "iso", {"/I"}));
         // Another program is the default for the ISO type. The ISO box must open unticked even
         // though an entry for keln exists.
         std::ofstream(fs::path(std::getenv("XDG_CONFIG_HOME")) / "mimeapps.list")
             << "[Default Applications]\napplication/x-cd-image=burner.desktop;\n";
       },
       0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own sandbox, so no stored state carries over between cases.
    XdgSandbox box;
    c.setUp();
    RunDialog(false, [&](ui::Dialog& d) {
      EXPECT_EQ(d.IsDlgButtonChecked(IDC_ASSOC_VOLUME), c.volume);
      EXPECT_EQ(d.IsDlgButtonChecked(IDC_ASSOC_ISO), c.iso);
      EXPECT_EQ(d.IsDlgButtonChecked(IDC_ASSOC_BATCH), c.batch);
      EXPECT_EQ(d.IsDlgButtonChecked(IDC_ASSOC_AUTOMATIC), c.automatic);
      EXPECT_EQ(d.IsDlgButtonChecked(IDC_ASSOC_EXIT), c.exitAfter);
      // The batch options are visible exactly when the batch box is ticked.
      for (int id : {IDC_ASSOC_OPTIONS_TEXT, IDC_ASSOC_AUTOMATIC, IDC_ASSOC_EXIT})
        EXPECT_EQ(d.IsDlgItemVisible(id), c.batch != 0) << id;
    });
  }
}

TEST(FileAssociationDlg, FirstStartTicksAllAndOkWritesEachCommand) {
  XdgSandbox box;
  const int end = RunDialog(true, [](ui::Dialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_ASSOC_VOLUME), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_ASSOC_ISO), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_ASSOC_BATCH), 1);
    // After this click, /A appears in the batch command. /X stays out because Exit is not ticked.
    d.ClickDlgButton(IDC_ASSOC_AUTOMATIC);
    d.ClickDlgButton(ui::IDOK);
  });
  EXPECT_EQ(end, ui::IDOK);
  // The quoted program, its switches, then %f, the desktop-entry placeholder for the opened file.
  EXPECT_EQ(ExecOf(box.data, "vol"), "\"/opt/keln dir/keln\" /V %f");
  EXPECT_EQ(ExecOf(box.data, "iso"), "\"/opt/keln dir/keln\" /I %f");
  EXPECT_EQ(ExecOf(box.data, "kbf"), "\"/opt/keln dir/keln\" /B /D /A %f")
      << "a batch opened from the desktop asks before it runs";
  for (const char* ext : {"vol", "iso", "kbf"})
    EXPECT_TRUE(Dlg::QueryFileType("keln", ext).registered) << ext;
  // Only the batch type gets its own MIME package file, because ISO images already have a type.
  EXPECT_TRUE(fs::exists(box.data / "mime/packages/keln-kbf.xml"));
  EXPECT_FALSE(fs::exists(box.data / "mime/packages/keln-iso.xml")) << ".iso keeps its type";
}

TEST(FileAssociationDlg, UntickingLeavesAnotherProgramsTypeAlone) {
  XdgSandbox box;
  EXPECT_TRUE(Dlg::RegisterFileType("keln", kFolder, "vol", {"/V"}));
  const fs::path list = box.config / "mimeapps.list";
  {
    // Appending keeps the entries that RegisterFileType wrote.
    std::ofstream out(list, std::ios::app);
    out << "[Default Applications]\napplication/x-cd-image=burner.desktop;\n";
  }
  std::stringstream before;
  before << std::ifstream(list).rdbuf();
  RunDialog(false, [](ui::Dialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_ASSOC_ISO), 0);
    d.ClickDlgButton(IDC_ASSOC_VOLUME);  // untick: the program's own entry goes
    d.ClickDlgButton(ui::IDOK);
  });
  std::stringstream after;
  after << std::ifstream(list).rdbuf();
  // The other program's default survives, while every trace of the keln entry for volumes is gone.
  EXPECT_NE(after.str().find("application/x-cd-image=burner.desktop;"), std::string::npos)
      << after.str();
  EXPECT_EQ(after.str().find("keln-vol"), std::string::npos);
  EXPECT_FALSE(Dlg::QueryFileType("keln", "vol").registered);
}

TEST(FileAssociationDlg, BatchBoxShowsAndHidesItsOptions) {
  XdgSandbox box;
  RunDialog(false, [](ui::Dialog& d) {
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_ASSOC_EXIT));
    d.ClickDlgButton(IDC_ASSOC_BATCH);
    EXPECT_TRUE(d.IsDlgItemVisible(IDC_ASSOC_EXIT));
    d.ClickDlgButton(IDC_ASSOC_EXIT);
    d.ClickDlgButton(IDC_ASSOC_BATCH);
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_ASSOC_EXIT));
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_ASSOC_EXIT), 1) << "hiding keeps the tick";
  });
}

TEST(FileAssociationDlg, FailedWriteIsReported) {
  XdgSandbox box;
  const fs::path notAFolder = box.config / "file";
  std::ofstream(notAFolder) << "x";
  // This overrides the sandbox's setting. Any write under the config home now fails, because the
  // path is a regular file.
  ScopedEnv broken("XDG_CONFIG_HOME", notAFolder.c_str());
  ui::testing::ScopedServices services;
  services.modal.byTemplate[Dlg::IDD] = [](ui::Dialog& d) { d.ClickDlgButton(ui::IDOK); };
  Dlg dlg(true);
  dlg.SetProgram(kFolder, "keln");
  // A failed write is reported in a box but still ends the dialog with IDOK.
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  EXPECT_NE(services.boxes.shown[0].text.find(".vol"), std::string::npos);
}

}  // namespace
}  // namespace app
