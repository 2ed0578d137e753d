/*
 * Loads and saves SGuiSettings in the file's order: the language, a first key table, three folders
 * whose defaults are computed at run time, a second table, then the audio encoder presets written
 * out by hand. The folder defaults chain: Temp and Working default to the image folder under the
 * home folder, TempWave defaults to the Working value just loaded, and the encoder output folder
 * defaults to Working as well. The save mirrors the load, except that WinSizeWidth is skipped and
 * Language is written only when it changed, and it commits once.
 */
#include <app/settings/guisettings.h>
#include <app/settings/languagesetting.h>
#include <app/settings/profilehelpers.h>
#include <app/settings/settingskeys.h>
#include <win/knownfolders.h>

#include <cstring>
#include <optional>

namespace app {

using keln::win::ProfileFile;

namespace {

constexpr const char* kGeneric = "Generic";
constexpr const char* kRecording = "Recording";
constexpr const char* kCDROM = "CDROM";

// A public CDDB server that answers the HTTP protocol.
constexpr const char* kDefaultFreeDBServer = "gnudb.gnudb.org";

// The Generic, Recording and CDROM keys of the record in the file's order,
// in two tables around the three folders, whose defaults are computed.
using S = SGuiSettings;
const SettingsKey<S> kKeysBeforeFolders[] = {
    IntKey<KELN_SETTINGS_FIELD(S, ProjectType), 0>(kGeneric, "ProjectType"),
    IntKey<KELN_SETTINGS_FIELD(S, DefVolSizeCD), 359504>(kGeneric, "DefVolSizeCD"),
    IntKey<KELN_SETTINGS_FIELD(S, DefVolSizeDVD), 2298496>(kGeneric, "DefVolSizeDVD"),
    IntKey<KELN_SETTINGS_FIELD(S, DefVolSizeHDDVD), 7361600>(kGeneric, "DefVolSizeHDDVD"),
    IntKey<KELN_SETTINGS_FIELD(S, DefVolSizeBD), 11826176>(kGeneric, "DefVolSizeBD"),
    BoolKey<KELN_SETTINGS_FIELD(S, ShowProjectBar), false>(kGeneric, "ShowProjectBar"),
    BoolKey<KELN_SETTINGS_FIELD(S, ShowDeviceBar), false>(kGeneric, "ShowDeviceBar"),
    BoolKey<KELN_SETTINGS_FIELD(S, ShowLogWindow), false>(kGeneric, "ShowLogWindow"),
    BoolKey<KELN_SETTINGS_FIELD(S, ShowWelcomeDlg), false>(kGeneric, "ShowWelcomeDlg"),
    BoolKey<KELN_SETTINGS_FIELD(S, ShowMaximized), true>(kGeneric, "ShowMaximized"),
    BoolKey<KELN_SETTINGS_FIELD(S, OverwriteWaveFiles), false>(kGeneric, "OverwriteWaveFiles"),
    BoolKey<KELN_SETTINGS_FIELD(S, AudioAddCDText), true>(kGeneric, "AudioAddCDText"),
    BoolKey<KELN_SETTINGS_FIELD(S, ExtAsc), false>(kGeneric, "ExtAsc"),
    IntKey<KELN_SETTINGS_FIELD(S, AudioPregap), 150>(kGeneric, "AudioPregap"),
    BoolKey<KELN_SETTINGS_FIELD(S, AudioWriteDAO), true>(kGeneric, "AudioWriteDAO"),
    IntKey<KELN_SETTINGS_FIELD(S, BootMediaType), 2>(kGeneric, "BootMediaType"),
    TextKey<KELN_SETTINGS_FIELD(S, BootImagePath)>(kGeneric, "BootImagePath",
                                                   "Create or select a boot image"),
};
// The CDROM keys share names with the recorder keys in devicesettings.cpp but live in section
// CDROM, so the two sets are stored separately.
const SettingsKey<S> kKeysAfterFolders[] = {
    BoolKey<KELN_SETTINGS_FIELD(S, AutomaticBatchMode), false>(kGeneric, "AutomaticBatchMode"),
    BoolKey<KELN_SETTINGS_FIELD(S, BatchForcedInitCDR), true>(kGeneric, "BatchForcedInitCDR"),
    BoolKey<KELN_SETTINGS_FIELD(S, ConfirmRealWrite), true>(kRecording, "ConfirmRealWrite"),
    BoolKey<KELN_SETTINGS_FIELD(S, ShowFileAssociationDlg), true>(kGeneric,
                                                                  "ShowFileAssociationDlg"),
    IntKey<KELN_SETTINGS_FIELD(S, C2ReadErrorRetries), 25>(kCDROM, "C2ReadErrorRetries"),
    BoolKey<KELN_SETTINGS_FIELD(S, ScanIndexes), true>(kCDROM, "ScanIndexes"),
    BoolKey<KELN_SETTINGS_FIELD(S, ScanIndexCheckCRC), true>(kCDROM, "ScanIndexCheckCRC"),
    BoolKey<KELN_SETTINGS_FIELD(S, ScanIndexCheckATime), true>(kCDROM, "ScanIndexCheckATime"),
    BoolKey<KELN_SETTINGS_FIELD(S, CorrectPostgap), false>(kCDROM, "CorrectPostgap"),
    BoolKey<KELN_SETTINGS_FIELD(S, UseFreeDB), true>(kGeneric, "UseFreeDB"),
    TextKey<KELN_SETTINGS_FIELD(S, FreeDBServer)>(kGeneric, "FreeDBServer", kDefaultFreeDBServer),
    TextKey<KELN_SETTINGS_FIELD(S, FreeDBScript)>(kGeneric, "FreeDBScript", "/~cddb/cddb.cgi"),
};

// outputDir is the default for AudioEncOutputDir. LoadGuiSettings passes the loaded
// WorkingDirectory, so a missing key follows the working folder. The other defaults are 2
// channels, 128 bitrate and 44100 frequency.
void loadEncoderPresets(const ProfileFile& p, AudioEncoderPresets_t& e, const char* outputDir) {
  e.AudioEncMP3Chan = ProfileGetInt(p, kGeneric, "AudioEncMP3Chan", 2);
  e.AudioEncMP3Bitr = ProfileGetInt(p, kGeneric, "AudioEncMP3Bitr", 128);
  e.AudioEncMP3Freq = ProfileGetInt(p, kGeneric, "AudioEncMP3Freq", 44100);
  e.AudioEncMP2Chan = ProfileGetInt(p, kGeneric, "AudioEncMP2Chan", 2);
  e.AudioEncMP2Bitr = ProfileGetInt(p, kGeneric, "AudioEncMP2Bitr", 128);
  e.AudioEncMP2Freq = ProfileGetInt(p, kGeneric, "AudioEncMP2Freq", 44100);
  e.AudioEncOGGChan = ProfileGetInt(p, kGeneric, "AudioEncOGGChan", 2);
  e.AudioEncOGGBitr = ProfileGetInt(p, kGeneric, "AudioEncOGGBitr", 128);
  e.AudioEncOGGFreq = ProfileGetInt(p, kGeneric, "AudioEncOGGFreq", 44100);
  e.AudioEncWMAProf = ProfileGetInt(p, kGeneric, "AudioEncWMAProf", 22);
  e.AudioEncPCMChan = ProfileGetInt(p, kGeneric, "AudioEncPCMChan", 2);
  e.AudioEncPCMFreq = ProfileGetInt(p, kGeneric, "AudioEncPCMFreq", 44100);
  e.AudioEncPCMBps = ProfileGetInt(p, kGeneric, "AudioEncPCMBps", 16);
  e.AudioEncFormatSel = ProfileGetInt(p, kGeneric, "AudioEncFormatSel", 11);
  (void)ProfileGetString(p, kGeneric, "AudioEncOutputDir", outputDir,
                         e.AudioEncOutputDir);  // an array field: the read succeeds
}

// All keys are attempted and the results and-ed. Nothing is committed here; SaveGuiSettings
// commits once.
bool saveEncoderPresets(ProfileFile& p, const AudioEncoderPresets_t& e) {
  bool ok = true;
  ok &= ProfilePutInt(p, kGeneric, "AudioEncMP3Chan", e.AudioEncMP3Chan);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncMP3Bitr", e.AudioEncMP3Bitr);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncMP3Freq", e.AudioEncMP3Freq);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncMP2Chan", e.AudioEncMP2Chan);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncMP2Bitr", e.AudioEncMP2Bitr);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncMP2Freq", e.AudioEncMP2Freq);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncOGGChan", e.AudioEncOGGChan);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncOGGBitr", e.AudioEncOGGBitr);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncOGGFreq", e.AudioEncOGGFreq);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncWMAProf", e.AudioEncWMAProf);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncPCMChan", e.AudioEncPCMChan);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncPCMFreq", e.AudioEncPCMFreq);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncPCMBps", e.AudioEncPCMBps);
  ok &= ProfilePutInt(p, kGeneric, "AudioEncFormatSel", e.AudioEncFormatSel);
  ok &= ProfilePutField(p, kGeneric, "AudioEncOutputDir", e.AudioEncOutputDir);
  return ok;
}

}  // namespace

