// The clip reader: what the writer makes reads back pixel for pixel, and a
// file that is cut short or whose sizes lie gives no clip.
#include <gtest/gtest.h>
#include <kelnui/avireader.h>
#include <kelnui/aviwriter.h>

#include <cstring>

namespace {

ui::AviFrames sampleClip(bool rle) {
  ui::AviFrames c;
  c.width = 7;  // odd: rows are padded, runs and literals mix
  c.height = 5;
  c.rle8 = rle;
  c.palette[0] = 0x112233;
  c.palette[1] = 0xFF0000;
  c.palette[2] = 0x00FF00;
  for (int f = 0; f < 3; ++f) {
    std::vector<std::uint8_t> px(35);
    for (int i = 0; i < 35; ++i)
      px[i] = static_cast<std::uint8_t>((i / 4 + f) % 3);
    c.frames.push_back(px);
  }
  return c;
}

std::uint32_t argb(const ui::AviFrames& c, int frame, int i) {
  return 0xFF000000u | c.palette[c.frames[frame][i]];
}

TEST(AviReader, ReadsBackWhatWasWritten) {
  for (bool rle : {false, true}) {
    ui::AviFrames c = sampleClip(rle);
    std::string why;
    auto clip = ui::ReadAvi(ui::WriteAvi(c), &why);
    ASSERT_TRUE(clip) << (rle ? "RLE8: " : "uncompressed: ") << why;
    EXPECT_EQ(clip->width, 7);
    EXPECT_EQ(clip->height, 5);
    ASSERT_EQ(clip->frames.size(), 3u);
    for (int f = 0; f < 3; ++f) {
      for (int i = 0; i < 35; ++i)
        ASSERT_EQ(clip->frames[f][i], argb(c, f, i)) << f << "/" << i;
    }
  }
}

TEST(AviReader, RefusesEveryTruncation) {
  for (bool rle : {false, true}) {
    std::vector<std::uint8_t> bytes = ui::WriteAvi(sampleClip(rle));
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      std::span<const std::uint8_t> cut(bytes.data(), n);
      ASSERT_FALSE(ui::ReadAvi(cut)) << "a file cut to " << n << " bytes was read";
    }
  }
}

// Offsets in the writer's layout: RIFF(12) LIST hdrl(12) avih(8+56)
// LIST strl(12) strh(8+56) strf(8+40+1024) LIST movi(12) then frames.
constexpr std::size_t kStrf = 12 + 12 + 64 + 12 + 64;
constexpr std::size_t kBih = kStrf + 8;
constexpr std::size_t kMovi = kBih + 40 + 1024;
constexpr std::size_t kFirstFrame = kMovi + 12;

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = (v >> (8 * i)) & 0xFF;
}

