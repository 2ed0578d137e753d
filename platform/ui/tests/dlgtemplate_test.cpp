// The template registry and text ids: a second template under one id, or a
// dialog naming an id nobody registered, is refused at once with the id in
// the message, instead of one dialog silently showing another's controls;
// controls and captions carrying a text id are labelled from the program's
// texts, their literal standing in for a text the program does not have.
#include <kelnui/dialog.h>
#include <kelnui/dlgtemplate.h>

#include <QLabel>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "showntext.h"

namespace {

using ::testing::HasSubstr;
using namespace ui;

constexpr int kLabel = 100;
constexpr int kButton = 101;
constexpr int kUntranslated = 102;
constexpr int kPath = 103;
constexpr int kOutside = 104;

const DialogTemplate kLabelled{
    9701,
    "Literal caption",
    120,
    60,
    0,
    8,
    {
        {Ctl::Static, kLabel, "Literal label", 7, 7, 80, 10, 0, 501},
        {Ctl::Button, kButton, "Cancel", 7, 20, 50, 14, 0, 83},
        {Ctl::Static, kUntranslated, "Kept", 7, 40, 80, 10, 0, 999},
        {Ctl::Static, kPath, "", 7, 52, 60, 8, SS_PATHELLIPSIS | SS_NOPREFIX},
        {Ctl::Static, kOutside, "Rock & Roll", 7, 62, 100, 8, SS_NOPREFIX},
    },
    500};
const TemplateRegistration kLabelledRegistration(kLabelled);

const char* programTexts(int id) {
  switch (id) {
    case 500:
      return "Translated caption";
    case 501:
      return "Translated label";
    case 83:
      return "Abbrechen";
    default:
      return "";  // as the language modules answer for a number they lack
  }
}

std::string messageOf(void (*call)()) {
  try {
    call();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

TEST(TemplateRegistry, ASecondTemplateUnderOneIdIsRefusedNamingTheId) {
  static const DialogTemplate other{9701, "Another dialog", 50, 50, 0, 8, {}};
  const std::string message = messageOf([] { RegisterTemplate(other); });
  EXPECT_THAT(message, HasSubstr("9701"));
  EXPECT_EQ(FindTemplate(9701), &kLabelled) << "the first registration stays";
}

TEST(TemplateRegistry, ADialogNamingAnUnknownIdIsRefusedNamingTheId) {
  EXPECT_EQ(FindTemplate(9799), nullptr);
  const std::string message = messageOf([] { Dialog dialog(9799); });
  EXPECT_THAT(message, HasSubstr("9799"));
}

TEST(TemplateTexts, ControlsAndCaptionTakeTheProgramsTextAndKeepTheLiteralOtherwise) {
  struct Case {
    const char* name;
    TemplateTextSource source;
    const char* caption;
    const char* label;
    const char* button;
  } cases[] = {
      {"no text table", nullptr, "Literal caption", "Literal label", "Cancel"},
      {"the program's texts", &programTexts, "Translated caption", "Translated label", "Abbrechen"},
  };
  for (const Case& c : cases) {
    SetTemplateTextSource(c.source);
    Dialog dialog(9701);
    ASSERT_TRUE(dialog.Create(nullptr)) << c.name;
    EXPECT_EQ(dialog.GetWindowText(), c.caption) << c.name;
    EXPECT_EQ(dialog.GetDlgItemText(kLabel), c.label) << c.name;
    EXPECT_EQ(dialog.GetDlgItemText(kButton), c.button) << c.name;
    EXPECT_EQ(dialog.GetDlgItemText(kUntranslated), "Kept") << c.name;
    dialog.DestroyWindow();
  }
  SetTemplateTextSource(nullptr);
}

// A path too long for its field shows its start and end on one line (a
// wrapped path hid its last folder below the field), and the dialog still
// reads the whole path back.
TEST(TemplateStyles, PathEllipsisKeepsOneLineWithTheEndOfThePathVisible) {
  Dialog dialog(9701);
  ASSERT_TRUE(dialog.Create(nullptr));
  const std::string path = "/home/someone/Documents/KELN Projects/Deeply nested/last folder";
  dialog.SetDlgItemText(kPath, path);
  auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(kPath));
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->wordWrap());
  EXPECT_NE(label->text().toStdString(), path);
  EXPECT_TRUE(label->text().endsWith("folder")) << label->text().toStdString();
  EXPECT_TRUE(label->text().startsWith("/home")) << label->text().toStdString();
  EXPECT_EQ(dialog.GetDlgItemText(kPath), path);
  dialog.DestroyWindow();
}

// A static control shows its text as it is, as the other system's does: a
// server's reply or a file name that looks like markup is not rendered as
// rich text, whether the template or the program sets it. A static made
// with SS_NOPREFIX keeps every "&" of its text, also of one the program sets
// later (a server's folder "R&B" showed as "RB"); a label of the program's
// own loses the "&" that marks its mnemonic.
TEST(TemplateStyles, AStaticShowsItsTextAsItIs) {
  Dialog dialog(9701);
  ASSERT_TRUE(dialog.Create(nullptr));
  auto shown = [&dialog](int id) {
    auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(id));
    return label ? uitest::shownText(label->text(), label->textFormat()).toStdString() : "";
  };
  EXPECT_EQ(shown(kOutside), "Rock & Roll") << "the template's text";
  struct Case {
    int id;
    const char* text;
    const char* shown;
  } cases[] = {
      {kLabel, uitest::kMarkupReply, "530 <img src=x><h1>big</h1>  more"},
      {kLabel, "&Name:", "Name:"},
      {kOutside, uitest::kMarkupReply, uitest::kMarkupReply},
      {kOutside, "/music/R&B", "/music/R&B"},
      {kOutside, "Tom && Jerry", "Tom && Jerry"},
  };
  for (const Case& c : cases) {
    dialog.SetDlgItemText(c.id, c.text);
    EXPECT_EQ(shown(c.id), c.shown) << c.text;
    EXPECT_EQ(dialog.GetDlgItemText(c.id), c.text);
  }
  // A path shows its start and end, as it is.
  dialog.SetDlgItemText(kPath, uitest::kMarkupReply);
  EXPECT_EQ(shown(kPath).rfind("530 <im", 0), 0u) << shown(kPath);
  dialog.DestroyWindow();
}

}  // namespace
