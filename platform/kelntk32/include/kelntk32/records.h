#pragma once
// Records and enumerations shared by keln, kelnapi and the disc-toolkit engine.
//
// The records are exchanged in memory, so their byte layout is an interface:
// every record is packed (alignment 1), integers are little-endian, texts are
// zero-terminated UTF-8 and a text field of N bytes holds at most N-1 bytes.
// The offsets are the historical 32-bit ones; a pointer field is 8 bytes here,
// so every offset after a pointer is 4 bytes later per pointer before it
// (see the KELN_PTR_DELTA uses below). Ranges named Reserved... belong to the
// engine: callers copy them with the record and neither read nor write them.
//
// Where a record's fields are the engine's own choice the layout below is
// ours and documented at the record.

#include <cstddef>
#include <cstdint>

// Device and volume handles: pointer-sized, opaque, never reused, 0 = none.
typedef std::uintptr_t TKHandle;

#define KELN_PTR_DELTA (sizeof(void*) - 4)

#pragma pack(push, 1)

// ---------------------------------------------------------------------------
// Enumerations (32-bit)

enum TKTrackType : int32_t {
  TK_TRACK_DATA = 1,
  TK_TRACK_DATA_ISO9660 = 2,
  TK_TRACK_DATA_5 = 5,
  TK_TRACK_DATA_ISO9660_6 = 6,
  TK_TRACK_VIDEO_ISO_UDF = 25,
  TK_TRACK_DVDVIDEO_HYBRID = 26,
  TK_TRACK_DATA_ISO_UDF = 30,
  TK_TRACK_DATA_UDF = 40,
  TK_TRACK_DVD_PURE_UDF = 41,
  TK_TRACK_CDROM_XA = 110,
  TK_TRACK_VCD_DATA = 115,
  TK_TRACK_VCD_MPEG = 116,
  TK_TRACK_CDROM_XA_130 = 130,
  TK_TRACK_CDROM_XA_131 = 131,
  TK_TRACK_CDI = 150,
  TK_TRACK_AUDIO = 200,
};

enum TKTrackMode : int32_t {
  TK_MODE_DATA1 = 0,
  TK_MODE_AUDIO = 1,
  TK_MODE_2 = 2,
  TK_MODE_2_XA = 3,
  TK_MODE_DATA1_20 = 20,
};

enum TKWriteMethod : int32_t {
  TK_WM_DAO = 1,
  TK_WM_TAO = 2,
  TK_WM_FIXED_PACKETS = 3,
  TK_WM_VARIABLE_PACKETS = 4,
  TK_WM_RAW_DAO = 5,
};

enum PrjMediaType_t : int32_t {
  PRJ_MEDIA_NOT_SET = 0,
  PRJ_MEDIA_CD = 1,
  PRJ_MEDIA_DVD = 2,
  PRJ_MEDIA_HDDVD = 3,
  PRJ_MEDIA_BD = 4,
};

enum ELanguageType : int32_t {
  LANG_ENGLISH = 0,
  LANG_DUTCH = 1,
  LANG_GERMAN = 2,
  LANG_FRENCH = 3,
  LANG_SPANISH = 4,
  LANG_ITALIAN = 5,
  LANG_SWEDISH = 6,
};

// Class-3 codes: errors raised by the class layer itself.
enum EErrorCodes : uint32_t {
  ERR_EMPTY_FILE_NAME = 260,
  ERR_TEXT_TOO_LONG = 261,  // a path or text longer than the buffer it goes to
  ERR_DRIVE_CANNOT_WRITE_HDDVD = 2603,
  ERR_DRIVE_CANNOT_WRITE_BD = 2604,
  ERR_DRIVE_CANNOT_WRITE_CD = 2605,
  ERR_DRIVE_CANNOT_WRITE_DVD = 2606,
  ERR_DISC_NOT_BLANK = 2660,
  ERR_DISC_NOT_WRITABLE = 2670,
  ERR_DISC_TYPE_DIFFERS = 2700,
  ERR_DISC_TOO_SMALL = 2705,
};

// Error classes and the engine codes that callers test for by number.
enum : uint32_t {
  TK_CLASS_ENGINE = 1,      // raised by the engine
  TK_CLASS_WORLD = 2,       // a failure of the simulated device world
  TK_CLASS_CLASSLAYER = 3,  // raised by kelnapi
};
enum : uint32_t {
  TK_ERR_NOT_INITIALIZED = 100,  // written with the class left as it was
  TK_ERR_NO_DISC = 2020,
};

// Values that belong to the engine and are passed through unchanged.
typedef int32_t TKBootCDMediaType_t;
typedef int32_t TKEngine_t;
typedef int32_t TKVideoDiscType;
typedef int32_t TKVideoStandard;

// ---------------------------------------------------------------------------
// Error record

struct TKError_t {
  uint32_t ErrorClass;  // 3 = raised by the class layer
  uint32_t ErrorCode;
  uint32_t ErrorExtra;  // shown as four hex digits
  char ErrorText[4096];
};

// A device address.
struct tagKelnDeviceInfo_t {
  uint8_t Kind;  // 10 tape, 11 recorder
  uint8_t HostAdapter;
  uint8_t Target;
  uint8_t Lun;
};

// ---------------------------------------------------------------------------
// Parameter records

// The interface part of a recorder, tape or disk parameter set.
struct SCSIParams_t {
  uint16_t InterfaceKind;
  uint8_t BusID;
  uint8_t TargetID;
  uint8_t Reserved4;
  char SCSIPath1[1025];
  char AspiDLLName[1025];  // stored and shown, never loaded
  char SCSIPath3[1025];
  uint32_t SCSIBufferSize;
  uint32_t DoubleBuffering;
  uint16_t NrOfCyclicBuffers;
  uint8_t Reserved3090[12];
};

struct MediumChangerParams_t {
  uint32_t UseMediumChanger;
  uint32_t InitializeMediumChanger;
  uint16_t DriveNrInMediumChanger;
  uint16_t FirstSlotNumber;
  uint16_t NrOfSlotsInitialized;
};

