// The project-to-DDP dialog offscreen: the proposed name, the name check
// after every change of the name and of the destination, the enabling of
// the delivery options, the password's length and what OK hands on.
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <app/testing/englishtexts.h>
#include <langmod/textfunc.h>
#include <filesystem>
#include <map>

#include <app/common/apptexts.h>
#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/shellutilids.h>
#include <shell/mastering/masteringids.h>
#include <shell/mastering/projecttoddpdlg.h>

namespace shell {
namespace {

namespace fs = std::filesystem;

// The text lookup the fixture registers: it maps the five message ids the tests compare against to
// short fixed strings, and every other id gets an empty string. The strings live in a
// function-local static map, so the returned c_str pointers stay valid after the call.
const char* uiText(int id) {
  static const std::map<int, std::string> table = {
      {IDS_DDP_NAME_EXISTS, "exists"},
      {IDS_DDP_NAME_MISSING, "missing"},
      {IDS_DDP_NAME_NOT_ONE, "not one name"},
      {IDS_DDP_NAME_UNREADABLE, "cannot look up: %s"},
      {app::IDS_FOLDER_FIELD_NO_FOLDER, "There is no folder %s."},
  };
  auto it = table.find(id);
  return it == table.end() ? "" : it->second.c_str();
}

// Each test gets a fresh destination that already holds DDP_Song_000 and DDP_Song_001. For the
// project "Song" the first free set name is therefore DDP_Song_002, which the tests expect as the
// proposal.
class ProjectToDDPDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Once registered, app::UiText resolves through uiText. TearDown passes nullptr so that later
    // tests, such as the layout tests on the English texts, no longer see these strings.
    texts_.txt_get = &uiText;
    app::RegisterUiTexts(&texts_);
    dest_ = keln::test::freshFolder("dest");
    fs::create_directory(dest_ / "DDP_Song_000");
    fs::create_directory(dest_ / "DDP_Song_001");
  }
  void TearDown() override { app::RegisterUiTexts(nullptr); }

  // Runs the dialog with `script`; its result.
  int Run(const std::function<void(ui::Dialog&)>& script, CProjectToDDPDlg::Context context = {}) {
    // The script is installed under the dialog's template id, so DoModal runs it instead of
    // waiting for a user. dlg_ is kept as a member so that Choice() can still be read after
    // DoModal returns.
    services_.modal.byTemplate[CProjectToDDPDlg::IDD] = script;
    dlg_ = std::make_unique<CProjectToDDPDlg>(dest_.string(), "Song", std::move(context));
    return dlg_->DoModal();
  }
  // The note under the name field; an empty note means the name is accepted.
  static std::string Message(ui::Dialog& d) { return d.GetDlgItemText(IDC_PRJDDP_MESSAGE); }

  ui::testing::ScopedServices services_;
  STextFunc texts_{};
  fs::path dest_;
  std::unique_ptr<CProjectToDDPDlg> dlg_;
};

TEST_F(ProjectToDDPDlgTest, TheNameIsCheckedAfterEveryChange) {
  const fs::path other = keln::test::freshFolder("other");
  fs::create_directory(other / "DDP_Song_002");
  // The chooser's script selects `other` and confirms, so the Browse click further down sets the
  // destination to `other`.
  services_.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(static_cast<app::CDirSelectionDlg&>(d).FolderTree()->SelectPath(other.string()));
    d.ClickDlgButton(ui::IDOK);
  };
  struct Step {
    std::string name;
    std::string message;
  };
  // Each name is typed in turn. An empty name is missing, and DDP_Song_001 already exists in
  // dest_. A separator, "..", or a newline makes the text not one folder name. 300 characters are
  // more than the file system takes, so the lookup fails and the system's error text fills the %s.
  // DDP_Song_009 is free.
  const Step steps[] = {
      {"", "missing"},
      {"DDP_Song_001", "exists"},
      {"../up", "not one name"},
      {"a/b", "not one name"},
      {"..", "not one name"},
      {"bad\nname", "not one name"},
      {std::string(300, 'x'), "cannot look up: File name too long"},
      {"DDP_Song_009", ""},
  };
  // On entry the proposal is the first free name, there is no note, and OK is enabled.
  const int result = Run([&](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_PRJDDP_SET_NAME), "DDP_Song_002");
    EXPECT_EQ(Message(d), "");
    EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));
    for (const Step& s : steps) {
      d.SetDlgItemText(IDC_PRJDDP_SET_NAME, s.name);
      EXPECT_EQ(Message(d), s.message) << s.name;
      // OK is enabled exactly when the note is empty, for every step.
      EXPECT_EQ(d.IsDlgItemEnabled(ui::IDOK), s.message.empty()) << s.name;
    }
    // A free name in the first folder exists in the second: the check runs
    // again after the new destination.
    d.SetDlgItemText(IDC_PRJDDP_SET_NAME, "DDP_Song_002");
    EXPECT_TRUE(d.IsDlgItemEnabled(ui::IDOK));
    // DDP_Song_002 is free in dest_ but exists in `other`. The check must run again after the
    // destination changes, or OK would stay enabled for an existing set.
    d.ClickDlgButton(IDC_PRJDDP_BROWSE);
    EXPECT_EQ(d.GetDlgItemText(IDC_PRJDDP_DESTINATION), other.string());
    EXPECT_EQ(Message(d), "exists");
    EXPECT_FALSE(d.IsDlgItemEnabled(ui::IDOK));
    // Clicking the disabled OK does not end the dialog. Only Cancel ends it, which is why the
    // result is IDCANCEL.
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded()) << "OK refuses an existing set";
    d.ClickDlgButton(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
}

