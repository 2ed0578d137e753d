// Restore File and Restore Directory Tree of a data project's file list in
// the main window on a real X display (a private Xvfb), through the real
// file chooser and folder chooser: the chooser carries the command's title,
// and a file the user has at a name the restore would write is replaced
// only after one question, which No answers by writing nothing.
#include <gtest/gtest.h>
#include <kelnui/services.h>
#include <kelnui/testing/scriptedui.h>
#include <kelnui/windowtext.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <app/shellutil/shellutilids.h>
#include <project/model/kelndoc.h>
#include <project/views/datachildframe.h>
#include <project/views/viewimagefilelist.h>
#include <shell/frame/tests/mainframe_fixture.h>

namespace shell {
namespace {

namespace fs = std::filesystem;

// Every file below a folder, by its place in it, with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      files[fs::relative(e.path(), folder).string()] = keln::test::readFile(e.path());
  return files;
}

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Runs `act` on the application's modal window once it is up and active,
// from the event loop of that window (the command's DoModal or exec).
class WhenModal {
 public:
  explicit WhenModal(std::function<void(QWidget*)> act) : act_(std::move(act)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isActiveWindow())
        return;
      timer_.stop();
      done_ = true;
      act_(modal);
    });
    timer_.start();
  }
  bool done() const { return done_; }

 private:
  std::function<void(QWidget*)> act_;
  QTimer timer_;
  bool done_ = false;
};

class RestoreDisplayTest : public test::MainFrameTest {
 protected:
  void SetUp() override {
    keln_ = std::make_unique<CKelnGuiApp>(services());
    ASSERT_TRUE(keln_->InitInstance());
    ASSERT_TRUE(test::NewProject(*keln_, 12, "Restore"));
    frame_ = keln_->MainFrame();
    auto* child = dynamic_cast<project::CDataChildFrame*>(frame_->MDIGetActive());
    ASSERT_NE(child, nullptr);
    list_ = child->FileList();
    ASSERT_NE(list_, nullptr);
    doc_ = list_->GetKelnDoc();
    ASSERT_NE(doc_, nullptr);
    QMainWindow* window = frame_->MainWindow();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The real choosers on the display; the question stays scripted.
    ui::Services().files = ui::RealServices().files;
    ui::Services().modal = ui::RealServices().modal;
  }
  void TearDown() override {
    if (keln_)
      keln_->ExitInstance();
    keln_.reset();
  }

