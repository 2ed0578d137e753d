#pragma once
// The settings record of the application and its sections Generic,
// Recording (ConfirmRealWrite), CDROM, Generator (AppendMode) and
// Preferences (CommandMode) of the settings file.
//
// The loads read the profile in memory (loaded once at start-up); the saves
// change it and save the file at once. Loads and saves return false for a
// null record; a save also returns false when a value was refused or the
// file could not be written (the profile's errorText() says why).

#include <win/profilefile.h>

#include <cstdint>
#include <filesystem>

namespace app {

// The encoder presets, one set per output format, with the output folder.
struct AudioEncoderPresets_t {
  int32_t AudioEncMP3Chan;
  int32_t AudioEncMP3Bitr;  // kbit/s
  int32_t AudioEncMP3Freq;  // Hz
  int32_t AudioEncMP2Chan;
  int32_t AudioEncMP2Bitr;
  int32_t AudioEncMP2Freq;
  int32_t AudioEncOGGChan;
  int32_t AudioEncOGGBitr;
  int32_t AudioEncOGGFreq;
  int32_t AudioEncWMAProf;  // profile number
  int32_t AudioEncPCMChan;
  int32_t AudioEncPCMFreq;
  int32_t AudioEncPCMBps;     // bits per sample
  int32_t AudioEncFormatSel;  // format code: 1 PCM, 2 MP3, 6 OGG, 11 WMA, 12 MP2
  char AudioEncOutputDir[1025];
};

struct SGuiSettings {
  int32_t LanguageCode;  // ELanguageType: 0 English, 1 nl, 2 de, 3 fr, 4 es, 5 it, 6 sv
  int32_t ProjectType;
  int32_t DefVolSizeCD;  // sectors
  int32_t DefVolSizeDVD;
  int32_t DefVolSizeHDDVD;
  int32_t DefVolSizeBD;
  bool ShowProjectBar;
  bool ShowDeviceBar;
  bool ShowLogWindow;
  bool ShowWelcomeDlg;
  bool ShowMaximized;
  bool OverwriteWaveFiles;
  bool AudioAddCDText;
  bool ExtAsc;          // convert track names from UTF-8 to the system code page (UTF-8 here)
  int32_t AudioPregap;  // frames
  bool AudioWriteDAO;
  int32_t WinSizeWidth;  // pixels; read, never written
  int32_t BootMediaType;
  char BootImagePath[1025];
  char TempDirectory[1025];
  char WorkingDirectory[1025];
  char TempWaveDirectory[1025];
  bool AutomaticBatchMode;
  bool BatchForcedInitCDR;
  bool ConfirmRealWrite;  // section Recording
  bool ShowFileAssociationDlg;
  int32_t C2ReadErrorRetries;  // section CDROM, with the four below
  bool ScanIndexes;
  bool ScanIndexCheckCRC;
  bool ScanIndexCheckATime;
  bool CorrectPostgap;
  bool UseFreeDB;
  char FreeDBServer[240];
  char FreeDBScript[240];
  AudioEncoderPresets_t EncoderPresets;
};

// The folder that stands for the historical default "C:\KELNIMG":
// KELNIMG in the user's home folder.
std::filesystem::path DefaultImageFolder();

// Fills every field from the profile, with the built-in default for each
// missing key. The language is read back from Generic/Language as the user
// chose it, whether its modules are installed or not (start-up decides the
// language of the session).
[[nodiscard]] bool LoadGuiSettings(const keln::win::ProfileFile& profile, SGuiSettings* settings);

// Writes Generic/Language as its two-letter code (unless the file's text
// already names that language), then every field but WinSizeWidth, and
// saves the file.
[[nodiscard]] bool SaveGuiSettings(keln::win::ProfileFile& profile, const SGuiSettings* settings);

// Generator/AppendMode (default 0), kept apart from the record.
[[nodiscard]] bool LoadAppendMode(const keln::win::ProfileFile& profile, int32_t* appendMode);
[[nodiscard]] bool SaveAppendMode(keln::win::ProfileFile& profile, const int32_t* appendMode);

// Preferences/CommandMode (default 1), read by the engine start-up only.
int32_t LoadCommandMode(const keln::win::ProfileFile& profile);

}  // namespace app
