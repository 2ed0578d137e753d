// The write commands' rules that need no window: which chosen file is a
// volume, and what the disc prompt says.
#include <shell/devicecommands/writerules.h>

#include <gtest/gtest.h>

#include <iterator>

namespace shell {
namespace {

// Table tests of the window-free write rules: which chosen file counts as a volume, what the disc
// prompt says for each reason and medium, the capacity line with sizes, and which tray step the
// prompt's OK takes. Each case is tagged with its index, value or name, so a failure points to the
// row.
TEST(WriteRules, OnlyAVolumeFileLosesItsExtension) {
  struct Case {
    const char* chosen;
    bool ok;
    const char* path;
  };
  // The match ignores case; ".vol" alone fails because the name must be longer than the
  // four-character extension, and "Holidayvol" fails for lack of the dot.
  const Case cases[] = {
      {"/w/Holiday.vol", true, "/w/Holiday"},
      {"/w/Holiday.VOL", true, "/w/Holiday"},
      {"/w/Holiday.Vol", true, "/w/Holiday"},
      {"/w/Holiday.iso", false, ""},
      {"/w/Holidayvol", false, ""},
      {".vol", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string path;
    EXPECT_EQ(VolumePathWithoutExtension(c.chosen, &path), c.ok) << c.chosen;
    // The output path is only checked when the call succeeds.
    if (c.ok) {
      EXPECT_EQ(path, c.path);
    }
  }
}

TEST(WriteRules, DiscPromptNamesTheReasonAndTheMedium) {
  struct Case {
    bool read;
    uint32_t code;
    bool allowNotBlank;
    PrjMediaType_t media;
    uint32_t extra;
    bool ask;
    const char* text;
  };
  // Every prompt that does not ask to overwrite ends with this text, the medium name and ")
  // in:\nBurner".
  const char* tail = "Insert a blank or overwritable disc (type ";
  // Code 2020 with no disc read is ignored; a non-blank disc without allowNotBlank asks to
  // overwrite and has no text checked; the unknown code 12345 gives an empty reason.
  const Case cases[] = {
      {false, 2020, false, PRJ_MEDIA_CD, 0, false, "No disc loaded.\n"},
      {true, ERR_DISC_NOT_WRITABLE, false, PRJ_MEDIA_CD, 0, false,
       "Loaded disc is not writable.\n"},
      {true, ERR_DISC_TYPE_DIFFERS, false, PRJ_MEDIA_DVD, kExtraDualLayer, false,
       "The disc that is loaded does not match the disc type to be written.\n"},
      {true, ERR_DISC_TOO_SMALL, false, PRJ_MEDIA_BD, 0, false,
       "The capacity of the loaded disc is not sufficient\n"},
      {true, ERR_DISC_NOT_BLANK, true, PRJ_MEDIA_HDDVD, 0, false,
       "Disc is not blank or overwritable.\n"},
      {true, ERR_DISC_NOT_BLANK, false, PRJ_MEDIA_CD, 0, true, ""},
      {true, 12345, false, PRJ_MEDIA_NOT_SET, 0, false, ""},
  };
  // Entry i is the medium text expected for cases[i]; the dual layer flag gives "DVD dual layer"
  // and PRJ_MEDIA_NOT_SET gives "Unknown".
  const char* media[] = {
      "CD", "CD", "DVD dual layer", "Blu-ray single layer", "HD DVD single layer", "CD", "Unknown"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const DiscPrompt p = DiscPromptFor(c.read, c.code, c.allowNotBlank, c.media, c.extra, "Burner");
    EXPECT_EQ(p.askOverwrite, c.ask) << i;
    if (!c.ask) {
      EXPECT_EQ(p.text, std::string(c.text) + tail + media[i] + ") in:\nBurner") << i;
    }
  }
}

// A disc too small for the volume says how much the project takes and how
// much the disc has; the sizes leave the other reasons alone.
TEST(WriteRules, TheCapacityPromptNamesBothSizes) {
  // Sizes are in 2048-byte sectors: 359847 sectors is 702.83 MB and 333000 is 650.39 MB.
  const DiscRoom room{359847, 333000};
  const DiscPrompt small =
      DiscPromptFor(true, ERR_DISC_TOO_SMALL, false, PRJ_MEDIA_CD, 0, "Burner", &room);
  EXPECT_EQ(small.text,
            "The capacity of the loaded disc is not sufficient\n"
            "The project takes 702.83 MB; the disc has 650.39 MB free.\n"
            "Insert a blank or overwritable disc (type CD) in:\nBurner");
  const DiscPrompt other =
      DiscPromptFor(true, ERR_DISC_NOT_WRITABLE, false, PRJ_MEDIA_CD, 0, "Burner", &room);
  // The room is passed here too, but only the too-small reason adds sizes.
  EXPECT_EQ(other.text.find("MB"), std::string::npos) << other.text;
}

// The disc prompt's OK once only read the same disc again.
TEST(WriteRules, TheDiscPromptsOkSwapsTheDisc) {
  struct Case {
    const char* name;
    bool discRead, openedByPrompt, lastStepClosed;
    bool opens;
    const char* note;
  };
  // A read disc, or a close that still found none, opens the tray; a tray opened by the prompt
  // waits for OK to close it; otherwise OK closes and reads again.
  const Case cases[] = {
      {"a disc that will not do", true, false, false, true, "opens the tray"},
      {"the tray the prompt opened", false, true, false, false, "The tray is open"},
      {"no disc, the tray perhaps opened by hand", false, false, false, false,
       "closes the tray and reads the disc again"},
      {"closed and still no disc", false, false, true, true, "opens the tray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TrayStep step = NextTrayStep(c.discRead, c.openedByPrompt, c.lastStepClosed);
    EXPECT_EQ(step.open, c.opens);
    EXPECT_NE(step.note.find(c.note), std::string::npos) << step.note;
  }
}

}  // namespace
}  // namespace shell