  // Adds a file of `bytes` to the project's current folder.
  void AddToProject(const std::string& name, const std::string& bytes) {
    const fs::path source = sources_ / name;
    write(source, bytes);
    ASSERT_TRUE(doc_->CopyFileToImage(source.string()));
  }
  void Restore(const std::string& name) {
    doc_->RefreshListView();
    ui::ListCtrl l = list_->GetListCtrl();
    for (int row = 0; row < l.GetItemCount(); ++row)
      EXPECT_TRUE(l.SetItemState(
          row, l.GetItemText(row, 0) == name ? ui::LVIS_SELECTED | ui::LVIS_FOCUSED : 0,
          ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
    list_->GetSafeHwnd()->setFocus();
    ASSERT_TRUE(frame_->Router().Dispatch(res::ID_EDIT_RESTORE_FILES));
  }

  fs::path sources_ = keln::test::freshFolder("sources");
  std::unique_ptr<CKelnGuiApp> keln_;
  CMainFrame* frame_ = nullptr;
  project::CViewImageFileList* list_ = nullptr;
  project::CKelnDoc* doc_ = nullptr;
};

TEST_F(RestoreDisplayTest, RestoreFileAsksUnderItsOwnTitleBeforeItReplacesTheUsersFile) {
  AddToProject("a.txt", "from the project");
  const fs::path user = keln::test::freshFolder("user");
  const fs::path target = user / "a.txt";
  const std::string mine(200000, 'u');
  for (const int answer : {ui::IDNO, ui::IDYES}) {
    SCOPED_TRACE(answer == ui::IDYES ? "Yes" : "No");
    write(target, mine);
    ui.boxes.shown.clear();
    ui.boxes.answers = {answer};
    std::string title;
    WhenModal chooser([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      title = dialog->windowTitle().toStdString();
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(target.string()));
      QTest::keyClick(name, Qt::Key_Return);
    });
    Restore("a.txt");
    ASSERT_TRUE(chooser.done());
    EXPECT_EQ(title, "Restore File");
    ASSERT_EQ(ui.boxes.shown.size(), 1u);
    EXPECT_EQ(ui.boxes.shown[0].text,
              target.string() + " exists already.\nDo you want to replace it?");
    EXPECT_EQ(ui.boxes.shown[0].caption, "Restore File");
    EXPECT_EQ(keln::test::readFile(target), answer == ui::IDYES ? "from the project" : mine);
    EXPECT_EQ(filesIn(user).size(), 1u) << "no temporary file stays";
  }
}

TEST_F(RestoreDisplayTest, RestoreDirectoryTreeNamesEveryFileItWouldReplaceInOneQuestion) {
  ASSERT_TRUE(doc_->NewDirectory("docs"));
  ASSERT_TRUE(doc_->ChangeDirectory("docs"));
  AddToProject("a.txt", "project a");
  AddToProject("b.txt", "project b");
  AddToProject("new.txt", "project new");
  ASSERT_TRUE(doc_->NewDirectory("sub"));
  ASSERT_TRUE(doc_->ChangeDirectory("sub"));
  AddToProject("c.txt", "project c");
  ASSERT_TRUE(doc_->ChangeDirectory("\\"));
  for (const int answer : {ui::IDNO, ui::IDYES}) {
    SCOPED_TRACE(answer == ui::IDYES ? "Yes" : "No");
    // The tree goes into a folder of its name inside the folder chosen,
    // where the user already has some of its files.
    const fs::path chosen = keln::test::freshFolder("users-folder");
    const fs::path folder = chosen / "docs";
    write(folder / "a.txt", std::string(100000, 'a'));
    write(folder / "b.txt", std::string(50000, 'b'));
    write(folder / "sub" / "c.txt", std::string(50000, 'c'));
    write(folder / "top.txt", std::string(58, 't'));
    const std::map<std::string, std::string> mine = filesIn(folder);
    ui.boxes.shown.clear();
    ui.boxes.answers = {answer};
    std::string caption;
    WhenModal chooser([&](QWidget* modal) {
      caption = modal->windowTitle().toStdString();
      QWidget* path = nullptr;
      for (QWidget* w : modal->findChildren<QWidget*>())
        if (ui::ControlIdOf(w) == app::IDC_DIRSEL_PATH)
          path = w;
      ASSERT_NE(path, nullptr);
      auto* edit = qobject_cast<QLineEdit*>(path);
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, QString::fromStdString(chosen.string()));
      QTest::keyClick(edit, Qt::Key_Return);
    });
    Restore("docs");
    ASSERT_TRUE(chooser.done());
    EXPECT_EQ(caption, "Restore Directory Tree");
    ASSERT_EQ(ui.boxes.shown.size(), 1u) << "one question for the whole tree";
    const std::string& question = ui.boxes.shown[0].text;
    for (const fs::path& named : {folder / "a.txt", folder / "b.txt", folder / "sub" / "c.txt"})
      EXPECT_NE(question.find(named.string() + "\n"), std::string::npos) << question;
    EXPECT_EQ(question.find("top.txt"), std::string::npos) << "the tree writes no top.txt";
    EXPECT_EQ(question.find("new.txt"), std::string::npos) << "new.txt is free";
    if (answer == ui::IDNO) {
      EXPECT_EQ(filesIn(folder), mine) << "No writes nothing";
    } else {
      std::map<std::string, std::string> restored = mine;
      restored["a.txt"] = "project a";
      restored["b.txt"] = "project b";
      restored["new.txt"] = "project new";
      restored["sub/c.txt"] = "project c";
      EXPECT_EQ(filesIn(folder), restored);
    }
  }
}

}  // namespace
}  // namespace shell
