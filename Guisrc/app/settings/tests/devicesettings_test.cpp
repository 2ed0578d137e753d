// Recorder, interface and disk sections.
#include <app/settings/settings.h>
#include <gtest/gtest.h>

#include <cstring>

#include <app/settings/tests/settings_fixture.h>

namespace app {

using keln::win::ProfileFile;
using namespace settings_test;

namespace {

// Checks every keyed default of the interface, recording and medium changer blocks, so a test that
// loads from a file without the recorder's section can show that each key fell back to its
// default.
void expectRecorderDefaults(const RecorderRecord& r) {
  // The interface and changer blocks are separate members of the record; the recording block
  // reaches them through its Interface and MediumChanger pointers, which is why the checks read
  // them here rather than through r.rec.
  const SCSIParams_t& i = r.iface;
  EXPECT_EQ(val(i.InterfaceKind), 2);
  EXPECT_EQ(val(i.SCSIBufferSize), 65536u);
  EXPECT_EQ(val(i.NrOfCyclicBuffers), 32);
  EXPECT_EQ(val(i.DoubleBuffering), 1u);
  EXPECT_EQ(val(i.BusID), 2);
  EXPECT_EQ(val(i.TargetID), 1);
  const RecParamsEx_t& p = r.rec;
  EXPECT_EQ(val(p.WriteBufferSize), 524288u);
  EXPECT_EQ(val(p.ReadBufferSize), 524288u);
  EXPECT_EQ(val(p.WriteMethodCD), 1u);
  EXPECT_EQ(val(p.WriteMethodDVD), 1u);
  EXPECT_EQ(val(p.Fixation), 1u);
  EXPECT_EQ(val(p.AllowDiscOverflow), 0u);
  EXPECT_EQ(val(p.EjectAfterWrite), 1u);
  EXPECT_EQ(val(p.NrOfWriters), 1);
  EXPECT_EQ(val(p.DiscInfoRetries), 1);
  EXPECT_EQ(val(p.EraseConfirmation), 1u);
  EXPECT_EQ(val(p.WriteEnable), 1u);
  // Ten read and write speeds share one default of 1024; the braced list copies each speed into
  // the loop variable, so one check covers all ten.
  for (uint16_t speed : {p.WriteCDRSpeed, p.WriteCDRWSpeed, p.WriteDVDRSpeed, p.WriteDVDRWSpeed,
                         p.ReadCDSpeedData, p.ReadCDSpeedAudio, p.ReadCDRWSpeedData,
                         p.ReadCDRWSpeedAudio, p.ReadDVDSpeed, p.ReadDVDRWSpeed})
    EXPECT_EQ(speed, 1024);
  EXPECT_EQ(val(p.WriteBurnProof), 1u);
  EXPECT_EQ(val(p.VerifyAfterWrite), 0u);
  EXPECT_EQ(val(p.EjectBeforeVerify), 1u);
  EXPECT_EQ(val(p.C2ReadErrorRetries), 25);
  EXPECT_EQ(val(p.ScanIndexes), 1u);
  EXPECT_EQ(val(p.ScanIndexCheckCRC), 1u);
  EXPECT_EQ(val(p.ScanIndexCheckATime), 1u);
  EXPECT_EQ(val(p.CorrectPostgap), 0u);
  EXPECT_EQ(val(p.MSBAudio), 1u);
  const MediumChangerParams_t& m = r.changer;
  EXPECT_EQ(val(m.InitializeMediumChanger), 0u);
  EXPECT_EQ(val(m.UseMediumChanger), 0u);
  EXPECT_EQ(val(m.DriveNrInMediumChanger), 1);
  EXPECT_EQ(val(m.FirstSlotNumber), 1);
  EXPECT_EQ(val(m.NrOfSlotsInitialized), 10);
}

// Shows that a load with no section both applies defaults and leaves fields that have no key
// exactly as the caller filled them.
TEST(RecorderSettings, NoSectionLoadsEveryDefaultAndKeepsUnkeyedFields) {
  ProfileFile p = profileWith("");
  // The record starts filled with the byte 0xAB, so any field the load does not write still reads
  // back as 0xAB bytes, as the checks on the flag words and unkeyed fields below expect.
  RecorderRecord r(0xAB);
  ASSERT_TRUE(LoadRecorderParams(p, "KELN CDR-1", &r.rec));
  expectRecorderDefaults(r);
  // Bit 0 of the flag words is the setting; the other bits are the engine's.
  EXPECT_EQ(val(r.rec.MultiSessionCD), 0xABABABAAu);
  EXPECT_EQ(val(r.rec.MultiSessionDVD), 0xABABABAAu);
  EXPECT_EQ(val(r.rec.ImageOptions), 0xABABABAAu);
  // No keys: HD DVD and Blu-ray speeds and multisession, copies, paths.
  EXPECT_EQ(val(r.rec.WriteBDRSpeed), 0xABAB);
  EXPECT_EQ(val(r.rec.MultiSessionHDDVD), 0xABABABABu);
  EXPECT_EQ(val(r.rec.NrOfCopies), 0xABAB);
  EXPECT_EQ(static_cast<unsigned char>(r.iface.SCSIPath1[0]), 0xAB);
  // A null record makes both calls return false.
  EXPECT_FALSE(LoadRecorderParams(p, "KELN CDR-1", nullptr));
  EXPECT_FALSE(SaveRecorderParams(p, "KELN CDR-1", nullptr));
}

// Every keyed field is given a value away from its default, so a key missing from either the save
// or the load shows up as a byte difference in the comparisons below.
TEST(RecorderSettings, RoundTripKeepsEveryKeyedField) {
  ProfileFile p = profileWith("");
  RecorderRecord out(0);
  RecParamsEx_t& r = out.rec;
  out.iface.InterfaceKind = 1;
  out.iface.BusID = 4;
  out.iface.TargetID = 5;
  out.iface.SCSIBufferSize = 32768;
  out.iface.NrOfCyclicBuffers = 8;
  out.iface.DoubleBuffering = 0;
  r.WriteBufferSize = 1048576;
  r.ReadBufferSize = 262144;
  r.ImageOptions = 1;
  r.MSBAudio = 0;
  r.NrOfWriters = 3;
  r.WriteEnable = 0;
  r.WriteMethodCD = 5;
  r.WriteMethodDVD = 6;
  r.VerifyAfterWrite = 1;
  r.EjectAfterWrite = 0;
  r.EjectBeforeVerify = 0;
  // Starting at 1 and pre-incrementing gives the ten speeds the distinct values 2 to 11, so two
  // speeds swapped between keys would not compare equal.
  uint16_t speed = 1;
  r.WriteCDRSpeed = ++speed;
  r.WriteCDRWSpeed = ++speed;
  r.WriteDVDRSpeed = ++speed;
  r.WriteDVDRWSpeed = ++speed;
  r.ReadCDSpeedData = ++speed;
  r.ReadCDRWSpeedData = ++speed;
  r.ReadCDSpeedAudio = ++speed;
  r.ReadCDRWSpeedAudio = ++speed;
  r.ReadDVDSpeed = ++speed;
  r.ReadDVDRWSpeed = ++speed;
  r.Fixation = 0;
  r.MultiSessionCD = 1;
  r.MultiSessionDVD = 1;
  r.AllowDiscOverflow = 1;
  r.WriteBurnProof = 0;
  r.DiscInfoRetries = 4;
  r.C2ReadErrorRetries = 9;
  r.ScanIndexes = 0;
  r.ScanIndexCheckATime = 0;
  r.ScanIndexCheckCRC = 0;
  r.CorrectPostgap = 1;
  r.EraseConfirmation = 0;
  // The changer block takes its five fields in declaration order: initialise, use, drive number,
  // first slot, slots initialised.
  out.changer = {1, 1, 2, 11, 40};
  // Not kept in the settings file.
  r.WriteHDDVDRSpeed = 8;
  r.MultiSessionBD = 1;
  r.NrOfCopies = 5;
  ASSERT_TRUE(SaveRecorderParams(p, "KELN CDR-1", &r));

  // A second profile object reads the file back from disk, so the check covers what actually
  // reached the file and not just what is held in memory.
  ProfileFile again(p.path());
  ASSERT_TRUE(again.load());
  RecorderRecord in(0);
  // The name is given in lower case here, and the load still finds the section saved under the
  // upper-case name.
  ASSERT_TRUE(LoadRecorderParams(again, "keln cdr-1", &in.rec));
  // The fresh record `in` was zero-filled and these fields have no keys, so they are zeroed in the
  // saved record too before the byte comparison.
  r.WriteHDDVDRSpeed = 0;
  r.MultiSessionBD = 0;
  r.NrOfCopies = 0;
  // Each record points at its own blocks, so the pointer values are copied across; otherwise
  // memcmp of the recording block would differ in the pointers alone.
  in.rec.Interface = out.rec.Interface;
  in.rec.MediumChanger = out.rec.MediumChanger;
  EXPECT_EQ(std::memcmp(&in.rec, &out.rec, sizeof r), 0);
  EXPECT_EQ(std::memcmp(&in.iface, &out.iface, sizeof in.iface), 0);
  EXPECT_EQ(std::memcmp(&in.changer, &out.changer, sizeof in.changer), 0);

  // The raw file text must contain no key for copies or for any HD DVD field.
  std::string text = readFile(p.path());
  EXPECT_EQ(text.find("NrOfCopies"), std::string::npos);
  EXPECT_EQ(text.find("HDDVD"), std::string::npos);
  // The shared Recording section gets only the five changer keys, and Generic gets only MSBAudio;
  // everything else goes to the recorder's own section.
  EXPECT_EQ(again.keyNames("Recording"),
            (std::vector<std::string>{"InitializeMediumChanger", "UseMediumChanger",
                                      "DriveNrInMediumChanger", "FirstSlotNumber",
                                      "NrOfSlotsInitialized"}));
  EXPECT_EQ(again.keyNames("Generic"), (std::vector<std::string>{"MSBAudio"}));
}

// The medium changer and the audio byte order are one value for all recorders.
TEST(RecorderSettings, ChangerKeysAreShared) {
  // Writer A saves shared values; Writer B has no section of its own, yet it loads A's changer
  // values and A's MSBAudio from the shared keys.
  ProfileFile p = profileWith("");
  RecorderRecord a(0);
  a.changer = {1, 0, 3, 21, 5};
  a.rec.MSBAudio = 0;
  ASSERT_TRUE(SaveRecorderParams(p, "Writer A", &a.rec));
  RecorderRecord b(0);
  ASSERT_TRUE(LoadRecorderParams(p, "Writer B", &b.rec));
  EXPECT_EQ(std::memcmp(&a.changer, &b.changer, sizeof a.changer), 0);
  EXPECT_EQ(val(b.rec.MSBAudio), 0u);
  // The interface kind is not shared, so B still gets the default 2.
  EXPECT_EQ(val(b.iface.InterfaceKind), 2) << "the interface stays per recorder";
}

// A device name is outside data; it must not end the section header or
// start keys of its own.
TEST(RecorderSettings, DeviceNameCannotInjectIntoTheFile) {
  ProfileFile p = profileWith("");
  RecorderRecord r(0);
  r.rec.WriteEnable = 1;
  const char* name = "EVIL]\n[Generic]\nLanguage=DE";
  // Worked example: the closing bracket and both line breaks are dropped and the opening bracket
  // is kept, so "EVIL]\n[Generic]\nLanguage=DE" becomes "Recording_EVIL[GenericLanguage=DE", a
  // single header line that cannot close early.
  EXPECT_EQ(RecorderSectionName(name), "Recording_EVIL[GenericLanguage=DE");
  ASSERT_TRUE(SaveRecorderParams(p, name, &r.rec));
  ProfileFile again(p.path());
  ASSERT_TRUE(again.load());
  // No Language key appears in Generic, so the name did not inject a key.
  EXPECT_EQ(again.find("Generic", "Language"), std::nullopt);
  RecorderRecord in(0);
  // The same unsafe name maps to the same section on load, so the value saved under it can still
  // be read back.
  ASSERT_TRUE(LoadRecorderParams(again, name, &in.rec));
  EXPECT_EQ(val(in.rec.WriteEnable), 1u);
}

// The loads and saves go through the Interface and MediumChanger pointers;
// a null pointer leaves that block alone and the call says so.
TEST(RecorderSettings, NullBlocksAreSkippedAndReported) {
  // The file holds a recorder key in the recorder's section and a changer key in the shared
  // Recording section, so a partial load can be seen to reach both.
  ProfileFile p = profileWith("[Recording_R]\nWriteMethodCD=3\n[Recording]\nFirstSlotNumber=7\n");
  RecorderRecord r(0);
  r.rec.Interface = nullptr;
  // With the interface pointer null, the load reports false, but the recording fields and the
  // changer block are still read, as the next two checks show.
  EXPECT_FALSE(LoadRecorderParams(p, "R", &r.rec));
  EXPECT_EQ(val(r.rec.WriteMethodCD), 3u);
  EXPECT_EQ(val(r.changer.FirstSlotNumber), 7);
  // The save also reports false; it writes no interface key but still writes the recording keys.
  EXPECT_FALSE(SaveRecorderParams(p, "R", &r.rec));
  EXPECT_EQ(p.find("Recording_R", "CDRInterface"), std::nullopt);
  EXPECT_EQ(p.find("Recording_R", "WriteMethodCD"), "3");

  RecorderRecord m(0);
  m.rec.MediumChanger = nullptr;
  // With only the changer pointer null, the interface defaults are still applied.
  EXPECT_FALSE(LoadRecorderParams(p, "R", &m.rec));
  EXPECT_EQ(val(m.iface.InterfaceKind), 2);
  m.rec.WriteMethodCD = 4;
  // The save writes the new WriteMethodCD, and the changer key already in the file stays at 7.
  EXPECT_FALSE(SaveRecorderParams(p, "R", &m.rec));
  EXPECT_EQ(p.find("Recording_R", "WriteMethodCD"), "4");
  EXPECT_EQ(p.find("Recording", "FirstSlotNumber"), "7");

  // A null interface block makes both interface calls return false.
  EXPECT_FALSE(LoadInterfaceParams(p, "Tape", nullptr, "TapeInterface"));
  EXPECT_FALSE(SaveInterfaceParams(p, "Tape", nullptr, "TapeInterface"));
}

// The path texts are read (defaulting to what the record holds) but never
// written; AspiDLLName is among them and nothing acts on it.
TEST(InterfaceSettings, PathsAreReadWithTheRecordAsDefault) {
  // The HardDisk section sets the kind, the path-like AspiDLLName and the bus ID; no SCSIPath key
  // is present.
  ProfileFile p = profileWith(
      "[HardDisk]\nDiskInterface=1\nAspiDLLName=libother.so\n"
      "SCSI_IDE_BusID=3\n");
  SCSIParams_t i{};
  std::strcpy(i.SCSIPath1, "/dev/sg1");
  std::strcpy(i.AspiDLLName, "before");
  // The three path fields are read from the file if their keys exist; with no key, the record's
  // own text is kept as the default.
  ASSERT_TRUE(LoadDiskParams(p, &i));
  EXPECT_EQ(val(i.InterfaceKind), 1);
  EXPECT_EQ(val(i.BusID), 3);
  EXPECT_STREQ(i.SCSIPath1, "/dev/sg1");
  EXPECT_STREQ(i.AspiDLLName, "libother.so");
  // The record was zero-initialised and the file has no SCSIPath3 key, so that field stays empty.
  EXPECT_STREQ(i.SCSIPath3, "");

  i.TargetID = 6;
  ASSERT_TRUE(SaveDiskParams(p, &i));
  // Keys already in the file keep their places and order, and new keys are appended after them;
  // AspiDLLName stays in place with its file value because the save never writes it.
  EXPECT_EQ(
      p.keyNames("HardDisk"),
      (std::vector<std::string>{"DiskInterface", "AspiDLLName", "SCSI_IDE_BusID", "SCSIBufferSize",
                                "NrOfCyclicBuffers", "DoubleBuffering", "SCSI_IDE_TargetID"}));
  EXPECT_EQ(p.find("HardDisk", "AspiDLLName"), "libother.so");
  EXPECT_EQ(p.find("HardDisk", "SCSI_IDE_TargetID"), "6");
}

}  // namespace

}  // namespace app