// Recorder parameters; allocated and freed by the engine (tk_allocate_recparams_ex).
struct RecParamsEx_t {
  SCSIParams_t* Interface;
  uint32_t WriteBufferSize;
  uint32_t ReadBufferSize;
  uint32_t ImageOptions;  // bit 0: use physical image files
  uint32_t MSBAudio;
  uint16_t NrOfWriters;
  uint32_t WriteEnable;
  uint32_t WriteMethodCD;   // TKWriteMethod
  uint32_t WriteMethodDVD;  // TKWriteMethod, DVD and later media
  uint32_t VerifyAfterWrite;
  uint32_t EjectAfterWrite;
  uint32_t EjectBeforeVerify;
  uint32_t Reserved46;  // set to 1 by the disc copy dialog before each copy
  uint16_t WriteCDRSpeed;
  uint16_t WriteCDRWSpeed;
  uint16_t WriteDVDRSpeed;
  uint16_t WriteDVDRWSpeed;
  uint16_t WriteHDDVDRSpeed;
  uint16_t WriteHDDVDRWSpeed;
  uint16_t WriteBDRSpeed;
  uint16_t WriteBDRESpeed;
  uint16_t ReadCDSpeedData;
  uint16_t ReadCDRWSpeedData;
  uint16_t ReadCDSpeedAudio;
  uint16_t ReadCDRWSpeedAudio;
  uint16_t ReadDVDSpeed;
  uint16_t ReadDVDRWSpeed;
  uint16_t ReadHDDVDSpeed;
  uint16_t ReadHDDVDRWSpeed;
  uint16_t ReadBDSpeed;
  uint16_t ReadBDRESpeed;
  uint32_t Fixation;
  uint32_t MultiSessionCD;  // bit 0: leave the session open
  uint32_t MultiSessionDVD;
  uint32_t MultiSessionHDDVD;
  uint32_t MultiSessionBD;
  uint32_t AllowDiscOverflow;
  uint32_t WriteBurnProof;
  uint16_t DiscInfoRetries;
  uint8_t Reserved116[4];
  uint16_t C2ReadErrorRetries;
  uint32_t ScanIndexes;
  uint32_t ScanIndexCheckATime;
  uint32_t ScanIndexCheckCRC;
  uint32_t CorrectPostgap;
  uint32_t EraseConfirmation;
  uint16_t NrOfCopies;  // settings key and command word: NrOfCopiesToWrite
  MediumChangerParams_t* MediumChanger;
};

// Tape and DDP parameters; allocated and freed by the engine (tk_allocate_tapeparams).
struct TKTapeParams_t {
  SCSIParams_t* Interface;
  uint32_t DDP1FormatTapeForCD;
  uint32_t DDP2FormatTapeForDVD;
  uint32_t NoCMFForDVDVideo;
  uint32_t DVDOptions;  // bit 0 ControlDat2054, bit 4 AddCSS
  uint32_t DDP2ForCDAudio;
  uint8_t Reserved24[4];
  uint32_t AddDDPChecksum;
  uint32_t GenerateLog;
  uint32_t FileOptionForCD;  // tape file strategy 1-4
  uint32_t FileOptionForDVD;
  uint16_t DVDMode1TrackSectorSize;
  uint16_t DVDMode1TrackBlockingFactor;
  uint16_t CDMode1TrackSectorSize;
  uint16_t CDMode1TrackBlockingFactor;
  uint32_t CDMode1TrackWithPregapPostgap;
  uint16_t CDMode2TrackSectorSize;
  uint16_t CDMode2TrackBlockingFactor;
  uint32_t CDMode2TrackWithPregapPostgap;
  uint32_t CDDATrackWithPause;
  uint32_t ScramblingForCDSectors;
  uint32_t UsePhysicalImageFiles;
  uint32_t VerifyAfterWrite;
  uint32_t UnloadAfterWrite;
  uint32_t WriteIdentTxtOnTape;
  char CustomerName[100];
  char CustomerContact[100];
  char CustomerPhone[100];
  char MasterIDCode[100];
  char ReferenceCode[100];
  char DiscTitle[100];
  uint32_t MSBAudio;
  uint32_t SSCRSTForCSS;  // sector layout of CSS DDP sets: 3 or 4
};

// Volume generator defaults and parameters.
struct GenParams_t {
  uint8_t Reserved0[130];
  char SystemIdf[130];
  char PublisherIdf[130];
  char DataPreparerIdf[130];
  char ApplicationIdf[130];
  char CopyRightFileIdf[130];
  char AbstractFileIdf[130];
  char BibliographicFileIdf[130];
  uint8_t Reserved1040[28];
  uint32_t MaxNrDirsInVolume;  // only the low 16 bits are kept
  uint16_t MaxDirNestingLevel;
  uint32_t IsoJolietHandling;
  uint32_t AddRockRidgeInfo;
  uint32_t MakeFilesHidden;
  uint32_t SpecifyStartSector;
  uint32_t ArchiveOnly;
  uint32_t ArchiveReset;
  uint32_t LoadHiddenFiles;
  uint32_t LoadSystemFiles;
  uint8_t Reserved1106[4];
  uint32_t DefaultDirMode;  // Unix permission bits
  uint32_t DefaultFileMode;
  uint32_t DefaultUID;
  uint32_t DefaultGID;
  uint16_t UDFVersion;  // 0x102, 0x150, 0x200 or 0x201
  uint8_t DVDPart1Version;
  uint8_t DVDLinearDensity;
  uint8_t DVDTrackDensity;
  uint8_t DVDMinimalReadoutRate;
  uint32_t ParallelLayers;
  uint8_t CPMI;  // 0x00, 0x80, 0xA0 or 0xB0
  char ManufacturingInfo[2048];
  uint32_t DVD9Layer2SplitOffset;  // units of 16 sectors
  uint32_t DVD10Side2SplitOffset;
  uint32_t DVD18Side1Layer2SplitOffset;
  uint32_t DVD18Side2Layer1SplitOffset;
  uint32_t DVD18Side2Layer2SplitOffset;
};

// Extended generator parameters. Our layout: the classic block followed by
// the options that only the extended calls carry.
struct GenParamsEx_t {
  GenParams_t Base;
  uint32_t UDFFileSystemOptions;
  uint32_t JolietLongNames;
  uint8_t Reserved[56];
};

// ---------------------------------------------------------------------------
// Information records

// The order of the sixteen speed lists of RecorderInfoEx_t.
enum TKSpeedList : int32_t {
  TK_SPEEDS_CDR_WRITE = 0,
  TK_SPEEDS_CDRW_WRITE = 1,
  TK_SPEEDS_CD_READ = 2,
  TK_SPEEDS_CDRW_READ = 3,
  TK_SPEEDS_DVDR_WRITE = 4,
  TK_SPEEDS_DVDRW_WRITE = 5,
  TK_SPEEDS_DVD_READ = 6,
  TK_SPEEDS_DVDRW_READ = 7,
  TK_SPEEDS_HDDVDR_WRITE = 8,
  TK_SPEEDS_HDDVDRW_WRITE = 9,
  TK_SPEEDS_HDDVD_READ = 10,
  TK_SPEEDS_HDDVDRW_READ = 11,
  TK_SPEEDS_BDR_WRITE = 12,
  TK_SPEEDS_BDRE_WRITE = 13,
  TK_SPEEDS_BD_READ = 14,
  TK_SPEEDS_BDRE_READ = 15,
  TK_SPEED_LIST_COUNT = 16,
};