// The destination field takes a typed folder as the Browse button takes a
// chosen one: the name is checked against it as it is typed, and OK takes
// it only through the chooser's checks, telling why a path cannot be used
// and keeping the user in the field.
TEST_F(ProjectToDDPDlgTest, ATypedDestinationIsTakenThroughTheChoosersChecks) {
  const fs::path other = keln::test::freshFolder("typed");
  fs::create_directory(other / "DDP_Song_002");
  // Destinations that OK refuses, each with the one box the chooser's checks show: a folder that
  // does not exist, a relative path, and a system folder below /usr.
  const struct {
    std::string typed;
    std::string refusal;  // empty: taken
  } refused[] = {
      {(dest_ / "missing").string(), "There is no folder " + (dest_ / "missing").string() + "."},
      {"relative/folder", "There is no folder relative/folder."},
      {"/usr/share", "It is not allowed to select: /usr\nor a sub-directory of this directory"},
  };
  const int result = Run([&](ui::Dialog& d) {
    // Typing alone reruns the name check; DDP_Song_002 exists in `other`.
    d.SetDlgItemText(IDC_PRJDDP_DESTINATION, other.string());
    EXPECT_EQ(Message(d), "exists") << "the name is checked against the typed folder";
    d.SetDlgItemText(IDC_PRJDDP_SET_NAME, "DDP_Song_003");
    for (const auto& r : refused) {
      SCOPED_TRACE(r.typed);
      // The boxes are cleared each round, so exactly one box is counted per refused OK.
      services_.boxes.shown.clear();
      d.SetDlgItemText(IDC_PRJDDP_DESTINATION, r.typed);
      d.ClickDlgButton(ui::IDOK);
      EXPECT_FALSE(d.IsEnded());
      ASSERT_EQ(services_.boxes.shown.size(), 1u);
      EXPECT_EQ(services_.boxes.shown[0].text, r.refusal);
      // After a refusal, focus returns to the destination field so the user can correct it there.
      EXPECT_EQ(d.window()->focusWidget(), d.GetDlgItem(IDC_PRJDDP_DESTINATION));
    }
    services_.boxes.shown.clear();
    // Leading and trailing spaces and a trailing slash are dropped. The chosen destination equals
    // other.string() exactly, and OK ends the dialog without a box.
    d.SetDlgItemText(IDC_PRJDDP_DESTINATION, "  " + other.string() + "/  ");
    d.ClickDlgButton(ui::IDOK);
    EXPECT_TRUE(services_.boxes.shown.empty());
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(dlg_->Choice().destination, other.string());
  EXPECT_EQ(dlg_->Choice().setName, "DDP_Song_003");
}

TEST_F(ProjectToDDPDlgTest, DeliveryOptionsFollowSendingAndZip) {
  struct State {
    bool autoSend, zip, ftpSettings, password;
  };
  // Reads the enabled state of the four delivery controls, in the order of State's fields.
  auto state = [](ui::Dialog& d) {
    return State{d.IsDlgItemEnabled(IDC_PRJDDP_SEND_AUTO), d.IsDlgItemEnabled(IDC_PRJDDP_ZIP),
                 d.IsDlgItemEnabled(IDC_PRJDDP_FTP_SETTINGS),
                 d.IsDlgItemEnabled(IDC_PRJDDP_PASSWORD)};
  };
  auto expect = [](const State& got, const State& want, const char* when) {
    EXPECT_EQ(got.autoSend, want.autoSend) << when;
    EXPECT_EQ(got.zip, want.zip) << when;
    EXPECT_EQ(got.ftpSettings, want.ftpSettings) << when;
    EXPECT_EQ(got.password, want.password) << when;
  };
  int ftpSettingsRuns = 0;
  CProjectToDDPDlg::Context context;
  // The FTP settings button calls this callback; the test expects it to run exactly once.
  context.ftpSettings = [&] { ++ftpSettingsRuns; };
  Run(
      [&](ui::Dialog& d) {
        // By default zip is ticked but sending is off, so all four controls start disabled.
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_PRJDDP_ZIP));
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_PRJDDP_SEND_FTP));
        expect(state(d), {false, false, false, false}, "at the start");
        d.ClickDlgButton(IDC_PRJDDP_SEND_FTP);
        // Auto-send, zip and the FTP settings button follow sending alone. The password also needs
        // zip to be ticked.
        expect(state(d), {true, true, true, true}, "sending, zip ticked");
        d.ClickDlgButton(IDC_PRJDDP_ZIP);
        expect(state(d), {true, true, true, false}, "sending, zip cleared");
        // Zip is ticked again so the password field is enabled for typing.
        d.ClickDlgButton(IDC_PRJDDP_ZIP);
        d.ClickDlgButton(IDC_PRJDDP_FTP_SETTINGS);
        d.ClickDlgButton(IDC_PRJDDP_SEND_AUTO);
        // Of 100 typed characters the field keeps 79, and OK hands on exactly those 79 as the zip
        // password.
        QTest::keyClicks(d.GetDlgItem(IDC_PRJDDP_PASSWORD), QString(100, 'p'));
        EXPECT_EQ(d.GetDlgItemText(IDC_PRJDDP_PASSWORD).size(), 79u);
        d.ClickDlgButton(ui::IDOK);
      },
      context);
  EXPECT_EQ(ftpSettingsRuns, 1);
  const ProjectDdpChoice& c = dlg_->Choice();
  EXPECT_EQ(c.destination, dest_.string());
  EXPECT_EQ(c.setName, "DDP_Song_002");
  EXPECT_EQ(c.zipPassword, std::string(79, 'p'));
  EXPECT_TRUE(c.sendFtp);
  EXPECT_TRUE(c.sendAutomatically);
  EXPECT_TRUE(c.zip);
}

