// The device table's rules without a window: scan classification, column
// texts and images, and the row view a refresh paints.
#include <devices/deviceids.h>
#include <devices/devicetexts.h>
#include <kelntk32/errors.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace devices {
namespace {

struct TypeCase {
  const char* name;
  uint32_t type;
  bool skipped;
  bool listed;
  uint8_t cls;
  int textId;
  const char* literal;
};

// Each case gives one engine type number and every field ClassifyDeviceType must return for it.
// Types 2, 7 and 150 come back unlisted but not skipped, while only type 15 is skipped. All
// recorder types share DEVCLASS_RECORDER and differ only in their label, and only some of them
// carry a text id besides the literal.
TEST(DeviceTypeRule, ClassifiesEveryEngineType) {
  const TypeCase cases[] = {
      {"cdrom", 0, false, true, DEVCLASS_CDROM, IDS_DEVICE_CDROM, "%s (CD-ROM): "},
      {"jukebox", 3, false, true, DEVCLASS_JUKEBOX, IDS_DEVICE_JUKEBOX, "CD Jukebox: "},
      {"tape", 10, false, true, DEVCLASS_TAPE, IDS_DEVICE_TAPE, "Tape    : "},
      {"dvdrom", 20, false, true, DEVCLASS_DVDROM, IDS_DEVICE_DVDROM, "%s (DVD-ROM): "},
      {"cdr", 101, false, true, DEVCLASS_RECORDER, 0, "%s (CD Recorder): "},
      {"dvdr", 107, false, true, DEVCLASS_RECORDER, 0, "%s (DVD Recorder): "},
      {"dvdram", 104, false, true, DEVCLASS_RECORDER, IDS_DEVICE_DVDRAM, "%s (DVD-RAM): "},
      {"dvddl", 112, false, true, DEVCLASS_RECORDER, 0, "%s (DVD-DL Recorder): "},
      {"hddvd", 130, false, true, DEVCLASS_RECORDER, 0, "%s (HD DVD Recorder): "},
      {"bd", 140, false, true, DEVCLASS_RECORDER, 0, "%s (Blu-ray Recorder): "},
      {"rev", 200, false, true, DEVCLASS_RECORDER, IDS_DEVICE_REMOVABLE_HDD,
       "%s Removable HDD (Iomega REV): "},
      {"optical", 201, false, true, DEVCLASS_RECORDER, 0, "%s (Optical Memory): "},
      {"disk", 2, false, false, DEVCLASS_NONE, 0, ""},
      {"otherreader", 7, false, false, DEVCLASS_NONE, 0, ""},
      {"nodevice", 15, true, false, DEVCLASS_NONE, 0, ""},
      {"unknown", 150, false, false, DEVCLASS_NONE, 0, ""},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The label literal is compared with EXPECT_STREQ, so an unlisted type must give an empty
    // string, not a null pointer.
    const DeviceTypeRule r = ClassifyDeviceType(c.type);
    EXPECT_EQ(r.skipped, c.skipped);
    EXPECT_EQ(r.listed, c.listed);
    EXPECT_EQ(r.deviceClass, c.cls);
    EXPECT_EQ(r.labelTextId, c.textId);
    EXPECT_STREQ(r.labelLiteral, c.literal);
  }
}

// DeviceLabel puts the drive into the first %s only. A label with no %s comes back as it is, and
// later conversions stay as literal text, so "%s %s %d" with "E:" gives "E: %s %d" and reads no
// further arguments.
TEST(DeviceLabel, FillsOnlyTheFirstPlaceholder) {
  EXPECT_EQ(DeviceLabel("%s (CD Recorder): ", "E:"), "E: (CD Recorder): ");
  EXPECT_EQ(DeviceLabel("CD Jukebox: ", "E:"), "CD Jukebox: ");
  // A label from a language module with a second conversion stays inert.
  EXPECT_EQ(DeviceLabel("%s %s %d", "E:"), "E: %s %d");
  // The label's own blank and the name format's blank both remain.
  EXPECT_EQ(DeviceDisplayName("E: (CD Recorder): ", "KELN", "Writer", "1.0"),
            "E: (CD Recorder):  KELN Writer 1.0");
}

TEST(ActionText, FollowsStateSpeedAndCancel) {
  struct Case {
    int32_t state, speed;
    bool cancelling, jukebox;
    const char* text;
  } cases[] = {
      {0, 0, false, false, "Idle"},
      {1, 0, false, false, "Busy"},
      {3, 0, false, false, "Checking device"},
      {4, 0, false, false, "Getting disc info"},
      {5, 4, false, false, "Erasing 4x"},
      {6, 0, true, false, "Cancelling Formatting"},
      {7, 16, false, false, "Reading 16x"},
      {8, 0, false, false, "Writing "},  // idle speed keeps the blank
      {8, 24, true, false, "Cancelling Writing"},
      {9, 8, false, false, "Finalizing 8x"},
      {10, 0, false, false, "Verifying"},
      {14, 0, false, false, "Verifying volume"},
      {15, 0, false, false, "Converting to physical"},
      {99, 0, false, false, "??"},
      {42, 0, false, false, ""},
      {8, 24, false, true, ""},  // jukebox rows never show an action
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ActionText(c.state, c.speed, c.cancelling, c.jukebox), c.text);
  }
}