// Recorder information, filled by the engine. Speed lists are zero-ended and
// ascending; the value 3 stands for 2.4x.
struct RecorderInfoEx_t {
  char Vendor[9];
  char Product[17];
  char Revision[5];
  char DriveLetter[3];  // mount point shortcut; the engine's drive text
  uint32_t TestWrite;
  uint64_t MediaCapacityFlags;
  uint8_t Reserved46[2];
  uint64_t WriteMethodFlags;
  uint16_t TAOWriteTrackFlags;
  uint16_t DAOWriteTrackFlags;
  uint16_t RawDAOWriteTrackFlags;
  uint16_t FPWWriteTrackFlags;
  uint16_t VPWWriteTrackFlags;
  uint16_t BurnProofCapability;
  uint64_t ReadTrackFlags;
  uint16_t SpeedLists[TK_SPEED_LIST_COUNT][64];
  uint32_t MultiSessionFlags;
  uint16_t ManualFixationFlags;
  uint16_t EraseFlags;
  uint8_t Reserved2132[40];
};

struct TKDiscSession_t {
  uint32_t startSector;
  uint8_t firstTrack;  // 0 = session not finished
  uint8_t lastTrack;
  uint8_t Reserved6[4];
};

struct TKDiscTrack_t {
  int32_t startSector;
  int32_t length;      // sectors
  int32_t packetSize;  // 0 variable packets, > 0 fixed packets, < 0 not packet-written
  int32_t trackMode;   // TKTrackMode
  uint8_t Reserved16;
  char isrc[13];
  char title[161];
  char performer[161];
  char songwriter[161];
  char composer[161];
  char arranger[161];
};

// Medium bits of TKDiscInfoEx_t::mediaFlags (masks of the low and high halves).
enum : uint32_t {
  TK_MEDIA_LO_APPENDABLE = 0x1,
  TK_MEDIA_LO_ERASABLE = 0x2,
  TK_MEDIA_LO_OVERWRITABLE = 0x4,
  TK_MEDIA_LO_CDTEXT = 0x10,  // the disc carries CD-Text in its lead-in
  TK_MEDIA_LO_CD = 0x20,
  TK_MEDIA_LO_WRITE_PROTECTED = 0x40,
  TK_MEDIA_LO_DVDR = 0x80,
  TK_MEDIA_LO_DVDRW = 0x800,
  TK_MEDIA_LO_REMOVABLE_DISK = 0x1000000,
  TK_MEDIA_LO_DVD = 0x10000000,
  TK_MEDIA_LO_DVDRAM = 0x20000000,
  TK_MEDIA_LO_DVDPRW = 0x40000000,
  TK_MEDIA_LO_DVDPR = 0x80000000,
  TK_MEDIA_HI_DVD_TYPE = 0x1,
  TK_MEDIA_HI_HDDVD_ROM = 0x10,
  TK_MEDIA_HI_HDDVD_R = 0x20,
  TK_MEDIA_HI_HDDVD_RW = 0x40,
  TK_MEDIA_HI_BD_ROM = 0x1000,
  TK_MEDIA_HI_BD_R = 0x2000,
  TK_MEDIA_HI_BD_RE = 0x4000,
};

// File-system bits of TKDiscInfoEx_t::fileSystems (low half).
enum : uint32_t {
  TK_FS_ISO9660 = 0x1000,
  TK_FS_XA = 0x2000,
  TK_FS_APPLE_EXT = 0x4000,
  TK_FS_ROCK_RIDGE = 0x8000,
  TK_FS_JOLIET = 0x40000,
  TK_FS_UDF = 0x100000,
  TK_FS_APPLE_HFS = 0x200000,
  TK_FS_CDDA = 0x400000,
};

// Disc information. Sessions and tracks are counted from 1; entry 0 of both
// arrays is never filled.
struct TKDiscInfoEx_t {
  uint32_t discKind;  // 0 audio, 1 blank, 2 CD-I, 4 CD-ROM XA
  uint8_t layerCount;
  uint8_t sessionCount;
  uint8_t Reserved6[2];
  uint8_t trackCount;
  TKDiscSession_t sessions[50];
  TKDiscTrack_t tracks[100];
  // A blank disc: the sectors the medium holds. A written disc (appendable
  // or closed): where its last session's lead-out starts, the sector after
  // its last track, which CDDB disc ids and the used space are reckoned from.
  int32_t leadOut;
  int32_t firstWritable;  // -1 closed, 0 blank, > 0 the next writable sector
  uint64_t mediaFlags;
  uint64_t fileSystems;
  uint32_t mediumCapacity;  // our layout: the sectors the medium holds, written or not
  uint8_t Reserved84037[13];
  char mediaCatalogCode[31];
  char discCdText[5][161];  // title, performer, songwriter, composer, arranger
  uint8_t Reserved84886;
  uint8_t dvdPartVersion;  // 0 = 0.9, other = 1.0
  uint8_t dvdDiscSize;     // 0 = 12 cm, other = 8 cm
  uint8_t Reserved84889;
  uint8_t dvdLayers;     // layers minus one
  uint8_t dvdTrackPath;  // 0 PTP, 1 OTP
  uint8_t Reserved84892[3];
  uint32_t dvdStartSector;
  uint32_t dvdEndSector;
  uint32_t dvdLayer0End;
  uint8_t Reserved84907[10];
  uint32_t dvdLayer0Start;
  uint32_t dvdLayer1Start;
  uint8_t Reserved84925[6];
  uint8_t dvdRegion;
  uint8_t Reserved84932[86980 - 84932];
};

// One entry of a device-scan chain. The chains of the tk_scan* calls belong
// to the engine; kelnapi's merged chain belongs to its caller.
struct TKDevicePre_t {
  uint32_t Kind;  // engine value for recorders; 2 disk, 3 jukebox, 10 tape
  char Vendor[9];
  char Product[17];
  char Revision[5];
  char Extra[3];  // the drive text, recorders only
  uint8_t HostAdapter;
  uint8_t Target;
  uint8_t Lun;
  TKDevicePre_t* Next;
};

// One image volume of the working folder; a chain that belongs to the engine.
struct _TKVDirVolumeInfo_t {
  char VolumeName[33];  // our layout: the volume's name
  char VolumePath[1032];
  uint32_t VolumeSize;  // sectors
  uint16_t SessionNumber;
  uint8_t Reserved1071[2];
  uint32_t VolumeFlags;  // 8 BD, 4 HD DVD, 0x10 DVD, else CD; 0x800 dual layer;
                         // 0x1000 in use by another process; 0x8000 DVD-9 PTP warning
  uint8_t Reserved1077[2601 - 1077];
  int32_t FirstTrackType;  // our layout: TKTrackType of track 1, 0 without tracks
  uint8_t Reserved2605[148032 - 2605];
  _TKVDirVolumeInfo_t* Next;
};

// Track-list description of a disc. Our layout: the description's name and
// kind, its flags at 406, the track count, and a reference that the engine
// uses to find the track list it holds.
struct TKCDDescr_t {
  char DescrName[260];
  uint8_t Reserved260[146];
  uint32_t DescrFlags;  // 0x100000 BD, 0x2000 HD DVD, 0x1000 DVD, else CD;
                        // 0x10000 dual layer; 0x20000 DVD-9 warning; 0x80000 encrypted
  uint16_t TrackCount;
  uint64_t EngineRef;
  uint8_t Reserved420[92];
};