std::filesystem::path DefaultImageFolder() {
  // With no home folder, the base becomes "/", giving "/KELNIMG".
  return keln::win::homeFolder().value_or("/") / "KELNIMG";
}

bool LoadGuiSettings(const ProfileFile& p, SGuiSettings* s) {
  if (!s)
    return false;
  // Kept in a named string so its c_str() stays valid for the folder reads below.
  const std::string imageFolder = DefaultImageFolder().string();

  // The raw text is parsed rather than used as is, with "EN" when the key is missing.
  s->LanguageCode = LanguageCodeFromText(p.getString(kGeneric, "Language", "EN"));

  LoadKeys(p, kKeysBeforeFolders, *s);
  // Read here, between the two tables, with default 0.
  s->WinSizeWidth = ProfileGetInt(p, kGeneric, "WinSizeWidth", 0);
  // Array fields: never null, never of size 0, so each read succeeds.
  (void)ProfileGetString(p, kGeneric, "TempDirectory", imageFolder.c_str(), s->TempDirectory);
  (void)ProfileGetString(p, kGeneric, "WorkingDirectory", imageFolder.c_str(), s->WorkingDirectory);
  (void)ProfileGetString(p, kGeneric, "TempWaveDirectory", s->WorkingDirectory,
                         s->TempWaveDirectory);
  // Order matters: TempWaveDirectory above and the encoder output folder below both default to
  // WorkingDirectory, so it must be loaded first.
  LoadKeys(p, kKeysAfterFolders, *s);
  // Called last, after WorkingDirectory holds its final value.
  loadEncoderPresets(p, s->EncoderPresets, s->WorkingDirectory);
  return true;
}

