// Draws the animation clips of the busy and progress windows and writes
// them as 8-bit AVI files (RLE8, some uncompressed) into a folder:
//   makeclips <output folder>
// Each clip is one of four small scenes in its own colour: a spinning disc,
// a sheet moving between two boxes, a scanning beam over a disc, and two
// tape reels.
#include <kelnui/aviwriter.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Every clip is 240 x 48 pixels, one palette index a pixel, and 12 frames long.
constexpr int kW = 240, kH = 48, kFrames = 12;
// Indices into each clip's palette; main gives kHole the background's colour, so a disc's hole
// shows the background through.
enum Colour : std::uint8_t { kBack = 0, kInk = 1, kLight = 2, kAccent = 3, kHole = 4 };
enum class Scene { Disc, Transfer, Scan, Tape };

struct ClipRecipe {
  const char* name;
  Scene scene;
  std::uint32_t accent;  // 0xRRGGBB
  bool rle;
};

// Each entry gives the output file, its scene, its accent colour and whether it is run-length
// encoded; several files share a scene and differ only in colour.
const ClipRecipe kClips[] = {
    {"Initdevices.avi", Scene::Scan, 0x3070C0, true},
    {"Newvol.avi", Scene::Transfer, 0x30A050, true},
    {"Openvol.avi", Scene::Transfer, 0x2080C0, true},
    {"Append.avi", Scene::Transfer, 0xC08020, true},
    {"Verifyimage.avi", Scene::Scan, 0x20A0A0, true},
    {"Filecopy.avi", Scene::Transfer, 0x4060D0, true},
    {"Filedel.avi", Scene::Transfer, 0xC03030, true},
    {"DiscInfo.avi", Scene::Scan, 0x8040C0, true},
    {"Readtrack.avi", Scene::Disc, 0x2090D0, true},
    {"MP3ToWav.avi", Scene::Transfer, 0xD07020, false},
    {"scancdr.avi", Scene::Scan, 0x507090, true},
    {"fileproperties.avi", Scene::Scan, 0x909030, false},
    {"Fixate.avi", Scene::Disc, 0x40A040, true},
    {"Erasecd.avi", Scene::Disc, 0xD04040, true},
    {"Packetformat.avi", Scene::Disc, 0xA060C0, true},
    {"Writetape.avi", Scene::Tape, 0xC05020, true},
    {"Writecd.avi", Scene::Disc, 0xE06010, true},
    {"Verifytape.avi", Scene::Tape, 0x20A080, true},
    {"Verifyrecording.avi", Scene::Disc, 0x20A080, false},
};

struct Canvas {
  std::vector<std::uint8_t> px = std::vector<std::uint8_t>(kW * kH, kBack);
  // Points outside the frame are dropped, so shapes may lie partly off the canvas.
  void set(int x, int y, std::uint8_t c) {
    if (x >= 0 && x < kW && y >= 0 && y < kH)
      px[y * kW + x] = c;
  }
  void rect(int x0, int y0, int w, int h, std::uint8_t fill, std::uint8_t edge) {
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        bool border = y == y0 || y == y0 + h - 1 || x == x0 || x == x0 + w - 1;
        set(x, y, border ? edge : fill);
      }
    }
  }
  // A disc at (cx, cy); the sector around `angle` is drawn in the accent.
  void disc(double cx, double cy, double r, double angle, double width) {
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
        if (d > r)
          continue;
        double a = std::atan2(dy, dx) - angle;
        // Brings the angle from the sector's middle into -pi..pi so the test works across the
        // wrap: a pixel at 3.0 rad with angle -3.0 gives 6.0, which becomes about -0.28.
        a = std::remainder(a, 2 * M_PI);
        // The inner fifth of the radius is the hole, the outer one-pixel ring is ink, and pixels
        // within `width` radians of the sector are accent; a width of 0 gives no accent.
        std::uint8_t c = d < r * 0.2            ? kHole
                         : d > r - 1            ? kInk
                         : std::fabs(a) < width ? kAccent
                                                : kLight;
        set(x, y, c);
      }
    }
  }
};

std::vector<std::uint8_t> draw(Scene scene, int frame) {
  Canvas c;
  // t runs 0, 1/12 ... 11/12 and never reaches 1, so the last frame is not a copy of the first and
  // the loop turns smoothly.
  double t = static_cast<double>(frame) / kFrames;
  switch (scene) {
    case Scene::Disc:
      c.disc(kW / 2.0, kH / 2.0, kH / 2.0 - 2, 2 * M_PI * t, 0.5);
      break;
    case Scene::Transfer: {
      c.rect(20, 10, 40, 30, kLight, kInk);
      c.rect(kW - 60, 10, 40, 30, kLight, kInk);
      // The sheet slides right while rising in an arc: at frame 6, t = 0.5, x = 40 + 70 = 110 and
      // y = 16 - 12 = 4.
      int x = 40 + static_cast<int>((kW - 100) * t);
      int y = 16 - static_cast<int>(12 * std::sin(M_PI * t));
      c.rect(x, y, 16, 20, kAccent, kInk);
      break;
    }
    case Scene::Scan: {
      c.disc(kW / 2.0, kH / 2.0, kH / 2.0 - 2, 0, 0);
      // The two-pixel beam sweeps from x 60 at frame 0 to 60 + 110 = 170 at frame 11.
      int x = 60 + static_cast<int>((kW - 120) * t);
      for (int y = 0; y < kH; ++y)
        c.set(x, y, kAccent), c.set(x + 1, y, kAccent);
      break;
    }
    case Scene::Tape:
      c.disc(kW / 2.0 - 40, kH / 2.0, 18, 2 * M_PI * t, 0.4);
      c.disc(kW / 2.0 + 40, kH / 2.0, 18, 2 * M_PI * t, 0.4);
      for (int x = kW / 2 - 40; x <= kW / 2 + 40; ++x)
        c.set(x, kH - 4, kInk);
      break;
  }
  return c.px;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  for (const ClipRecipe& recipe : kClips) {
    ui::AviFrames clip;
    clip.width = kW;
    clip.height = kH;
    // 100000 microseconds a frame is 10 frames a second, so each 12-frame clip lasts 1.2 seconds.
    clip.microSecPerFrame = 100000;
    clip.rle8 = recipe.rle;
    clip.palette[kBack] = 0xECE9D8;
    clip.palette[kInk] = 0x202020;
    clip.palette[kLight] = 0xC8D0E0;
    clip.palette[kAccent] = recipe.accent;
    clip.palette[kHole] = 0xECE9D8;
    for (int f = 0; f < kFrames; ++f)
      clip.frames.push_back(draw(recipe.scene, f));
    std::vector<std::uint8_t> bytes = ui::WriteAvi(clip);
    std::string path = std::string(argv[1]) + "/" + recipe.name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The first file that fails stops the run with 1; clips written before it stay in the folder.
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