// Tape unit information. Our layout for the texts at the start.
struct TapeUnitInfo_t {
  char Vendor[9];
  char Product[17];
  char Revision[5];
  uint32_t
      CapabilityFlags;  // DDP 1 bit 0, DDP 2 bit 16; file strategies bits 4-7 (CD), 20-23 (DVD)
  uint32_t SectorSizeFlags;
  uint32_t BlockFactorFlags;
  uint8_t Reserved43[4];
};

// One file of the tape unit's tapes (tk_tapefiles, tk_restoretape); the
// layout is ours.
struct TKTapeFile_t {
  char Path[64];     // its place in the set: "PQDESCR", "SIDEALAYER0/IMAGE.DAT"
  uint64_t Bytes;    // its size
  int32_t Tape;      // the tape it is on, from 1
  int32_t Replace;   // tk_restoretape, in: the caller's user agreed to replace a
                     // file of that name in the folder
  int32_t Restored;  // tk_restoretape, out: 1 when it was written, else 0
};

// Jukebox element information. Element numbers: slot i is i + 1, drive i is
// 1001 + i, the mailbox is 2001.
struct JukeInfo_t {
  char Vendor[9];
  char Product[17];
  char Revision[5];
  uint8_t Reserved31[8];
  uint16_t NrOfSlots;
  uint8_t SlotFlags[1000];  // bit 0 medium present; bit 6 a second kind of empty slot
  uint8_t Reserved1041[5];
  uint8_t MailboxFlags;  // bit 0 chooses the mailbox text
  uint8_t Reserved1047;
  uint16_t NrOfDrives;
  uint8_t DriveFlags[40];  // bit 0 medium present
};

// Polled status of a device job.
struct TKDeviceStatusEx_t {
  uint32_t State;         // 0 idle
  TKError_t Error;        // code 0 after success
  int32_t TotalProgress;  // percent
  int32_t TrackProgress;
  int32_t BufferFill;
  uint32_t CurrentTrack;  // our layout
  uint16_t Speed;
  uint8_t Reserved4130[30];
};

struct TKDeviceStatus {
  uint32_t State;  // 0 = no job running
  TKError_t Error;
  int32_t TotalProgress;  // our layout
  int32_t TrackProgress;  // percent
};

struct CurVolumeInfo_t {
  char VolumeName[33];
  int32_t VolumeKind;
  uint32_t VolumeFlags;  // 4 HD DVD, 8 BD, 0x10 DVD, 0x800 dual layer
  uint16_t SessionNumber;
  uint32_t SessionStartSector;
  uint8_t Reserved47[4];
  uint32_t MaxSize;     // 2048-byte sectors
  uint32_t VolumeSize;  // sectors in use
  uint16_t TrackCount;
  uint8_t Reserved61[23];
};

struct CurVolumeParamsEx_t {
  char MediaCatalogCode[14];
  uint8_t DVDPart1Version;
  uint8_t DVDLinearDensity;
  uint8_t DVDTrackDensity;
  uint8_t DVDMinimalReadoutRate;
  uint32_t DVDOptions;  // bit 0 parallel track path
  uint8_t DVDCopyrightInfo;
  char DVDManufacturingInfo[2048];
  uint32_t DVD9Layer2SplitOffset;  // units of 16 sectors
  uint32_t DVD10Side2SplitOffset;
  uint32_t DVD18Side1Layer2SplitOffset;
  uint32_t DVD18Side2Layer1SplitOffset;
  uint32_t DVD18Side2Layer2SplitOffset;
  uint32_t HDDVDLayerBreak;  // units of 32 sectors
  uint8_t Reserved2095[8];
  uint32_t BDLayerBreak;  // units of 32 sectors
  uint32_t WriteMethod;
};

struct CurTrackInfo_t {
  uint16_t TrackNumber;
  int32_t TrackType;  // TKTrackType
  uint32_t MaxSize;
  uint32_t TrackSize;  // sectors
  uint8_t Reserved14[202];
  uint32_t TrackFlags;  // bit 0 virtual track
  uint32_t WriteKind;
  uint8_t Reserved224[1074];
  int32_t MaxDirectories;
  uint8_t Reserved1302[4];
  uint32_t RockRidge;
  uint8_t Reserved1310[53];
  char CurrentDirectory[1025];  // starts and ends with a backslash
  int32_t HasFileEntry;
  uint8_t Reserved2392[4];
  int32_t ImageFileFlag;
  char FileEntry[1027];  // the image file name
  uint16_t PhysicalImageSectorSize;
  uint8_t Reserved3429[8];
};

struct TrackParams_t {
  char VolumeIdentifier[130];
  char SystemIdentifier[130];
  char PublisherIdentifier[130];
  char DataPreparerIdentifier[130];
  char ApplicationIdentifier[130];
  char CopyrightFileIdentifier[130];
  char AbstractFileIdentifier[130];
  char BibliographicFileIdentifier[130];
  uint8_t Reserved1040[28];
  uint16_t MaxDirNestingLevel;
  uint32_t IsoJolietHandling;
  uint32_t AddRockRidgeInfo;
  uint32_t MakeFilesHidden;
  uint32_t SpecifyStartSector;
  uint32_t ArchiveOnly;
  uint32_t ArchiveReset;
  uint32_t LoadHiddenFiles;
  uint32_t LoadSystemFiles;
  uint8_t Reserved1102[4];
  uint32_t DefaultDirMode;
  uint32_t DefaultFileMode;
  uint32_t DefaultUID;
  uint32_t DefaultGID;
  uint8_t Reserved1122[2];
  uint8_t TrackControl;  // 0x10 pre-emphasis, 0x20 copy permitted, 0x80 four channels
  char ISRC[13];
  uint16_t PauseFrames;  // 1/75 s
};

// File date: the named bytes first, then ours.
struct TKFileDate_t {
  uint8_t Year;  // years since 1900
  uint8_t Month;
  uint8_t Day;
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
  uint8_t Reserved[8];
};

struct FileInfo_t {
  char FileName[1026];
  char SourcePath[1025];
  uint8_t Reserved2051[1025];
  uint32_t FileMode;  // Unix permission bits
  uint8_t Reserved3080[4];
  int32_t FileUID;
  int32_t FileGID;
  uint8_t Reserved3092[16];
  int32_t IsDirectory;
  int32_t IsHidden;
  uint8_t Reserved3116[15];
  TKFileDate_t FileDate;
  int32_t StartSector;  // bit 31: given by the user, value in the low 28 bits
  uint64_t FileSize;    // bytes
};

struct TKCDTextDiscTexts_t {
  char Title[161];
  char Performer[161];
  char Songwriter[161];
  char Composer[161];
  char Arranger[161];
  char Message[161];
  char Identifier[161];
  char GenreText[161];
  char ProviderInfo[161];
};