bool SaveGuiSettings(ProfileFile& p, const SGuiSettings* s) {
  if (!s)
    return false;
  bool ok = true;
  // The file keeps the user's own spelling ("de", or a text that names no
  // language and reads as English): only a value that reads as another
  // language than the record's is written over.
  const std::optional<std::string> language = p.find(kGeneric, "Language");
  if (!language || LanguageCodeFromText(*language) != s->LanguageCode)
    ok &= ProfilePutString(p, kGeneric, "Language", LanguageCodeText(s->LanguageCode));
  // WinSizeWidth is read, never written.
  ok &= SaveKeys(p, kKeysBeforeFolders, *s);
  // The folders are written as they stand, including defaults filled in by the load.
  ok &= ProfilePutField(p, kGeneric, "TempDirectory", s->TempDirectory);
  ok &= ProfilePutField(p, kGeneric, "WorkingDirectory", s->WorkingDirectory);
  ok &= ProfilePutField(p, kGeneric, "TempWaveDirectory", s->TempWaveDirectory);
  ok &= SaveKeys(p, kKeysAfterFolders, *s);
  ok &= saveEncoderPresets(p, s->EncoderPresets);
  // One commit for all the GUI keys, with the and-ed result of every write.
  return ProfileCommit(p, ok);
}

bool LoadAppendMode(const ProfileFile& p, int32_t* appendMode) {
  if (!appendMode)
    return false;
  *appendMode = ProfileGetInt(p, "Generator", "AppendMode", 0);
  return true;
}

bool SaveAppendMode(ProfileFile& p, const int32_t* appendMode) {
  if (!appendMode)
    return false;
  // A standalone key, committed on its own.
  return ProfileCommit(p, ProfilePutInt(p, "Generator", "AppendMode", *appendMode));
}

int32_t LoadCommandMode(const ProfileFile& p) {
  // Returns the value directly (default 1), with no null case. No save for it appears here.
  return ProfileGetInt(p, "Preferences", "CommandMode", 1);
}

}  // namespace app
