// The layout itself is asserted at compile time in records.h; these tests
// guard what the layout means for the callers that copy records around.
#include <kelntk32/engine.h>
#include <kelntk32/records.h>

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace {

TEST(Records, AreTriviallyCopyableSoTheyCanCrossTheEngineBoundary) {
  EXPECT_TRUE(std::is_trivially_copyable_v<RecParamsEx_t>);
  EXPECT_TRUE(std::is_trivially_copyable_v<TKDiscInfoEx_t>);
  EXPECT_TRUE(std::is_trivially_copyable_v<TKCDTextDiscInfo_t>);
  EXPECT_TRUE(std::is_standard_layout_v<TKError_t>);
}

TEST(Records, ACopiedParameterRecordStillPointsToTheOriginalBlocks) {
  SCSIParams_t iface{};
  MediumChangerParams_t changer{};
  RecParamsEx_t original{};
  original.Interface = &iface;
  original.MediumChanger = &changer;
  original.WriteCDRSpeed = 16;

  RecParamsEx_t copy;
  // memcpy copies only the pointer values, so the copy and the original both refer to the same
  // iface and changer blocks; nothing they point to is duplicated.
  std::memcpy(&copy, &original, sizeof copy);
  SCSIParams_t* copiedInterface = copy.Interface;  // packed fields are read by value
  MediumChangerParams_t* copiedChanger = copy.MediumChanger;
  EXPECT_EQ(copiedInterface, &iface);
  EXPECT_EQ(copiedChanger, &changer);
  copy.Interface->BusID = 3;
  EXPECT_EQ(uint8_t{iface.BusID}, 3) << "the copy shares the interface block";
}

TEST(Records, DiscInfoSessionsAndTracksCountFromOne) {
  TKDiscInfoEx_t info{};
  info.sessions[1].firstTrack = 1;
  info.tracks[1].trackMode = TK_MODE_AUDIO;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&info);
  // The expected offsets put session entries at a 10-byte stride from byte 13 and track entries at
  // an 835-byte stride from byte 521, so index 1 lands at bytes 23 and 1356.
  EXPECT_EQ(bytes[13 + 10 * 1], 1) << "session 1 first track at 13 + 10";
  int32_t mode;
  // Byte 1356 is not 4-byte aligned, so the mode is copied out rather than read through an int32_t
  // pointer.
  std::memcpy(&mode, bytes + 521 + 835 * 1, sizeof mode);
  EXPECT_EQ(mode, TK_MODE_AUDIO) << "track 1 mode at 521 + 835";
}

TEST(Records, HandlesArePointerSized) {
  EXPECT_EQ(sizeof(TKHandle), sizeof(void*));
  // SUserFunc is expected to be nine pointers wide, e.g. 72 bytes where a pointer takes 8.
  EXPECT_EQ(sizeof(SUserFunc), 9 * sizeof(void*));
}

}  // namespace