TEST(AviReader, RefusesSizesThatLie) {
  struct Case {
    const char* name;
    bool rle;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
  };
  const Case cases[] = {
      {"list longer than the file", false, [](auto& b) { put32(b, kMovi + 4, 0x7FFFFFF0); }},
      {"frame chunk longer than its list", false,
       [](auto& b) { put32(b, kFirstFrame + 4, 100000); }},
      {"frame shorter than width x height", false, [](auto& b) { put32(b, kBih + 8, 50); }},
      {"huge width", false, [](auto& b) { put32(b, kBih + 4, 100000); }},
      {"zero width", false, [](auto& b) { put32(b, kBih + 4, 0); }},
      {"colour table past its chunk", false, [](auto& b) { put32(b, kBih + 32, 300); }},
      {"header size past its chunk", false, [](auto& b) { put32(b, kBih, 5000); }},
      {"colour outside a short table", false, [](auto& b) { put32(b, kBih + 32, 2); }},
      {"16-bit frames", false, [](auto& b) { b[kBih + 14] = 16; }},
      {"compressed with another codec", false, [](auto& b) { put32(b, kBih + 16, 2); }},
      {"RLE8 bitmap stored top-down", true,
       [](auto& b) { put32(b, kBih + 8, static_cast<std::uint32_t>(-5)); }},
      {"RLE8 run wider than the frame", true, [](auto& b) { b[kFirstFrame + 8] = 200; }},
      {"RLE8 literal past the data", true,
       [](auto& b) {
         b[kFirstFrame + 8] = 0;
         b[kFirstFrame + 9] = 250;
       }},
      {"RLE8 move out of the frame", true,
       [](auto& b) {
         b[kFirstFrame + 8] = 0;
         b[kFirstFrame + 9] = 2;
         b[kFirstFrame + 10] = 50;
         b[kFirstFrame + 11] = 0;
       }},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = ui::WriteAvi(sampleClip(c.rle));
    ASSERT_TRUE(ui::ReadAvi(bytes)) << "the unspoilt file of " << c.name;
    c.spoil(bytes);
    std::string why;
    EXPECT_FALSE(ui::ReadAvi(bytes, &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

// A clip nests its lists two deep; a crafted file of lists inside lists
// must be refused, not walked until the stack runs out.
TEST(AviReader, RefusesListsNestedWithoutEnd) {
  constexpr std::size_t kDepth = 1'000'000;
  std::vector<std::uint8_t> b(12 + 12 * kDepth);
  std::memcpy(&b[0], "RIFF", 4);
  put32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
  std::memcpy(&b[8], "AVI ", 4);
  for (std::size_t i = 0; i < kDepth; ++i) {
    std::size_t at = 12 + 12 * i;
    std::memcpy(&b[at], "LIST", 4);
    put32(b, at + 4, static_cast<std::uint32_t>(b.size() - at - 8));
    std::memcpy(&b[at + 8], "hdrl", 4);
  }
  std::string why;
  EXPECT_FALSE(ui::ReadAvi(b, &why));
  EXPECT_FALSE(why.empty());
}

// Hand-made RIFF pieces for the files the writer never makes.
std::vector<std::uint8_t> chunk(const char* id, const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> b(8);
  std::memcpy(b.data(), id, 4);
  put32(b, 4, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1)
    b.push_back(0);
  return b;
}
std::vector<std::uint8_t> list(const char* kind, const char* type,
                               const std::vector<std::vector<std::uint8_t>>& children) {
  std::vector<std::uint8_t> body(type, type + 4);
  for (const auto& c : children)
    body.insert(body.end(), c.begin(), c.end());
  return chunk(kind, body);
}
std::vector<std::uint8_t> videoHeader() {
  std::vector<std::uint8_t> b(56);
  std::memcpy(b.data(), "vids", 4);
  return b;
}
// A 24-bit bitmap header of the given size.
std::vector<std::uint8_t> format24(int w, int h) {
  std::vector<std::uint8_t> b(40);
  put32(b, 0, 40);
  put32(b, 4, static_cast<std::uint32_t>(w));
  put32(b, 8, static_cast<std::uint32_t>(h));
  b[12] = 1;
  b[14] = 24;
  return b;
}
std::vector<std::uint8_t> avi(const std::vector<std::vector<std::uint8_t>>& children) {
  return list("RIFF", "AVI ", children);
}

// A second format after a decoded frame once resized the clip while its
// frames kept their size, and drawing read past them.
TEST(AviReader, RefusesASecondFormatAfterAFrame) {
  const std::vector<std::uint8_t> pixel(4, 0x80);  // one 24-bit pixel, padded row
  const auto file = avi({list("LIST", "hdrl",
                              {chunk("avih", std::vector<std::uint8_t>(56)),
                               list("LIST", "strl",
                                    {chunk("strh", videoHeader()), chunk("strf", format24(1, 1)),
                                     list("LIST", "movi", {chunk("00db", pixel)}),
                                     chunk("strf", format24(64, 64))})}),
                         list("LIST", "movi", {chunk("00db", pixel)})});
  std::string why;
  EXPECT_FALSE(ui::ReadAvi(file, &why));
  EXPECT_EQ(why, "a second stream format");
}

// Millions of 1x1 frames passed the pixel limit and took gigabytes: each
// frame's own cost counts against it.
TEST(AviReader, RefusesAFloodOfTinyFrames) {
  const std::vector<std::uint8_t> pixel(4, 0x80);
  std::vector<std::vector<std::uint8_t>> frames{chunk("00db", pixel)};
  const auto repeat = chunk("00db", {});  // a repeated frame: 8 bytes of file
  frames.resize(ui::kAviMaxPixels / ui::kAviFrameCost + 1, repeat);
  const auto file = avi(
      {list("LIST", "hdrl",
            {chunk("avih", std::vector<std::uint8_t>(56)),
             list("LIST", "strl", {chunk("strh", videoHeader()), chunk("strf", format24(1, 1))})}),
       list("LIST", "movi", frames)});
  std::string why;
  EXPECT_FALSE(ui::ReadAvi(file, &why));
  EXPECT_EQ(why, "too many frames");
}

TEST(AviReader, MissingFileGivesNoClip) {
  EXPECT_FALSE(ui::ReadAviFile("/nonexistent/Filecopy.avi"));
}

}  // namespace
