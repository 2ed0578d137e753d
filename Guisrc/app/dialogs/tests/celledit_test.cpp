// The in-place cell editor and the text prompt offscreen: the keys that end
// an edit, the Delete key with and without its flag, one end notice per
// edit, and the prompt's texts.
#include <gtest/gtest.h>
#include <kelnui/dialog.h>
#include <kelnui/messages.h>
#include <kelnui/testing/scriptedui.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <app/dialogs/dialogids.h>
#include <app/dialogs/gettextdlg.h>
#include <app/dialogs/lvedit.h>

namespace {

// An owner template with id 9301 and no controls, used only to host the editor.
const ui::DialogTemplate kOwner{9301, "Owner", 200, 80, 0, 8, {}};

// Stands for a list: takes the end notice and lets the editor go in it.
class Owner : public ui::Dialog {
 public:
  Owner() : ui::Dialog(kOwner) { OnMessage(ui::WM_CELLEDIT_DONE, &Owner::OnDone); }
  // Reads the result while the editor still exists, since the notice arrives from inside its
  // focusOutEvent; the counter checks that each edit sends one notice.
  ui::LRESULT OnDone(ui::WPARAM, ui::LPARAM) {
    ++ends;
    accepted = editor->IsAccepted();
    text = editor->GetText();
    editor->Release();  // inside the editor's own focus handling
    return 0;
  }
  app::CLVEdit* editor = nullptr;
  int ends = 0;
  bool accepted = false;
  std::string text;
};

struct EditFixture {
  // Builds a visible owner and a focused editor over it, preset to "abc.txt" at row 3, column 1.
  // processEvents lets the focus change settle before any key is sent.
  explicit EditFixture(bool deleteKey) {
    EXPECT_TRUE(owner.Create(nullptr));
    owner.ShowWindow(true);
    owner.editor = new app::CLVEdit(&owner, "abc.txt", 3, 1, deleteKey, owner.GetSafeHwnd());
    owner.editor->show();
    owner.editor->setFocus();
    QApplication::processEvents();
  }
  ~EditFixture() { owner.DestroyWindow(); }
  ui::testing::ScopedServices services;
  Owner owner;
};

// setText leaves the caret at the end, so the typed "x" is appended and both keys give "abc.txtx";
// they differ only in the accepted flag.
TEST(CellEdit, EnterAndEscEndTheEditOnce) {
  struct {
    Qt::Key key;
    bool accepted;
  } cases[] = {{Qt::Key_Return, true}, {Qt::Key_Escape, false}};
  for (const auto& c : cases) {
    EditFixture f(false);
    if (!f.owner.editor->hasFocus())
      GTEST_SKIP() << "the offscreen platform gave the editor no focus";
    // Guarded, because the editor deletes itself once the posted deletions run.
    QPointer<app::CLVEdit> editor = f.owner.editor;
    QTest::keyClicks(editor, "x");
    QTest::keyClick(editor, c.key);
    EXPECT_EQ(f.owner.ends, 1);
    EXPECT_EQ(f.owner.accepted, c.accepted);
    EXPECT_EQ(f.owner.text, "abc.txtx");
    // Runs the deleteLater posted by Release, so the guard can show that the editor is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull()) << "released once its focus handling returned";
  }
}

TEST(CellEdit, DeleteRemovesOneCharacterOrTheSelection) {
  EditFixture f(true);
  app::CLVEdit* e = f.owner.editor;
  // With the caret after "abc", Delete removes the period and "abc.txt" becomes "abctxt".
  e->setCursorPosition(3);
  QTest::keyClick(e, Qt::Key_Delete);
  EXPECT_EQ(e->GetText(), "abctxt");
  // The period key is neither Delete nor a shortcut; typed at the caret it restores "abc.txt".
  QTest::keyClick(e, Qt::Key_Period);
  EXPECT_EQ(e->GetText(), "abc.txt") << "a period is typed as itself";
  // With "abc" selected, DeleteAtCaret removes the whole selection rather than one character,
  // which leaves ".txt".
  e->setSelection(0, 3);
  e->DeleteAtCaret();
  EXPECT_EQ(e->GetText(), ".txt");
  // With the flag the editor keeps Delete from the shortcuts.
  QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(e, &over);
  EXPECT_TRUE(over.isAccepted());
}

// Without the flag the editor ignores the override, so an owner shortcut on Delete would fire.
TEST(CellEdit, WithoutTheFlagDeleteGoesToTheShortcuts) {
  EditFixture f(false);
  QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(f.owner.editor, &over);
  EXPECT_FALSE(over.isAccepted());
}

// The prompt is read inside the modal script, while the dialog exists. The last row shows a
// 3000-character preset coming back cut to 2048.
TEST(GetTextDialog, CancelGivesNothingAndLongTextsAreCut) {
  ui::testing::ScopedServices services;
  struct {
    const char* label;
    std::string preset;
    int button;
    std::string text;
  } cases[] = {
      {"OK keeps the text", "album", ui::IDOK, "album"},
      {"OK with an empty edit", "", ui::IDOK, ""},
      {"Cancel", "album", ui::IDCANCEL, ""},
      {"a long preset is cut", std::string(3000, 'a'), ui::IDOK, std::string(2048, 'a')},
  };
  for (const auto& c : cases) {
    app::CGetTextDlg dlg("Album", "Name of the album:");
    dlg.SetText(c.preset);
    std::string prompt;
    // The scripted services run this in place of a user whenever IDD_GET_TEXT is shown modally,
    // and it answers with the row's button.
    services.modal.byTemplate[app::IDD_GET_TEXT] = [&](ui::Dialog& d) {
      prompt = d.GetDlgItemText(app::IDC_GETTEXT_PROMPT);
      d.ClickDlgButton(c.button);
    };
    // DoModal answers the id of the clicked button, and Cancel leaves GetText empty even when a
    // text was preset.
    EXPECT_EQ(dlg.DoModal(), c.button) << c.label;
    EXPECT_EQ(dlg.GetText(), c.text) << c.label;
    EXPECT_EQ(prompt, "Name of the album:");
  }
}

}  // namespace