struct TKCDTextEntry_t {
  char Title[161];
  char Performer[161];
  char Songwriter[161];
  char Composer[161];
  char Arranger[161];
  char Message[161];
  char ProviderInfo[161];
};

// The CD-Text of a session; entry n holds the texts of track n.
struct TKCDTextDiscInfo_t {
  TKCDTextDiscTexts_t Disc;
  TKCDTextEntry_t Entries[100];
  uint8_t LastTrack;
  uint8_t Enabled;
  uint16_t GenreCode;
  uint8_t CharacterSet;  // 0x00, 0x01, 0x80, 0x81, 0x82, 0xFF
  uint8_t LanguageCode;
  uint8_t Reserved114155;
};

// ---------------------------------------------------------------------------
// Records whose fields are the engine's own; our layouts.

// The track directory of a volume: ten-byte entries, entry n for track n
// (n from 1); entry 0 holds the track count.
struct TKTDirEntry_t {
  uint16_t TrackNumber;
  uint32_t TrackSize;  // sectors
  int32_t TrackType;   // TKTrackType
};
struct TKTDirInfo_t {
  uint16_t TrackCount;
  uint8_t Reserved2[8];
  TKTDirEntry_t Tracks[99];  // Tracks[n - 1] is track n, at byte 10 * n
};

// One sector read from a disc.
struct TKSectorReadInfo_t {
  uint32_t Sector;
  uint32_t SectorSize;  // bytes returned in Data
  uint8_t Data[2352];
};

// One chapter of a DVD-Video title.
struct TKDVDChapterInfo {
  uint32_t StartTime;  // milliseconds from the start of the title
  uint32_t Flags;
  char Name[64];
};

// Facts of a multimedia file.
struct TKMMFileInfo {
  uint32_t Kind;  // engine value
  uint32_t Width;
  uint32_t Height;
  uint32_t DurationMs;
  uint32_t BitRate;
  uint8_t Reserved[44];
};

#pragma pack(pop)

// ---------------------------------------------------------------------------
// Layout checks

#define KELN_AT(T, f, n) static_assert(offsetof(T, f) == (n), #T "::" #f " must be at " #n)
#define KELN_SIZE(T, n) static_assert(sizeof(T) == (n), #T " must be " #n " bytes")

KELN_SIZE(TKError_t, 4108);
KELN_AT(TKError_t, ErrorClass, 0);
KELN_AT(TKError_t, ErrorCode, 4);
KELN_AT(TKError_t, ErrorExtra, 8);
KELN_AT(TKError_t, ErrorText, 12);

KELN_SIZE(tagKelnDeviceInfo_t, 4);
KELN_AT(tagKelnDeviceInfo_t, Kind, 0);
KELN_AT(tagKelnDeviceInfo_t, HostAdapter, 1);
KELN_AT(tagKelnDeviceInfo_t, Target, 2);
KELN_AT(tagKelnDeviceInfo_t, Lun, 3);

KELN_SIZE(SCSIParams_t, 3102);
KELN_AT(SCSIParams_t, InterfaceKind, 0);
KELN_AT(SCSIParams_t, BusID, 2);
KELN_AT(SCSIParams_t, TargetID, 3);
KELN_AT(SCSIParams_t, SCSIPath1, 5);
KELN_AT(SCSIParams_t, AspiDLLName, 1030);
KELN_AT(SCSIParams_t, SCSIPath3, 2055);
KELN_AT(SCSIParams_t, SCSIBufferSize, 3080);
KELN_AT(SCSIParams_t, DoubleBuffering, 3084);
KELN_AT(SCSIParams_t, NrOfCyclicBuffers, 3088);

KELN_SIZE(MediumChangerParams_t, 14);
KELN_AT(MediumChangerParams_t, UseMediumChanger, 0);
KELN_AT(MediumChangerParams_t, InitializeMediumChanger, 4);
KELN_AT(MediumChangerParams_t, DriveNrInMediumChanger, 8);
KELN_AT(MediumChangerParams_t, FirstSlotNumber, 10);
KELN_AT(MediumChangerParams_t, NrOfSlotsInitialized, 12);

#define KELN_AT1(T, f, n) KELN_AT(T, f, (n) + KELN_PTR_DELTA)
KELN_SIZE(RecParamsEx_t, 148 + 2 * KELN_PTR_DELTA);
KELN_AT(RecParamsEx_t, Interface, 0);
KELN_AT1(RecParamsEx_t, WriteBufferSize, 4);
KELN_AT1(RecParamsEx_t, ReadBufferSize, 8);
KELN_AT1(RecParamsEx_t, ImageOptions, 12);
KELN_AT1(RecParamsEx_t, MSBAudio, 16);
KELN_AT1(RecParamsEx_t, NrOfWriters, 20);
KELN_AT1(RecParamsEx_t, WriteEnable, 22);
KELN_AT1(RecParamsEx_t, WriteMethodCD, 26);
KELN_AT1(RecParamsEx_t, WriteMethodDVD, 30);
KELN_AT1(RecParamsEx_t, VerifyAfterWrite, 34);
KELN_AT1(RecParamsEx_t, EjectAfterWrite, 38);
KELN_AT1(RecParamsEx_t, EjectBeforeVerify, 42);
KELN_AT1(RecParamsEx_t, Reserved46, 46);
KELN_AT1(RecParamsEx_t, WriteCDRSpeed, 50);
KELN_AT1(RecParamsEx_t, WriteCDRWSpeed, 52);
KELN_AT1(RecParamsEx_t, WriteDVDRSpeed, 54);
KELN_AT1(RecParamsEx_t, WriteDVDRWSpeed, 56);
KELN_AT1(RecParamsEx_t, WriteHDDVDRSpeed, 58);
KELN_AT1(RecParamsEx_t, WriteHDDVDRWSpeed, 60);
KELN_AT1(RecParamsEx_t, WriteBDRSpeed, 62);
KELN_AT1(RecParamsEx_t, WriteBDRESpeed, 64);
KELN_AT1(RecParamsEx_t, ReadCDSpeedData, 66);
KELN_AT1(RecParamsEx_t, ReadCDRWSpeedData, 68);
KELN_AT1(RecParamsEx_t, ReadCDSpeedAudio, 70);
KELN_AT1(RecParamsEx_t, ReadCDRWSpeedAudio, 72);
KELN_AT1(RecParamsEx_t, ReadDVDSpeed, 74);
KELN_AT1(RecParamsEx_t, ReadDVDRWSpeed, 76);
KELN_AT1(RecParamsEx_t, ReadHDDVDSpeed, 78);
KELN_AT1(RecParamsEx_t, ReadHDDVDRWSpeed, 80);
KELN_AT1(RecParamsEx_t, ReadBDSpeed, 82);
KELN_AT1(RecParamsEx_t, ReadBDRESpeed, 84);
KELN_AT1(RecParamsEx_t, Fixation, 86);
KELN_AT1(RecParamsEx_t, MultiSessionCD, 90);
KELN_AT1(RecParamsEx_t, MultiSessionDVD, 94);
KELN_AT1(RecParamsEx_t, MultiSessionHDDVD, 98);
KELN_AT1(RecParamsEx_t, MultiSessionBD, 102);
KELN_AT1(RecParamsEx_t, AllowDiscOverflow, 106);
KELN_AT1(RecParamsEx_t, WriteBurnProof, 110);
KELN_AT1(RecParamsEx_t, DiscInfoRetries, 114);
KELN_AT1(RecParamsEx_t, C2ReadErrorRetries, 120);
KELN_AT1(RecParamsEx_t, ScanIndexes, 122);
KELN_AT1(RecParamsEx_t, ScanIndexCheckATime, 126);
KELN_AT1(RecParamsEx_t, ScanIndexCheckCRC, 130);
KELN_AT1(RecParamsEx_t, CorrectPostgap, 134);
KELN_AT1(RecParamsEx_t, EraseConfirmation, 138);
KELN_AT1(RecParamsEx_t, NrOfCopies, 142);
KELN_AT1(RecParamsEx_t, MediumChanger, 144);

