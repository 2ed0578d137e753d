// Copying the tracks of a 74-minute audio disc (ten tracks) from a recorder
// of the engine's simulated world at time scale 0: each track read through
// the engine into a WAV file, encoded and tagged, as the copy tracks window
// does it; to WAV and to MP3 (128 kbit/s, 44.1 kHz, stereo). Beside it, the
// reference: ffmpeg reading the same WAV files and writing them with the
// same settings, one file after the other. The goal is 0.9 of the
// reference's speed or better. Times are wall seconds, the best of the
// repeats; the copy runs as the window's background job while this thread
// only waits, as the window's timer would.
//
//   rip_bench [minutes] [repeats]
#include <audio/riprules.h>
#include <audio/ripwork.h>
#include <controls/audio/testing/audiofixtures.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <bench/benchsupport.h>

namespace {

namespace fs = std::filesystem;
using keln::controls::testing::RunProgram;

constexpr int kTracks = 10;

double BestWallSeconds(int repeats, const std::function<bool()>& run) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (!run()) {
      std::fprintf(stderr, "a run failed\n");
      std::exit(1);
    }
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

std::string World(int sectors) {
  return "[engine]\ntimescale = 0\nrealdrives = 0\n\n"
         "[device music]\nkind = 102\nvendor = BENCH\nproduct = music\nrevision = 1.00\n"
         "address = 0:1:0\ntestwrite = 0\nwritemethods = 0x7b11007f\n"
         "mediacapacity = 0x7b11007f\nreadtracks = 0x17f00018f\ntao = 7\ndao = 7\n"
         "disc = cdda\n\n"
         "[disc cdda]\nmedium = cd\nstate = closed\ncontent = audio\ncapacity = 359847\n"
         "used = " +
         std::to_string(sectors) + "\ntracks = " + std::to_string(kTracks) + "\n";
}

// Runs the copy of every track of the disc as the window does and waits for
// its end; true when every track was copied.
bool Rip(const TKDiscInfoEx_t& disc, CRecorder& recorder, const fs::path& out, const fs::path& temp,
         const audio::AudioEncodingSettings_t& settings) {
  fs::remove_all(out);
  std::vector<audio::RipRow> rows;
  for (int t = 1; t <= disc.trackCount; ++t)
    rows.push_back({t, true, "Track " + std::to_string(t)});
  const audio::RipJob_t plan =
      audio::BuildRipJob(disc, rows, out.string(), "Bench", "Disc", "Other", "2026", settings);
  auto job = audio::StartRipJob(plan, temp.string(), audio::RecorderTrackReader(recorder));
  if (!job)
    return false;
  job->Join();
  return job->Status().state == app::JobState::Succeeded;
}

// ffmpeg over the WAV files, one after the other, with the settings given.
bool Reference(const std::vector<fs::path>& waves, const fs::path& out,
               const std::vector<std::string>& codec, const char* extension) {
  fs::remove_all(out);
  fs::create_directories(out);
  for (const fs::path& wave : waves) {
    std::vector<std::string> command = {"ffmpeg", "-nostdin", "-loglevel",  "error",
                                        "-y",     "-i",       wave.string()};
    command.insert(command.end(), codec.begin(), codec.end());
    command.push_back((out / wave.stem()).string() + extension);
    if (RunProgram(command) != 0)
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 74.0;
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const fs::path root = keln::bench::BenchRoot("keln-rip-bench");
  fs::remove_all(root / "state");
  fs::create_directories(root / "state");
  fs::create_directories(root / "temp");
  const int sectors = static_cast<int>(minutes * 60 * 75);
  std::ofstream(root / "world.ini") << World(sectors);
  setenv("KELN_ENGINE_WORLD", (root / "world.ini").c_str(), 1);
  setenv("KELN_ENGINE_STATE", (root / "state").c_str(), 1);

  CKELNApi api;
  SUserFunc callbacks{};
  TKError_t err{};
  api.mf_LoadLib();
  if (!api.mf_Initialize(&callbacks, LANG_ENGLISH, &err)) {
    std::fprintf(stderr, "the engine did not start: %s\n", err.ErrorText);
    return 1;
  }
  TKDevicePre_t* devices = nullptr;
  if (!api.mf_ScanCDR(&devices, &err, KELN_MODE_OWN) || !devices) {
    std::fprintf(stderr, "no recorder: %s\n", err.ErrorText);
    return 1;
  }
  const tagKelnDeviceInfo_t address = {11, devices->HostAdapter, devices->Target, devices->Lun};
  CRecorder recorder(&api, 1);
  if (!recorder.mf_OpenDrive(&address, &err,
                             static_cast<uint16_t>(recorder.mf_GetCommandMode() + 0x4))) {
    std::fprintf(stderr, "the recorder did not open: %s\n", err.ErrorText);
    return 1;
  }
  auto disc = std::make_unique<TKDiscInfoEx_t>();
  if (!recorder.mf_DiscInfo(disc.get(), &err, 0, KELN_MODE_OWN) || disc->trackCount == 0) {
    std::fprintf(stderr, "no audio disc: %s\n", err.ErrorText);
    return 1;
  }

  const audio::AudioEncodingSettings_t wav{audio::AUDIO_FORMAT_PCM, 0, 44100, 0, 16, 2};
  const audio::AudioEncodingSettings_t mp3{audio::AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2};
  // The reference reads the WAV files the copy made.
  const fs::path wavOut = root / "rip-wav";
  if (!Rip(*disc, recorder, wavOut, root / "temp", wav))
    return 1;
  std::vector<fs::path> waves;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(wavOut))
    if (e.is_regular_file())
      waves.push_back(e.path());
  std::sort(waves.begin(), waves.end());
  const fs::path sources = root / "sources";
  fs::remove_all(sources);
  fs::create_directories(sources);
  for (fs::path& wave : waves) {
    const fs::path kept = sources / wave.filename();
    fs::rename(wave, kept);
    wave = kept;
  }

  struct Row {
    const char* name;
    audio::AudioEncodingSettings_t settings;
    std::vector<std::string> codec;
    const char* extension;
  } rows[] = {
      {"WAV", wav, {"-c:a", "pcm_s16le", "-ar", "44100", "-ac", "2"}, ".wav"},
      {"MP3", mp3, {"-c:a", "libmp3lame", "-b:a", "128k", "-ar", "44100", "-ac", "2"}, ".mp3"},
  };
  std::printf("%zu tracks, %.1f minutes, best of %d\n", waves.size(), minutes, repeats);
  std::printf("%-4s %12s %12s %10s\n", "", "copy", "ffmpeg", "ratio");
  int missed = 0;
  for (const Row& row : rows) {
    const fs::path out = root / (std::string("out-") + row.name);
    const double ours = BestWallSeconds(
        repeats, [&] { return Rip(*disc, recorder, out, root / "temp", row.settings); });
    const double theirs =
        BestWallSeconds(repeats, [&] { return Reference(waves, out, row.codec, row.extension); });
    fs::remove_all(out);
    const double ratio = theirs / ours;
    missed += ratio < 0.9;
    std::printf("%-4s %11.2fs %11.2fs %10.2f%s\n", row.name, ours, theirs, ratio,
                ratio < 0.9 ? "  below the goal of 0.9" : "");
  }
  recorder.mf_CloseDrive(&err, KELN_MODE_OWN);
  fs::remove_all(root);
  return missed == 0 ? 0 : 2;
}
