// The enabling rules of the device commands and the write commands' rules
// that need no window.
#include <app/devicecommands/devicecommandrules.h>
#include <app/devicecommands/writerules.h>
#include <devices/deviceentry.h>
#include <resource/commands.h>

#include <gtest/gtest.h>

namespace app {
namespace {

using devices::DEVCLASS_CDROM;
using devices::DEVCLASS_JUKEBOX;
using devices::DEVCLASS_RECORDER;
using devices::DEVCLASS_TAPE;

// A state that meets every condition. rowLocked and packetTrack stay false, and jukeboxFound is
// true even for a recorder row. Each variant below flips one field, so each case tests one
// condition.
DeviceCommandState Ready(uint8_t cls) {
  DeviceCommandState s;
  s.devicesReady = true;
  s.hasSelection = true;
  s.deviceClass = cls;
  s.jukeboxFound = true;
  s.projectOpen = true;
  return s;
}

TEST(DeviceCommandRules, ByCommandAndState) {
  DeviceCommandState notReady = Ready(DEVCLASS_RECORDER);
  notReady.devicesReady = false;
  DeviceCommandState locked = Ready(DEVCLASS_RECORDER);
  locked.rowLocked = true;
  DeviceCommandState noProject = Ready(DEVCLASS_RECORDER);
  noProject.projectOpen = false;
  DeviceCommandState packets = Ready(DEVCLASS_RECORDER);
  packets.packetTrack = true;
  DeviceCommandState noSelection = Ready(DEVCLASS_RECORDER);
  noSelection.hasSelection = false;
  DeviceCommandState noJukebox = Ready(DEVCLASS_JUKEBOX);
  noJukebox.jukeboxFound = false;

  struct Case {
    int command;
    DeviceCommandState state;
    bool enabled;
  };
  // WRITE_VOLUME with noProject is enabled: only the two project writes need a project. MEDIA_SCAN
  // on a recorder row is disabled even with a jukebox found, since the row must be a jukebox.
  const Case cases[] = {
      {res::ID_RECORDER_WRITE_PROJECT, Ready(DEVCLASS_RECORDER), true},
      {res::ID_RECORDER_WRITE_PROJECT, noProject, false},
      {res::ID_RECORDER_WRITE_PROJECT, packets, false},
      {res::ID_RECORDER_TEST_WRITE_PROJECT, locked, false},
      {res::ID_RECORDER_TEST_WRITE_PROJECT, Ready(DEVCLASS_CDROM), false},
      {res::ID_RECORDER_WRITE_VOLUME, noProject, true},
      {res::ID_RECORDER_WRITE_VOLUME, notReady, false},
      {res::ID_RECORDER_TEST_WRITE_VOLUME, locked, false},
      {res::ID_RECORDER_WRITE_BINCUE, Ready(DEVCLASS_RECORDER), true},
      {res::ID_RECORDER_WRITE_BINCUE, Ready(DEVCLASS_TAPE), false},
      {res::ID_RECORDER_ERASE_DISC, Ready(DEVCLASS_CDROM), false},
      {res::ID_RECORDER_FORMAT_DISC, noSelection, false},
      {res::ID_RECORDER_CLOSE_SESSION, Ready(DEVCLASS_RECORDER), true},
      {res::ID_RECORDER_OPEN_TRAY, Ready(DEVCLASS_CDROM), true},
      {res::ID_RECORDER_CLOSE_TRAY, Ready(devices::DEVCLASS_DVDROM), true},
      {res::ID_RECORDER_OPEN_TRAY, locked, false},
      {res::ID_RECORDER_OPEN_TRAY, Ready(DEVCLASS_JUKEBOX), false},
      {res::ID_JUKEBOX_CONTROL, Ready(DEVCLASS_JUKEBOX), true},
      {res::ID_JUKEBOX_CONTROL, noJukebox, false},
      {res::ID_JUKEBOX_MEDIA_SCAN, Ready(DEVCLASS_RECORDER), false},
      // Commands whose dialogs are not built stay with nobody: disabled.
      {res::ID_RECORDER_DISC_INFO, Ready(DEVCLASS_RECORDER), false},
      {res::ID_RECORDER_COPY_DISC, Ready(DEVCLASS_RECORDER), false},
  };
  for (const Case& c : cases) {
    // The command id labels a failure.
    EXPECT_EQ(IsDeviceCommandEnabled(c.command, c.state), c.enabled) << c.command;
  }
  // DISC_INFO is not one of the device commands, which is why it is disabled above whatever the
  // state.
  EXPECT_TRUE(IsDeviceCommand(res::ID_RECORDER_ERASE_DISC));
  EXPECT_FALSE(IsDeviceCommand(res::ID_RECORDER_DISC_INFO));
}

// As the cases expect: only a ".vol" extension, in any letter case, is cut off. A name with no
// dot, a bare ".vol" with no stem, and an empty path are refused.
TEST(WriteRules, OnlyAVolumeFileLosesItsExtension) {
  struct Case {
    const char* chosen;
    bool ok;
    const char* path;
  };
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
    // On refusal the path is not checked, so nothing is assumed about what it holds then.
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
  // Every expected prompt is the reason line, then this tail, the medium name, ") in:\n" and the
  // device name, "Burner" here.
  const char* tail = "Insert a blank or overwritable disc (type ";
  // A not-blank disc asks to overwrite unless allowNotBlank, and then its text is not checked.
  // With allowNotBlank it gets the not-blank reason instead. An unknown code, 12345, gives an
  // empty reason line. The no-disc case passes read false.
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
  // Read by the same index as cases, so both arrays must keep one order and length.
  // kExtraDualLayer turns DVD into "DVD dual layer"; Blu-ray and HD DVD with extra 0 read as
  // single layer, and PRJ_MEDIA_NOT_SET reads as "Unknown".
  const char* media[] = {
      "CD", "CD", "DVD dual layer", "Blu-ray single layer", "HD DVD single layer", "CD", "Unknown"};
  // The index both picks the medium and labels a failing case.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const DiscPrompt p = DiscPromptFor(c.read, c.code, c.allowNotBlank, c.media, c.extra, "Burner");
    EXPECT_EQ(p.askOverwrite, c.ask) << i;
    if (!c.ask) {
      EXPECT_EQ(p.text, std::string(c.text) + tail + media[i] + ") in:\nBurner") << i;
    }
  }
}

}  // namespace
}  // namespace app