KELN_SIZE(TKTapeParams_t, 696 + KELN_PTR_DELTA);
KELN_AT(TKTapeParams_t, Interface, 0);
KELN_AT1(TKTapeParams_t, DDP1FormatTapeForCD, 4);
KELN_AT1(TKTapeParams_t, DDP2FormatTapeForDVD, 8);
KELN_AT1(TKTapeParams_t, NoCMFForDVDVideo, 12);
KELN_AT1(TKTapeParams_t, DVDOptions, 16);
KELN_AT1(TKTapeParams_t, DDP2ForCDAudio, 20);
KELN_AT1(TKTapeParams_t, AddDDPChecksum, 28);
KELN_AT1(TKTapeParams_t, GenerateLog, 32);
KELN_AT1(TKTapeParams_t, FileOptionForCD, 36);
KELN_AT1(TKTapeParams_t, FileOptionForDVD, 40);
KELN_AT1(TKTapeParams_t, DVDMode1TrackSectorSize, 44);
KELN_AT1(TKTapeParams_t, DVDMode1TrackBlockingFactor, 46);
KELN_AT1(TKTapeParams_t, CDMode1TrackSectorSize, 48);
KELN_AT1(TKTapeParams_t, CDMode1TrackBlockingFactor, 50);
KELN_AT1(TKTapeParams_t, CDMode1TrackWithPregapPostgap, 52);
KELN_AT1(TKTapeParams_t, CDMode2TrackSectorSize, 56);
KELN_AT1(TKTapeParams_t, CDMode2TrackBlockingFactor, 58);
KELN_AT1(TKTapeParams_t, CDMode2TrackWithPregapPostgap, 60);
KELN_AT1(TKTapeParams_t, CDDATrackWithPause, 64);
KELN_AT1(TKTapeParams_t, ScramblingForCDSectors, 68);
KELN_AT1(TKTapeParams_t, UsePhysicalImageFiles, 72);
KELN_AT1(TKTapeParams_t, VerifyAfterWrite, 76);
KELN_AT1(TKTapeParams_t, UnloadAfterWrite, 80);
KELN_AT1(TKTapeParams_t, WriteIdentTxtOnTape, 84);
KELN_AT1(TKTapeParams_t, CustomerName, 88);
KELN_AT1(TKTapeParams_t, CustomerContact, 188);
KELN_AT1(TKTapeParams_t, CustomerPhone, 288);
KELN_AT1(TKTapeParams_t, MasterIDCode, 388);
KELN_AT1(TKTapeParams_t, ReferenceCode, 488);
KELN_AT1(TKTapeParams_t, DiscTitle, 588);
KELN_AT1(TKTapeParams_t, MSBAudio, 688);
KELN_AT1(TKTapeParams_t, SSCRSTForCSS, 692);
#undef KELN_AT1

KELN_SIZE(GenParams_t, 3205);
KELN_AT(GenParams_t, SystemIdf, 130);
KELN_AT(GenParams_t, PublisherIdf, 260);
KELN_AT(GenParams_t, DataPreparerIdf, 390);
KELN_AT(GenParams_t, ApplicationIdf, 520);
KELN_AT(GenParams_t, CopyRightFileIdf, 650);
KELN_AT(GenParams_t, AbstractFileIdf, 780);
KELN_AT(GenParams_t, BibliographicFileIdf, 910);
KELN_AT(GenParams_t, MaxNrDirsInVolume, 1068);
KELN_AT(GenParams_t, MaxDirNestingLevel, 1072);
KELN_AT(GenParams_t, IsoJolietHandling, 1074);
KELN_AT(GenParams_t, AddRockRidgeInfo, 1078);
KELN_AT(GenParams_t, MakeFilesHidden, 1082);
KELN_AT(GenParams_t, SpecifyStartSector, 1086);
KELN_AT(GenParams_t, ArchiveOnly, 1090);
KELN_AT(GenParams_t, ArchiveReset, 1094);
KELN_AT(GenParams_t, LoadHiddenFiles, 1098);
KELN_AT(GenParams_t, LoadSystemFiles, 1102);
KELN_AT(GenParams_t, DefaultDirMode, 1110);
KELN_AT(GenParams_t, DefaultFileMode, 1114);
KELN_AT(GenParams_t, DefaultUID, 1118);
KELN_AT(GenParams_t, DefaultGID, 1122);
KELN_AT(GenParams_t, UDFVersion, 1126);
KELN_AT(GenParams_t, DVDPart1Version, 1128);
KELN_AT(GenParams_t, DVDLinearDensity, 1129);
KELN_AT(GenParams_t, DVDTrackDensity, 1130);
KELN_AT(GenParams_t, DVDMinimalReadoutRate, 1131);
KELN_AT(GenParams_t, ParallelLayers, 1132);
KELN_AT(GenParams_t, CPMI, 1136);
KELN_AT(GenParams_t, ManufacturingInfo, 1137);
KELN_AT(GenParams_t, DVD9Layer2SplitOffset, 3185);
KELN_AT(GenParams_t, DVD10Side2SplitOffset, 3189);
KELN_AT(GenParams_t, DVD18Side1Layer2SplitOffset, 3193);
KELN_AT(GenParams_t, DVD18Side2Layer1SplitOffset, 3197);
KELN_AT(GenParams_t, DVD18Side2Layer2SplitOffset, 3201);
KELN_SIZE(GenParamsEx_t, 3205 + 64);

