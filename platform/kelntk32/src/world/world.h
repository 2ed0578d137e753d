#pragma once
// The simulated device world: plain data, filled from the built-in default
// or from a world file (worldfile.h), read by the device calls.

#include <kelntk32/records.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace keln::tk {

// Engine device type codes as the scans report them.
enum DeviceKindCode : uint32_t {
  kKindCdRom = 0,
  kKindDisk = 2,
  kKindJukebox = 3,
  kKindTape = 10,
  kKindDvdRom = 20,
};

// True for the codes of writing devices (100-112, 130, 140, 200, 201).
bool isWriterKind(uint32_t kind);
// True for the codes that the recorder scan lists: readers and writers.
bool isRecorderScanKind(uint32_t kind);
// True for every code the world accepts.
bool isKnownKind(uint32_t kind);

enum class Medium { CD, DVD, HDDVD, BD };
enum class DiscMaterial { ROM, R, RW };
enum class DiscState { Blank, Appendable, Closed };
enum class DiscContent { None, Data, Audio, Mixed };

// CD-Text and ISRC of one audio track.
struct TrackTexts {
  std::string title;      // at most 160 bytes
  std::string performer;  // at most 160 bytes
  std::string isrc;       // 12 letters and digits, or empty
};

struct Disc {
  std::string id;
  Medium medium = Medium::CD;
  DiscMaterial material = DiscMaterial::R;
  DiscState state = DiscState::Blank;
  DiscContent content = DiscContent::None;
  uint32_t capacity = 0;  // sectors the medium holds
  uint32_t used = 0;      // sectors written
  uint8_t layers = 1;
  std::string image;  // file name below the state folder's "discs"
  // What is written (not blank): sessions and tracks, counted from 1. Mixed
  // discs hold a data track 1 and audio tracks after it.
  uint8_t sessions = 0;
  uint8_t tracks = 0;
  std::string title;  // disc CD-Text (audio and mixed CDs)
  std::string performer;
  std::map<uint32_t, TrackTexts> trackTexts;  // by track number
};

struct Address {
  uint8_t bus = 0;
  uint8_t target = 0;
  uint8_t lun = 0;
  bool operator==(const Address&) const = default;
};

// What a recorder or reader can do, as RecorderInfoEx_t reports it.
struct RecorderCaps {
  uint32_t testWrite = 0;
  uint64_t mediaCapacityFlags = 0;
  uint64_t writeMethodFlags = 0;
  uint16_t taoTrackFlags = 0;
  uint16_t daoTrackFlags = 0;
  uint16_t rawDaoTrackFlags = 0;
  uint16_t fpwTrackFlags = 0;
  uint16_t vpwTrackFlags = 0;
  uint16_t burnProof = 0;
  uint64_t readTrackFlags = 0;
  uint32_t multiSessionFlags = 0;
  uint16_t manualFixationFlags = 0;
  uint16_t eraseFlags = 0;
  // Ascending, without the ending zero; at most 63 speeds each.
  std::array<std::vector<uint16_t>, TK_SPEED_LIST_COUNT> speeds;
};

struct JukeboxParts {
  std::string writer;  // device id of the recorder that writes its discs
  uint16_t slots = 0;
  std::vector<std::string> slotDiscs;  // one per slot; "" = empty
  std::string mailboxDisc;             // "" = empty
  std::vector<std::string> drives;     // device ids; drive 1 is the writer
};

// What a tape of the unit holds, by default: 40 GB, a DLT tape's native size.
inline constexpr uint64_t kDefaultTapeCapacity = 40'000'000'000ull;

struct TapeParts {
  uint32_t capabilityFlags = 0;
  uint32_t sectorSizeFlags = 0;
  uint32_t blockFactorFlags = 0;
  uint64_t capacity = kDefaultTapeCapacity;  // bytes of data a tape holds
};

// What a write that waits on a drive needs of the next disc its tray takes
// from the stack: the medium and the sectors it writes (0: any number).
struct DiscWish {
  Medium medium = Medium::CD;
  uint32_t sectors = 0;
};

struct Device {
  std::string id;
  uint32_t kind = kKindCdRom;
  std::string vendor;    // at most 8 bytes
  std::string product;   // at most 16 bytes
  std::string revision;  // at most 4 bytes
  std::string drive;     // drive text, at most 2 bytes
  Address address;
  RecorderCaps caps;      // recorders and readers
  std::string disc;       // id of the loaded disc; "" = none
  bool trayOpen = false;  // recorders and readers: an open tray reads as no disc
  // Recorders and readers: the discs waiting beside the drive, the next to
  // load first. Closing an opened tray puts the loaded disc at the back and
  // loads the front one, as a user swaps discs.
  std::vector<std::string> stack;
  // Set while a write waits for a disc: the next close of the tray loads one
  // that suits it where the stack holds one. Not kept across a restart.
  std::optional<DiscWish> wish;
  JukeboxParts jukebox;  // kind 3
  TapeParts tape;        // kind 10
  // Recorders and readers driven through libburn rather than simulated: the
  // drive's address ("/dev/sr0", or "stdio:PATH" for a pseudo-drive whose
  // medium is the file PATH); empty for a simulated device.
  std::string burnAddress;
  uint32_t burnCapacity = 0;  // a pseudo-drive's medium in sectors; 0: a DVD's
};

enum class FaultOp { Open, Info, Scan, Job };

// A failure the world injects. `target` is a device id, or for scans the
// scan word: cdr, disk, juke or tape.
struct Fault {
  std::string id;
  FaultOp op = FaultOp::Open;
  std::string target;
  uint32_t errorClass = TK_CLASS_WORLD;
  uint32_t code = 0;
  std::string text;
  int32_t percent = 50;  // jobs: the progress at which the job fails
  uint32_t times = 0;    // how often it fires; 0 = every time
};

struct World {
  std::string source;  // "built-in" or the world file's path
  int32_t versionMajor = 3;
  int32_t versionMinor = 56;
  int32_t versionBuild = 44;
  double timeScale = 1.0;  // 0: jobs end at once; 1: simulated real time
  // Whether the machine's own recorders and readers join the world's devices
  // (libburn's drive scan). KELN_ENGINE_REAL_DRIVES=0 turns them off whatever
  // the world says; the test main does so.
  bool realDrives = true;
  std::vector<Device> devices;
  std::vector<Disc> discs;
  std::vector<Fault> faults;

  const Device* findDevice(const std::string& id) const;
  const Disc* findDisc(const std::string& id) const;
};

// How texts the user reads name a device: its drive and model ("E: KELN DVD
// Writer"), as the program's device table shows them. The id is the world
// file's own word and stays in it.
std::string deviceText(const Device& d);

// The text of the built-in world, in the world-file format (worlds/default.ini,
// built into the library).
extern const char* const kDefaultWorldText;

// The sixteen speed-list names of world files, in record order.
extern const std::array<const char*, TK_SPEED_LIST_COUNT> kSpeedListNames;

}  // namespace keln::tk