TEST_F(ProjectToDDPDlgTest, WithoutFtpSettingsTheirButtonStaysDisabled) {
  // The default Context has no ftpSettings callback, so its button stays disabled even while
  // sending; auto-send still follows sending.
  Run([](ui::Dialog& d) {
    d.ClickDlgButton(IDC_PRJDDP_SEND_FTP);
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_PRJDDP_FTP_SETTINGS));
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_PRJDDP_SEND_AUTO));
    d.ClickDlgButton(ui::IDCANCEL);
  });
}

// The password's label holds a hint of two sentences and "ZIP password:"
// in the English texts: in the dialog font every line of it shows, above
// the password and inside the transfer group (it was cut after its first
// words).
TEST(ProjectToDDPDlgLayout, ThePasswordHintShowsWholeAboveThePassword) {
  // The real English texts are loaded; ok() stops the test if they could not be loaded.
  const apptest::EnglishTexts english;
  ASSERT_TRUE(english.ok());
  ui::testing::ScopedServices services;
  services.modal.byTemplate[CProjectToDDPDlg::IDD] = [](ui::Dialog& d) {
    QWidget* label = d.GetDlgItem(IDC_PRJDDP_PASSWORD_LABEL);
    QWidget* password = d.GetDlgItem(IDC_PRJDDP_PASSWORD);
    QWidget* group = d.GetDlgItem(IDC_PRJDDP_TRANSFER_GROUP);
    const std::string hint = d.GetDlgItemText(IDC_PRJDDP_PASSWORD_LABEL);
    ASSERT_NE(hint.find("ZIP password:"), std::string::npos) << hint;
    // Measuring at the label's width with a huge height (1 << 20) gives the height the
    // word-wrapped hint needs. That height must fit within the label's actual size.
    const QRect needed = QFontMetrics(label->font())
                             .boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap,
                                           QString::fromStdString(hint));
    EXPECT_LE(needed.height(), label->height());
    EXPECT_LE(needed.width(), label->width());
    // The label ends above the password, the password lies inside the transfer group, and the
    // group ends above OK.
    EXPECT_LT(label->geometry().bottom(), password->geometry().top());
    EXPECT_TRUE(group->geometry().contains(password->geometry()));
    EXPECT_LT(group->geometry().bottom(), d.GetDlgItem(ui::IDOK)->geometry().top());
    d.ClickDlgButton(ui::IDCANCEL);
  };
  CProjectToDDPDlg dlg(keln::test::freshFolder("hint").string(), "Song", {});
  dlg.DoModal();
}

// The English note under a name that is not one folder name is the
// longest: every line of it shows, inside the destination group.
TEST(ProjectToDDPDlgLayout, TheNameNoteShowsWholeInsideItsGroup) {
  const apptest::EnglishTexts english;
  ASSERT_TRUE(english.ok());
  ui::testing::ScopedServices services;
  services.modal.byTemplate[CProjectToDDPDlg::IDD] = [](ui::Dialog& d) {
    // "../up" is not one folder name, which brings up the longest English note.
    d.SetDlgItemText(IDC_PRJDDP_SET_NAME, "../up");
    auto* note = qobject_cast<QLabel*>(d.GetDlgItem(IDC_PRJDDP_MESSAGE));
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(note->text().toStdString(), app::UiText(IDS_DDP_NAME_NOT_ONE));
    // heightForWidth gives the wrapped height at the note's current width; it must not exceed the
    // note's height.
    EXPECT_LE(note->heightForWidth(note->width()), note->height());
    EXPECT_TRUE(d.GetDlgItem(IDC_PRJDDP_DESTINATION_GROUP)->geometry().contains(note->geometry()));
    d.ClickDlgButton(ui::IDCANCEL);
  };
  CProjectToDDPDlg dlg(keln::test::freshFolder("note").string(), "Song", {});
  dlg.DoModal();
}

}  // namespace
}  // namespace shell