KELN_SIZE(RecorderInfoEx_t, 2172);
KELN_AT(RecorderInfoEx_t, Vendor, 0);
KELN_AT(RecorderInfoEx_t, Product, 9);
KELN_AT(RecorderInfoEx_t, Revision, 26);
KELN_AT(RecorderInfoEx_t, DriveLetter, 31);
KELN_AT(RecorderInfoEx_t, TestWrite, 34);
KELN_AT(RecorderInfoEx_t, MediaCapacityFlags, 38);
KELN_AT(RecorderInfoEx_t, WriteMethodFlags, 48);
KELN_AT(RecorderInfoEx_t, TAOWriteTrackFlags, 56);
KELN_AT(RecorderInfoEx_t, DAOWriteTrackFlags, 58);
KELN_AT(RecorderInfoEx_t, RawDAOWriteTrackFlags, 60);
KELN_AT(RecorderInfoEx_t, FPWWriteTrackFlags, 62);
KELN_AT(RecorderInfoEx_t, VPWWriteTrackFlags, 64);
KELN_AT(RecorderInfoEx_t, BurnProofCapability, 66);
KELN_AT(RecorderInfoEx_t, ReadTrackFlags, 68);
KELN_AT(RecorderInfoEx_t, SpeedLists, 76);
KELN_AT(RecorderInfoEx_t, MultiSessionFlags, 2124);
KELN_AT(RecorderInfoEx_t, ManualFixationFlags, 2128);
KELN_AT(RecorderInfoEx_t, EraseFlags, 2130);

KELN_SIZE(TKDiscSession_t, 10);
KELN_SIZE(TKDiscTrack_t, 835);
KELN_AT(TKDiscTrack_t, trackMode, 12);
KELN_AT(TKDiscTrack_t, isrc, 17);
KELN_AT(TKDiscTrack_t, title, 30);
KELN_SIZE(TKDiscInfoEx_t, 86980);
KELN_AT(TKDiscInfoEx_t, discKind, 0);
KELN_AT(TKDiscInfoEx_t, layerCount, 4);
KELN_AT(TKDiscInfoEx_t, sessionCount, 5);
KELN_AT(TKDiscInfoEx_t, trackCount, 8);
KELN_AT(TKDiscInfoEx_t, sessions, 9);
KELN_AT(TKDiscInfoEx_t, tracks, 509);
KELN_AT(TKDiscInfoEx_t, leadOut, 84009);
KELN_AT(TKDiscInfoEx_t, firstWritable, 84013);
KELN_AT(TKDiscInfoEx_t, mediaFlags, 84017);
KELN_AT(TKDiscInfoEx_t, fileSystems, 84025);
KELN_AT(TKDiscInfoEx_t, mediumCapacity, 84033);
KELN_AT(TKDiscInfoEx_t, mediaCatalogCode, 84050);
KELN_AT(TKDiscInfoEx_t, discCdText, 84081);
KELN_AT(TKDiscInfoEx_t, dvdPartVersion, 84887);
KELN_AT(TKDiscInfoEx_t, dvdDiscSize, 84888);
KELN_AT(TKDiscInfoEx_t, dvdLayers, 84890);
KELN_AT(TKDiscInfoEx_t, dvdTrackPath, 84891);
KELN_AT(TKDiscInfoEx_t, dvdStartSector, 84895);
KELN_AT(TKDiscInfoEx_t, dvdEndSector, 84899);
KELN_AT(TKDiscInfoEx_t, dvdLayer0End, 84903);
KELN_AT(TKDiscInfoEx_t, dvdLayer0Start, 84917);
KELN_AT(TKDiscInfoEx_t, dvdLayer1Start, 84921);
KELN_AT(TKDiscInfoEx_t, dvdRegion, 84931);
// Session n's first track and track n's mode, as the older readers address them.
static_assert(offsetof(TKDiscInfoEx_t, sessions) + 10 * 1 + 4 == 13 + 10 * 1, "session layout");
static_assert(offsetof(TKDiscInfoEx_t, tracks) + 835 * 1 + 12 == 521 + 835 * 1, "track layout");

KELN_SIZE(TKDevicePre_t, 45 + KELN_PTR_DELTA);
KELN_AT(TKDevicePre_t, Kind, 0);
KELN_AT(TKDevicePre_t, Vendor, 4);
KELN_AT(TKDevicePre_t, Product, 13);
KELN_AT(TKDevicePre_t, Revision, 30);
KELN_AT(TKDevicePre_t, Extra, 35);
KELN_AT(TKDevicePre_t, HostAdapter, 38);
KELN_AT(TKDevicePre_t, Target, 39);
KELN_AT(TKDevicePre_t, Lun, 40);
KELN_AT(TKDevicePre_t, Next, 41);

KELN_SIZE(_TKVDirVolumeInfo_t, 148036 + KELN_PTR_DELTA);
KELN_AT(_TKVDirVolumeInfo_t, VolumePath, 33);
KELN_AT(_TKVDirVolumeInfo_t, VolumeSize, 1065);
KELN_AT(_TKVDirVolumeInfo_t, SessionNumber, 1069);
KELN_AT(_TKVDirVolumeInfo_t, VolumeFlags, 1073);
KELN_AT(_TKVDirVolumeInfo_t, FirstTrackType, 2601);
KELN_AT(_TKVDirVolumeInfo_t, Next, 148032);

KELN_AT(TKCDDescr_t, DescrFlags, 406);
KELN_SIZE(TKCDDescr_t, 512);

KELN_SIZE(TapeUnitInfo_t, 47);
KELN_AT(TapeUnitInfo_t, CapabilityFlags, 31);
KELN_AT(TapeUnitInfo_t, SectorSizeFlags, 35);
KELN_AT(TapeUnitInfo_t, BlockFactorFlags, 39);

KELN_SIZE(TKTapeFile_t, 84);
KELN_AT(TKTapeFile_t, Bytes, 64);
KELN_AT(TKTapeFile_t, Tape, 72);
KELN_AT(TKTapeFile_t, Replace, 76);
KELN_AT(TKTapeFile_t, Restored, 80);

KELN_SIZE(JukeInfo_t, 1090);
KELN_AT(JukeInfo_t, Vendor, 0);
KELN_AT(JukeInfo_t, Product, 9);
KELN_AT(JukeInfo_t, Revision, 26);
KELN_AT(JukeInfo_t, NrOfSlots, 39);
KELN_AT(JukeInfo_t, SlotFlags, 41);
KELN_AT(JukeInfo_t, MailboxFlags, 1046);
KELN_AT(JukeInfo_t, NrOfDrives, 1048);
KELN_AT(JukeInfo_t, DriveFlags, 1050);

KELN_AT(TKDeviceStatusEx_t, State, 0);
KELN_AT(TKDeviceStatusEx_t, Error, 4);
KELN_AT(TKDeviceStatusEx_t, TotalProgress, 4112);
KELN_AT(TKDeviceStatusEx_t, TrackProgress, 4116);
KELN_AT(TKDeviceStatusEx_t, BufferFill, 4120);
KELN_AT(TKDeviceStatusEx_t, Speed, 4128);
KELN_SIZE(TKDeviceStatusEx_t, 4160);
KELN_AT(TKDeviceStatus, State, 0);
KELN_AT(TKDeviceStatus, Error, 4);
KELN_AT(TKDeviceStatus, TrackProgress, 4116);
KELN_SIZE(TKDeviceStatus, 4120);

