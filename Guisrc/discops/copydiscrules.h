#pragma once
// The rules of the disc copy dialog, without widgets or engine calls: what
// the source disc looks like as texts, which read and write speeds apply to
// its medium, how a destination recorder's parameters are set for a copy,
// when OK is refused and with which words, and which strategies, sources
// and destinations the dialog offers for a set of recorders. The disc
// conversion dialogs share the disc summary and the read-speed choice.
#include <kelntk32/records.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <app/common/apptexts.h>
#include <app/common/textformat.h>

namespace discops {

// What the dialog copies from.
enum class CopyDiscMode : int { Disc = 0, Image = 1, Ddp = 2 };
// How the copies are made.
enum class CopyStrategy : int { OnTheFly = 0, MultipleDevices = 1, SingleDevice = 2 };

// Disc flags that make a disc a usable source even when its used size reads 0.
inline constexpr uint64_t kSourceWithoutUsedSize = 0x20000000ull | 0x40000000ull;
// The disc flag of CD-Text on the disc.
inline constexpr uint64_t kDiscHasCdText = 0x10;
// The engine's device type of a removable hard disk.
inline constexpr uint8_t kRemovableDiskType = 200;

// A UI text with its values put in (never as a printf format).
template <typename... Args>
std::string FormatUiText(int textId, Args... args) {
  return app::FormatText(app::UiText(textId), {app::TextArg(args)...});
}

// ---- the source disc

enum class SummaryState { NoDisc, Empty, Disc };

// The disc line, size and time a copy or conversion dialog shows for its
// source. `NoDisc` and `Empty` are status texts (drawn in red); only a
// `Disc` can be usable.
struct SourceDiscSummary {
  SummaryState state = SummaryState::NoDisc;
  std::string line;
  std::string size;  // "%d MB" of neededMiB; empty unless a disc
  std::string time;  // "%d:%.2d min"; empty unless a CD
  int neededMiB = 0;
  bool usable = false;
  bool IsStatus() const { return state != SummaryState::Disc; }
};
// `infoValid` is the result of the disc-information read; the tracks are
// summed in 64 bits over the record's clamped track range.
SourceDiscSummary SummarizeSourceDisc(bool infoValid, const TKDiscInfoEx_t& disc);

// The medium that picks the read and write speeds of a copy.
enum class SourceMedium { DvdRewritable, Dvd, CdRewritable, Cd };
SourceMedium SourceMediumOf(const TKDiscInfoEx_t& disc);

// The read-speed list of a source recorder's information and the current
// speed of its parameters for the source's medium (data or audio speed by
// the disc kind); a source that is not usable reads as a data CD.
struct ReadSpeedChoice {
  TKSpeedList list = TK_SPEEDS_CD_READ;
  uint16_t current = 0;
};
ReadSpeedChoice ChooseReadSpeed(bool usable, const TKDiscInfoEx_t& disc,
                                const RecParamsEx_t& params);

// The last session of a valid disc is unfinished: a copy keeps it open.
bool LastSessionUnfinished(bool infoValid, const TKDiscInfoEx_t& disc);

// ---- the destinations

// The CD write method of a copy by the recorder's write-method flags: raw
// disc at once first for a raw copy, disc at once first otherwise, track at
// once when neither is offered.
uint32_t CopyCdWriteMethod(bool rawCopy, uint64_t writeMethodFlags);

struct DestinationChoice {
  CopyStrategy strategy = CopyStrategy::OnTheFly;
  int copies = 1;
  bool rawCopy = false;
  bool multisessionKnown = false;
  bool multisessionCopy = false;
};
// Sets a destination's parameters for a copy: writing on, the copy mark,
// the multisession bit of an unfinished source session, the write methods,
// the copies the engine writes itself (only a single-device copy writes
// several) and 30 disc-information retries.
void ApplyDestinationParams(RecParamsEx_t& params, uint64_t writeMethodFlags,
                            const DestinationChoice& choice);

// Copies typed or spun, clamped to 1..1000.
int ClampCopies(long long copies);
inline constexpr int kMaxCopies = 1000;

// ---- OK

struct CopyRequest {
  CopyDiscMode mode = CopyDiscMode::Disc;
  CopyStrategy strategy = CopyStrategy::OnTheFly;
  int copies = 1;
  int tickedDestinations = 0;        // strategies 1 and 2
  bool destinationSelected = false;  // strategy 0
  std::string ddpFolder;             // mode 2
};
// Why OK stays open: the message box's text and caption.
struct CopyRefusal {
  std::string text;
  std::string caption;
};
// The first refusal in the dialog's order, or none.
std::optional<CopyRefusal> ValidateCopy(const CopyRequest& request);

// ---- the lists

// One locked recorder as the lists see it.
struct CopyDevice {
  bool removableDisk = false;  // engine type 200
  bool canWrite = false;       // CD or DVD
};
// Locked recorders that are not removable disks: they are the sources.
int SourceCount(const std::vector<CopyDevice>& devices);
// The strategy the dialog starts with.
CopyStrategy InitialStrategy(const std::vector<CopyDevice>& devices);
// The strategy list's items in order.
std::vector<CopyStrategy> StrategyItems(CopyDiscMode mode, const std::vector<CopyDevice>& devices);
// Indexes of the devices the source list offers, in list order.
std::vector<int> SourceIndexes(const std::vector<CopyDevice>& devices);

inline constexpr int kIconRecorder = 0;
inline constexpr int kIconRemovableDisk = 12;
struct DestinationRow {
  int device = 0;  // index into the locked list
  int icon = kIconRecorder;
};
// The destination list: every device that can write, without the selected
// source (`source`, -1 for none) on the fly.
std::vector<DestinationRow> DestinationRows(const std::vector<CopyDevice>& devices,
                                            CopyStrategy strategy, int source);

// ---- a disc image's disc

// The disc an image's volume needs: its medium, whether it takes two
// layers, and its sectors of 2048 bytes.
struct ImageDisc {
  PrjMediaType_t medium = PRJ_MEDIA_NOT_SET;
  bool dualLayer = false;
  uint64_t sectors = 0;
};
// From the volume list's flags (8 BD, 4 HD DVD, 0x10 DVD, else CD; 0x800
// dual layer) and size of the image's volume.
ImageDisc ImageDiscOf(uint32_t volumeFlags, uint32_t volumeSectors);
// "Blu-ray, 23.4 GB": the medium and the image's size, for the user.
std::string ImageDiscText(const ImageDisc& disc);
// Why OK stays open when no free recorder writes a disc for the image.
CopyRefusal NoRecorderForImage(const ImageDisc& disc);

// The media a recorder writes.
struct RecorderMedia {
  bool cd = false;
  bool dvd = false;
  bool dvdDualLayer = false;
  bool hdDvd = false;
  bool hdDvdDualLayer = false;
  bool bd = false;
};
// The sectors of the largest disc of `medium` the recorder writes; 0 when
// it writes none of that medium.
uint64_t LargestDisc(const RecorderMedia& media, PrjMediaType_t medium);
// The recorder writes the image's medium (two layers when the image takes
// them) on a disc large enough for it. An image of no known medium takes
// the largest disc of any medium.
bool CanHoldImage(const RecorderMedia& media, const ImageDisc& disc);

// The choices of a copy that was not made, kept for the dialog that offers
// it again: the strategy, the destinations by their display names, the
// number of copies and the test before the write.
struct CopyChoices {
  CopyStrategy strategy = CopyStrategy::MultipleDevices;
  std::vector<std::string> destinations;
  int copies = 1;
  bool testFirst = false;
};

// ---- the progress window

// The progress window of a single-device copy: its kind (a CD or DVD disc
// copy, a DDP set, or a disc image written to a CD or DVD, by the medium of
// the source disc or image) and, for an image of a medium that no kind
// names (Blu-ray), the UI text of the caption that names it; 0 keeps the
// kind's caption.
struct SingleCopyProgress {
  uint32_t kind = 0;
  int captionId = 0;
};
SingleCopyProgress SingleCopyProgressOf(CopyDiscMode mode, PrjMediaType_t medium);
// The medium of an image to copy: the one its volume's entry gives, else
// the one the image's description names ("Disc type:  BluRay").
PrjMediaType_t ImageMediumOf(const std::optional<ImageDisc>& disc, const std::string& description);

}  // namespace discops
