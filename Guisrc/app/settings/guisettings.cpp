#include <app/settings/guisettings.h>
#include <app/settings/languagesetting.h>
#include <app/settings/profilehelpers.h>
#include <win/knownfolders.h>

#include <cstring>

namespace app {

using keln::win::ProfileFile;

namespace {

constexpr const char* kGeneric = "Generic";
constexpr const char* kRecording = "Recording";
constexpr const char* kCDROM = "CDROM";

// A public CDDB server that answers the HTTP protocol.
constexpr const char* kDefaultFreeDBServer = "gnudb.gnudb.org";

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
  ProfileGetString(p, kGeneric, "AudioEncOutputDir", outputDir, e.AudioEncOutputDir);
}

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
  return keln::win::homeFolder().value_or("/") / "KELNIMG";
}

bool LoadGuiSettings(const ProfileFile& p, SGuiSettings* s,
                     const std::filesystem::path& programFolder) {
  if (!s)
    return false;
  const std::string imageFolder = DefaultImageFolder().string();

  // A language whose modules are not installed falls back to English
  // rather than leaving the program without texts.
  int32_t language = LanguageCodeFromText(p.getString(kGeneric, "Language", "EN"));
  s->LanguageCode = LanguageModulesPresent(programFolder, language) ? language : 0;

  s->ProjectType = ProfileGetInt(p, kGeneric, "ProjectType", 0);
  s->DefVolSizeCD = ProfileGetInt(p, kGeneric, "DefVolSizeCD", 359504);
  s->DefVolSizeDVD = ProfileGetInt(p, kGeneric, "DefVolSizeDVD", 2298496);
  s->DefVolSizeHDDVD = ProfileGetInt(p, kGeneric, "DefVolSizeHDDVD", 7361600);
  s->DefVolSizeBD = ProfileGetInt(p, kGeneric, "DefVolSizeBD", 11826176);
  s->ShowProjectBar = ProfileGetBool(p, kGeneric, "ShowProjectBar", false);
  s->ShowDeviceBar = ProfileGetBool(p, kGeneric, "ShowDeviceBar", false);
  s->ShowLogWindow = ProfileGetBool(p, kGeneric, "ShowLogWindow", false);
  s->ShowWelcomeDlg = ProfileGetBool(p, kGeneric, "ShowWelcomeDlg", false);
  s->ShowMaximized = ProfileGetBool(p, kGeneric, "ShowMaximized", true);
  s->OverwriteWaveFiles = ProfileGetBool(p, kGeneric, "OverwriteWaveFiles", false);
  s->AudioAddCDText = ProfileGetBool(p, kGeneric, "AudioAddCDText", true);
  s->ExtAsc = ProfileGetBool(p, kGeneric, "ExtAsc", false);
  s->AudioPregap = ProfileGetInt(p, kGeneric, "AudioPregap", 150);
  s->AudioWriteDAO = ProfileGetBool(p, kGeneric, "AudioWriteDAO", true);
  s->WinSizeWidth = ProfileGetInt(p, kGeneric, "WinSizeWidth", 0);
  s->BootMediaType = ProfileGetInt(p, kGeneric, "BootMediaType", 2);
  ProfileGetString(p, kGeneric, "BootImagePath", "Create or select a boot image", s->BootImagePath);
  ProfileGetString(p, kGeneric, "TempDirectory", imageFolder.c_str(), s->TempDirectory);
  ProfileGetString(p, kGeneric, "WorkingDirectory", imageFolder.c_str(), s->WorkingDirectory);
  ProfileGetString(p, kGeneric, "TempWaveDirectory", s->WorkingDirectory, s->TempWaveDirectory);
  s->AutomaticBatchMode = ProfileGetBool(p, kGeneric, "AutomaticBatchMode", false);
  s->BatchForcedInitCDR = ProfileGetBool(p, kGeneric, "BatchForcedInitCDR", true);
  s->ConfirmRealWrite = ProfileGetBool(p, kRecording, "ConfirmRealWrite", true);
  s->ShowFileAssociationDlg = ProfileGetBool(p, kGeneric, "ShowFileAssociationDlg", true);
  s->C2ReadErrorRetries = ProfileGetInt(p, kCDROM, "C2ReadErrorRetries", 25);
  s->ScanIndexes = ProfileGetBool(p, kCDROM, "ScanIndexes", true);
  s->ScanIndexCheckCRC = ProfileGetBool(p, kCDROM, "ScanIndexCheckCRC", true);
  s->ScanIndexCheckATime = ProfileGetBool(p, kCDROM, "ScanIndexCheckATime", true);
  s->CorrectPostgap = ProfileGetBool(p, kCDROM, "CorrectPostgap", false);
  s->UseFreeDB = ProfileGetBool(p, kGeneric, "UseFreeDB", true);
  ProfileGetString(p, kGeneric, "FreeDBServer", kDefaultFreeDBServer, s->FreeDBServer);
  ProfileGetString(p, kGeneric, "FreeDBScript", "/~cddb/cddb.cgi", s->FreeDBScript);
  loadEncoderPresets(p, s->EncoderPresets, s->WorkingDirectory);
  return true;
}

