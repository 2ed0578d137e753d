// Whether a project fits the disc information read before: the codes of
// the volume and track-list forms and the extra bits they hand back.
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct DiscShape {
  uint64_t mediaFlags;
  int32_t state;  // firstWritable: -1 closed, 0 blank, > 0 used
  int32_t capacity;
};

constexpr uint64_t kCd = 0x20;
constexpr uint64_t kDvdR = 0x10000080;
constexpr uint64_t kCdRw = 0x20 | 0x2;  // erasable

struct Case {
  const char* name;
  uint32_t volumeFlags;
  uint32_t volumeSize;
  DiscShape disc;
  int result;
  uint32_t code;
  PrjMediaType_t media;
  uint32_t extra;
};

const Case kCases[] = {
    {"blank CD large enough", 0, 1000, {kCd, 0, 359847}, 1, 0, PRJ_MEDIA_CD, 0},
    {"blank DVD, dual layer and DVD-9 bits",
     0x10 | 0x800 | 0x8000,
     1000,
     {kDvdR, 0, 2295104},
     1,
     0,
     PRJ_MEDIA_DVD,
     0x30000},
    {"DVD project on a CD", 0x10, 10, {kCd, 0, 359847}, 0, 2700, PRJ_MEDIA_DVD, 0},
    {"closed disc even when the media match", 0, 10, {kCd, -1, 359847}, 0, 2670, PRJ_MEDIA_CD, 0},
    {"closed disc before a medium mismatch",
     0x10,
     10,
     {kCd, -1, 359847},
     0,
     2670,
     PRJ_MEDIA_DVD,
     0},
    {"too small", 0, 360000, {kCd, 0, 359847}, 0, 2705, PRJ_MEDIA_CD, 0},
    {"appendable, room left", 0, 1000, {kCd, 20000, 359847}, 0, 2660, PRJ_MEDIA_CD, 0},
    {"appendable, no room for the volume",
     0,
     340000,
     {kCd, 20000, 359847},
     0,
     2705,
     PRJ_MEDIA_CD,
     0},
    // A rewritable disc that holds data is offered an overwrite, closed or
    // not, and all of it counts as room.
    {"closed CD-RW is not blank", 0, 1000, {kCdRw, -1, 359847}, 0, 2660, PRJ_MEDIA_CD, 0},
    {"appendable CD-RW, the volume fits once erased",
     0,
     350000,
     {kCdRw | 0x1, 20000, 359847},
     0,
     2660,
     PRJ_MEDIA_CD,
     0},
    {"closed CD-RW too small even when erased",
     0,
     360000,
     {kCdRw, -1, 359847},
     0,
     2705,
     PRJ_MEDIA_CD,
     0},
    {"exactly the room left", 0, 359847, {kCd, 0, 359847}, 1, 0, PRJ_MEDIA_CD, 0},
    {"Blu-ray project on a Blu-ray disc",
     0x8,
     10,
     {uint64_t{0x2000} << 32, 0, 12219392},
     1,
     0,
     PRJ_MEDIA_BD,
     0},
};

TEST(Writable, VolumeFormAnswersEachCaseWithItsCode) {
  CKELNApi api;
  CRecorder recorder(&api, 1);
  auto volume = std::make_unique<_TKVDirVolumeInfo_t>();
  auto disc = std::make_unique<TKDiscInfoEx_t>();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    *volume = _TKVDirVolumeInfo_t{};
    volume->VolumeFlags = c.volumeFlags;
    volume->VolumeSize = c.volumeSize;
    *disc = TKDiscInfoEx_t{};
    disc->mediaFlags = c.disc.mediaFlags;
    disc->firstWritable = c.disc.state;
    // As the engine reports them: a written disc's lead-out is where its
    // data ends (here a short audio disc's), the medium's end apart.
    disc->leadOut = c.disc.state == 0 ? c.disc.capacity : 4275;
    disc->mediumCapacity = static_cast<uint32_t>(c.disc.capacity);
    TKError_t err{};
    PrjMediaType_t media = PRJ_MEDIA_NOT_SET;
    uint32_t extra = 0xDEAD;
    EXPECT_EQ(recorder.mf_IsWritableToDisc(volume.get(), disc.get(), &media, &extra, &err),
              c.result);
    EXPECT_EQ(+err.ErrorCode, c.code);
    if (c.code != 0) {
      EXPECT_EQ(+err.ErrorClass, 3u);
    }
    EXPECT_EQ(media, c.media);
    EXPECT_EQ(extra, c.extra);
    if (c.code == 2705) {
      // The prompt names both sizes: the disc's free room comes with the code.
      const uint32_t room = static_cast<uint32_t>(c.disc.capacity) -
                            static_cast<uint32_t>(c.disc.state > 0 ? c.disc.state : 0);
      EXPECT_EQ(+err.ErrorExtra,
                (c.disc.mediaFlags & TK_MEDIA_LO_ERASABLE) ? uint32_t(c.disc.capacity) : room);
      EXPECT_NE(std::string(err.ErrorText).find(std::to_string(c.volumeSize)), std::string::npos)
          << err.ErrorText;
    }
  }
}

TEST(Writable, TrackListFormCopiesItsBitsAndSkipsTheSizeCheck) {
  CKELNApi api;
  CRecorder recorder(&api, 1);
  TKCDDescr_t descr{};
  descr.DescrFlags = 0x1000 | 0x10000 | 0x20000 | 0x80000;
  auto disc = std::make_unique<TKDiscInfoEx_t>();
  disc->mediaFlags = kDvdR;
  disc->leadOut = 10;
  TKError_t err{};
  PrjMediaType_t media = PRJ_MEDIA_NOT_SET;
  uint32_t extra = 0;
  EXPECT_TRUE(recorder.mf_IsWritableToDisc(&descr, disc.get(), &media, &extra, &err));
  EXPECT_EQ(media, PRJ_MEDIA_DVD);
  EXPECT_EQ(extra, 0x30000u) << "the encrypted bit belongs to DDP sets";

  descr.DescrFlags = 0;  // a CD track list
  EXPECT_FALSE(recorder.mf_IsWritableToDisc(&descr, disc.get(), &media, &extra, &err));
  EXPECT_EQ(+err.ErrorCode, 2700u);
  EXPECT_EQ(extra, 0u);
}

}  // namespace