KELN_SIZE(CurVolumeInfo_t, 84);
KELN_AT(CurVolumeInfo_t, VolumeName, 0);
KELN_AT(CurVolumeInfo_t, VolumeKind, 33);
KELN_AT(CurVolumeInfo_t, VolumeFlags, 37);
KELN_AT(CurVolumeInfo_t, SessionNumber, 41);
KELN_AT(CurVolumeInfo_t, SessionStartSector, 43);
KELN_AT(CurVolumeInfo_t, MaxSize, 51);
KELN_AT(CurVolumeInfo_t, VolumeSize, 55);
KELN_AT(CurVolumeInfo_t, TrackCount, 59);

KELN_AT(CurVolumeParamsEx_t, MediaCatalogCode, 0);
KELN_AT(CurVolumeParamsEx_t, DVDPart1Version, 14);
KELN_AT(CurVolumeParamsEx_t, DVDLinearDensity, 15);
KELN_AT(CurVolumeParamsEx_t, DVDTrackDensity, 16);
KELN_AT(CurVolumeParamsEx_t, DVDMinimalReadoutRate, 17);
KELN_AT(CurVolumeParamsEx_t, DVDOptions, 18);
KELN_AT(CurVolumeParamsEx_t, DVDCopyrightInfo, 22);
KELN_AT(CurVolumeParamsEx_t, DVDManufacturingInfo, 23);
KELN_AT(CurVolumeParamsEx_t, DVD9Layer2SplitOffset, 2071);
KELN_AT(CurVolumeParamsEx_t, DVD10Side2SplitOffset, 2075);
KELN_AT(CurVolumeParamsEx_t, DVD18Side1Layer2SplitOffset, 2079);
KELN_AT(CurVolumeParamsEx_t, DVD18Side2Layer1SplitOffset, 2083);
KELN_AT(CurVolumeParamsEx_t, DVD18Side2Layer2SplitOffset, 2087);
KELN_AT(CurVolumeParamsEx_t, HDDVDLayerBreak, 2091);
KELN_AT(CurVolumeParamsEx_t, BDLayerBreak, 2103);
KELN_AT(CurVolumeParamsEx_t, WriteMethod, 2107);
KELN_SIZE(CurVolumeParamsEx_t, 2111);

KELN_SIZE(CurTrackInfo_t, 3437);
KELN_AT(CurTrackInfo_t, TrackNumber, 0);
KELN_AT(CurTrackInfo_t, TrackType, 2);
KELN_AT(CurTrackInfo_t, MaxSize, 6);
KELN_AT(CurTrackInfo_t, TrackSize, 10);
KELN_AT(CurTrackInfo_t, TrackFlags, 216);
KELN_AT(CurTrackInfo_t, WriteKind, 220);
KELN_AT(CurTrackInfo_t, MaxDirectories, 1298);
KELN_AT(CurTrackInfo_t, RockRidge, 1306);
KELN_AT(CurTrackInfo_t, CurrentDirectory, 1363);
KELN_AT(CurTrackInfo_t, HasFileEntry, 2388);
KELN_AT(CurTrackInfo_t, ImageFileFlag, 2396);
KELN_AT(CurTrackInfo_t, FileEntry, 2400);
KELN_AT(CurTrackInfo_t, PhysicalImageSectorSize, 3427);

KELN_SIZE(TrackParams_t, 1140);
KELN_SIZE(TKTDirEntry_t, 10);
KELN_SIZE(TKTDirInfo_t, 1000);
KELN_AT(TKTDirInfo_t, Tracks, 10);
KELN_AT(TKTDirEntry_t, TrackType, 6);
KELN_AT(TrackParams_t, VolumeIdentifier, 0);
KELN_AT(TrackParams_t, SystemIdentifier, 130);
KELN_AT(TrackParams_t, PublisherIdentifier, 260);
KELN_AT(TrackParams_t, DataPreparerIdentifier, 390);
KELN_AT(TrackParams_t, ApplicationIdentifier, 520);
KELN_AT(TrackParams_t, CopyrightFileIdentifier, 650);
KELN_AT(TrackParams_t, AbstractFileIdentifier, 780);
KELN_AT(TrackParams_t, BibliographicFileIdentifier, 910);
KELN_AT(TrackParams_t, MaxDirNestingLevel, 1068);
KELN_AT(TrackParams_t, IsoJolietHandling, 1070);
KELN_AT(TrackParams_t, AddRockRidgeInfo, 1074);
KELN_AT(TrackParams_t, MakeFilesHidden, 1078);
KELN_AT(TrackParams_t, SpecifyStartSector, 1082);
KELN_AT(TrackParams_t, ArchiveOnly, 1086);
KELN_AT(TrackParams_t, ArchiveReset, 1090);
KELN_AT(TrackParams_t, LoadHiddenFiles, 1094);
KELN_AT(TrackParams_t, LoadSystemFiles, 1098);
KELN_AT(TrackParams_t, DefaultDirMode, 1106);
KELN_AT(TrackParams_t, DefaultFileMode, 1110);
KELN_AT(TrackParams_t, DefaultUID, 1114);
KELN_AT(TrackParams_t, DefaultGID, 1118);
KELN_AT(TrackParams_t, TrackControl, 1124);
KELN_AT(TrackParams_t, ISRC, 1125);
KELN_AT(TrackParams_t, PauseFrames, 1138);

KELN_SIZE(FileInfo_t, 3157);
KELN_AT(FileInfo_t, FileName, 0);
KELN_AT(FileInfo_t, SourcePath, 1026);
KELN_AT(FileInfo_t, FileMode, 3076);
KELN_AT(FileInfo_t, FileUID, 3084);
KELN_AT(FileInfo_t, FileGID, 3088);
KELN_AT(FileInfo_t, IsDirectory, 3108);
KELN_AT(FileInfo_t, IsHidden, 3112);
KELN_AT(FileInfo_t, FileDate, 3131);
KELN_AT(FileInfo_t, StartSector, 3145);
KELN_AT(FileInfo_t, FileSize, 3149);

KELN_SIZE(TKCDTextDiscTexts_t, 1449);
KELN_SIZE(TKCDTextEntry_t, 1127);
KELN_AT(TKCDTextEntry_t, Performer, 161);
KELN_SIZE(TKCDTextDiscInfo_t, 114156);
KELN_AT(TKCDTextDiscInfo_t, Entries, 1449);
KELN_AT(TKCDTextDiscInfo_t, LastTrack, 114149);
KELN_AT(TKCDTextDiscInfo_t, Enabled, 114150);
KELN_AT(TKCDTextDiscInfo_t, GenreCode, 114151);
KELN_AT(TKCDTextDiscInfo_t, CharacterSet, 114153);
KELN_AT(TKCDTextDiscInfo_t, LanguageCode, 114154);

#undef KELN_AT
#undef KELN_SIZE