bool SaveGuiSettings(ProfileFile& p, const SGuiSettings* s) {
  if (!s)
    return false;
  bool ok = true;
  ok &= ProfilePutString(p, kGeneric, "Language", LanguageCodeText(s->LanguageCode));
  ok &= ProfilePutInt(p, kGeneric, "ProjectType", s->ProjectType);
  ok &= ProfilePutInt(p, kGeneric, "DefVolSizeCD", s->DefVolSizeCD);
  ok &= ProfilePutInt(p, kGeneric, "DefVolSizeDVD", s->DefVolSizeDVD);
  ok &= ProfilePutInt(p, kGeneric, "DefVolSizeHDDVD", s->DefVolSizeHDDVD);
  ok &= ProfilePutInt(p, kGeneric, "DefVolSizeBD", s->DefVolSizeBD);
  ok &= ProfilePutBool(p, kGeneric, "ShowProjectBar", s->ShowProjectBar);
  ok &= ProfilePutBool(p, kGeneric, "ShowDeviceBar", s->ShowDeviceBar);
  ok &= ProfilePutBool(p, kGeneric, "ShowLogWindow", s->ShowLogWindow);
  ok &= ProfilePutBool(p, kGeneric, "ShowWelcomeDlg", s->ShowWelcomeDlg);
  ok &= ProfilePutBool(p, kGeneric, "ShowMaximized", s->ShowMaximized);
  ok &= ProfilePutBool(p, kGeneric, "OverwriteWaveFiles", s->OverwriteWaveFiles);
  ok &= ProfilePutBool(p, kGeneric, "AudioAddCDText", s->AudioAddCDText);
  ok &= ProfilePutBool(p, kGeneric, "ExtAsc", s->ExtAsc);
  ok &= ProfilePutInt(p, kGeneric, "AudioPregap", s->AudioPregap);
  ok &= ProfilePutBool(p, kGeneric, "AudioWriteDAO", s->AudioWriteDAO);
  ok &= ProfilePutInt(p, kGeneric, "BootMediaType", s->BootMediaType);
  ok &= ProfilePutField(p, kGeneric, "BootImagePath", s->BootImagePath);
  ok &= ProfilePutField(p, kGeneric, "TempDirectory", s->TempDirectory);
  ok &= ProfilePutField(p, kGeneric, "WorkingDirectory", s->WorkingDirectory);
  ok &= ProfilePutField(p, kGeneric, "TempWaveDirectory", s->TempWaveDirectory);
  ok &= ProfilePutBool(p, kGeneric, "AutomaticBatchMode", s->AutomaticBatchMode);
  ok &= ProfilePutBool(p, kGeneric, "BatchForcedInitCDR", s->BatchForcedInitCDR);
  ok &= ProfilePutBool(p, kRecording, "ConfirmRealWrite", s->ConfirmRealWrite);
  ok &= ProfilePutBool(p, kGeneric, "ShowFileAssociationDlg", s->ShowFileAssociationDlg);
  ok &= ProfilePutInt(p, kCDROM, "C2ReadErrorRetries", s->C2ReadErrorRetries);
  ok &= ProfilePutBool(p, kCDROM, "ScanIndexes", s->ScanIndexes);
  ok &= ProfilePutBool(p, kCDROM, "ScanIndexCheckCRC", s->ScanIndexCheckCRC);
  ok &= ProfilePutBool(p, kCDROM, "ScanIndexCheckATime", s->ScanIndexCheckATime);
  ok &= ProfilePutBool(p, kCDROM, "CorrectPostgap", s->CorrectPostgap);
  ok &= ProfilePutBool(p, kGeneric, "UseFreeDB", s->UseFreeDB);
  ok &= ProfilePutField(p, kGeneric, "FreeDBServer", s->FreeDBServer);
  ok &= ProfilePutField(p, kGeneric, "FreeDBScript", s->FreeDBScript);
  ok &= saveEncoderPresets(p, s->EncoderPresets);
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
  return ProfileCommit(p, ProfilePutInt(p, "Generator", "AppendMode", *appendMode));
}

int32_t LoadCommandMode(const ProfileFile& p) {
  return ProfileGetInt(p, "Preferences", "CommandMode", 1);
}

}  // namespace app