// The loop runs 0 through 10 inclusive, so eleven texts are needed. Activities 0 and 10 both read
// "Locked": anything outside the named activities shows as a plain lock.
TEST(ActivityText, NamesEveryActivityAndLocksTheRest) {
  const char* texts[] = {"Locked",          "Write Volume", "Test Write", "Disc Copy read",
                         "Disc Copy write", "Format Disc",  "Erase Disc", "Write TLF",
                         "Write Bin/Cue",   "DDP to Disc",  "Locked"};
  for (int a = 0; a <= 10; ++a)
    EXPECT_EQ(ActivityText(a), texts[a]) << a;
}

// The icon depends on the engine type as well as the class. A recorder-class row of type 200 gets
// the tape picture, while type 102 in the same class gets the plain device picture.
TEST(DeviceIcon, JukeboxTapeAndRemovableDisk) {
  EXPECT_EQ(DeviceIcon(DEVCLASS_JUKEBOX, 3), IMG_JUKEBOX);
  EXPECT_EQ(DeviceIcon(DEVCLASS_TAPE, 10), IMG_TAPE);
  EXPECT_EQ(DeviceIcon(DEVCLASS_RECORDER, 200), IMG_TAPE);
  EXPECT_EQ(DeviceIcon(DEVCLASS_RECORDER, 102), IMG_DEVICE);
  EXPECT_EQ(DeviceIcon(DEVCLASS_DVDROM, 20), IMG_DEVICE);
}

// A fresh recorder row has an empty result, the available picture, the "Available" status and no
// bars.
TEST(RowView, ResultColumnTellsErrorsApart) {
  DeviceEntry_t row;
  row.address.Kind = DEVCLASS_RECORDER;
  RowView v = BuildRowView(row);
  EXPECT_EQ(v.result, "");
  EXPECT_EQ(v.resultImage, IMG_AVAILABLE);
  EXPECT_EQ(v.status, "Available");
  EXPECT_FALSE(v.hasBars);

  TKError_t ok{};
  // An outcome with error code 0 shows its text alone with the OK picture.
  row.SetOutcome(ok, "Recording was successful");
  v = BuildRowView(row);
  EXPECT_EQ(v.result, "Recording was successful");
  EXPECT_EQ(v.resultImage, IMG_RESULT_OK);

  TKError_t failed{};
  failed.ErrorCode = 2020;
  std::strcpy(failed.ErrorText, "No disc");
  // A nonzero code adds kExtraInfoSuffix to the text, which tells the user that a double click
  // gives more.
  row.SetOutcome(failed, "Recording failed");
  v = BuildRowView(row);
  EXPECT_EQ(v.result, std::string("Recording failed") + kExtraInfoSuffix);
  EXPECT_EQ(v.resultImage, IMG_RESULT_ERROR);

  // A job the user stopped is no failure: its own picture, and the engine's
  // word on what the stop left behind a double click away.
  TKError_t stopped{};
  // TK_ERR_INTERRUPTED still carries the suffix, but it gets IMG_RESULT_STOPPED rather than the
  // error picture.
  stopped.ErrorCode = TK_ERR_INTERRUPTED;
  std::strcpy(stopped.ErrorText, "Writing the volume to the disc was stopped by the user");
  row.SetOutcome(stopped, "Recording was cancelled");
  v = BuildRowView(row);
  EXPECT_EQ(v.result, std::string("Recording was cancelled") + kExtraInfoSuffix);
  EXPECT_EQ(v.resultImage, IMG_RESULT_STOPPED);
}

// Only a stop in the middle of changing a disc is asked about first.
TEST(CancelHarmsDisc, WhileTheDeviceWritesErasesOrFormats) {
  // Each case sets the row's activity, its live phase and whether a job runs. It then checks
  // whether cancelling would be asked about first.
  struct Case {
    const char* name;
    int32_t activity;
    int32_t phase;
    bool running;
    bool harms;
  };
  // Writing (8), finalizing (9) and erasing (5) inside a volume write count, but checking (3) and
  // converting (15) do not. A test write, or the reading side of a copy, never counts. A row with
  // phase 8 but no running job gives false.
  const Case cases[] = {
      {"writing", ACT_WRITE_VOLUME, 8, true, true},
      {"finalizing", ACT_WRITE_VOLUME, 9, true, true},
      {"erasing first", ACT_WRITE_VOLUME, 5, true, true},
      {"checking before the write", ACT_WRITE_VOLUME, 3, true, false},
      {"converting to physical", ACT_WRITE_VOLUME, 15, true, false},
      {"a test write", ACT_TEST_WRITE, 8, true, false},
      {"the reading side of a copy", ACT_DISC_COPY_READ, 7, true, false},
      {"the writing side of a copy", ACT_DISC_COPY_WRITE, 8, true, true},
      {"formatting", ACT_FORMAT_DISC, 6, true, true},
      {"erasing", ACT_ERASE_DISC, 5, true, true},
      {"no job", ACT_WRITE_VOLUME, 8, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceEntry_t row;
    row.activity = c.activity;
    row.live.phase = c.phase;
    // A row counts as running only with both a worker object and the Running state, so both are
    // set together.
    if (c.running) {
      row.worker = std::make_unique<app::BackgroundJob>();
      row.live.state = app::JobState::Running;
    }
    EXPECT_EQ(CancelHarmsDisc(row), c.harms);
  }
}

// A locked row shows its activity's name with the lock picture instead of "Available".
TEST(RowView, StatusOfLockedAndJukeboxRows) {
  DeviceEntry_t row;
  row.address.Kind = DEVCLASS_RECORDER;
  row.locked = 1;
  row.activity = ACT_ERASE_DISC;
  RowView v = BuildRowView(row);
  EXPECT_EQ(v.status, "Erase Disc");
  EXPECT_EQ(v.statusImage, IMG_LOCKED);

  // A jukebox row stays "Not Initialized" with an empty action, even with a writing phase in its
  // live data.
  DeviceEntry_t juke;
  juke.address.Kind = DEVCLASS_JUKEBOX;
  juke.live.phase = 8;
  v = BuildRowView(juke);
  EXPECT_EQ(v.status, "Not Initialized");
  EXPECT_EQ(v.statusImage, IMG_AVAILABLE);
  EXPECT_EQ(v.action, "");
}

// The fields are first filled with stale values, so the check proves that InitWriteVolumeJob
// resets writeFlags and volumePath besides setting the kind and eraseFirst.
TEST(DeviceJob, InitialisersSetKindAndEraseFirst) {
  DeviceJob_t job;
  job.writeFlags = 16;
  std::strcpy(job.volumePath, "old");
  InitWriteVolumeJob(job);
  EXPECT_EQ(job.kind, DEVJOB_WRITE_VOLUME);
  EXPECT_EQ(job.eraseFirst, 1);
  EXPECT_EQ(job.writeFlags, 0u);
  EXPECT_STREQ(job.volumePath, "");
  InitWriteTrackListJob(job);
  EXPECT_EQ(job.kind, DEVJOB_WRITE_TRACKLIST);
  InitWriteDDPJob(job);
  EXPECT_EQ(job.kind, DEVJOB_WRITE_DDP);
}

// With a 1026-byte limit, the 1025 'a's plus the first é's two bytes would need 1027. The first é
// is therefore dropped whole rather than split, and the second never fits.
TEST(DeviceEntry, LongResultTextIsCutAtACharacterBoundary) {
  DeviceEntry_t row;
  std::string text(1025, 'a');
  text += "\xC3\xA9\xC3\xA9";  // two-byte characters across the 1026-byte limit
  row.SetResultText(text);
  const std::string stored = row.ResultText();
  EXPECT_LE(stored.size(), 1026u);
  EXPECT_EQ(stored.size(), 1025u);  // the é that does not fit whole is dropped
}

}  // namespace
}  // namespace devices

namespace devices {
namespace {

// Failures of the unknown activities 0 and 10 name the device ("Burner"); successes do not. A
// successful disc-copy read yields an empty text.
TEST(DeviceResultText, ByActivityAndOutcome) {
  struct Case {
    int32_t activity;
    bool success;
    const char* text;
  };
  const Case cases[] = {
      {ACT_WRITE_VOLUME, true, "Recording was successful"},
      {ACT_WRITE_VOLUME, false, "Recording failed"},
      {ACT_TEST_WRITE, false, "Recording test failed"},
      {ACT_DISC_COPY_READ, true, ""},
      {ACT_DISC_COPY_READ, false, "Disc copy reading failed"},
      {ACT_FORMAT_DISC, false, "Disc format disc failed"},
      {ACT_ERASE_DISC, true, "Erase disc was successful"},
      {ACT_WRITE_TLF, true, "Tracklist successfully written"},
      {ACT_WRITE_BINCUE, false, "Writing Bin/Cue image failed"},
      {ACT_DDP_TO_DISC, true, "DDP to Disc was successful"},
      {0, true, "Unknown action was successful"},
      {0, false, "Unknown action failed on device: Burner"},
      {10, false, "Unknown action failed on device: Burner"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeviceResultText(c.activity, c.success, "Burner"), c.text) << c.activity;
}

// Cancel texts follow the same pattern: a known activity names no device, and activity 0 appends
// the device name.
TEST(DeviceCancelledText, SaysTheJobWasStopped) {
  EXPECT_EQ(DeviceCancelledText(ACT_WRITE_VOLUME, "Burner"), "Recording was cancelled");
  EXPECT_EQ(DeviceCancelledText(ACT_ERASE_DISC, "Burner"), "Erase disc was cancelled");
  EXPECT_EQ(DeviceCancelledText(0, "Burner"), "Unknown action was cancelled on device: Burner");
}

}  // namespace
}  // namespace devices
