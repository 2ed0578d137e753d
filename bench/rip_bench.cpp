// Copying the tracks of a 74-minute audio disc (ten tracks of music-like
// sound) from a recorder of the engine's simulated world at time scale 0:
// each track read through the engine into a WAV file, encoded and tagged,
// as the copy tracks window does it; to WAV and to MP3 (128 kbit/s,
// 44.1 kHz, stereo). Beside it, the reference: ffmpeg reading the same audio
// from WAV files and writing it with the same settings, one file after the
// other. The sides take turns over several rounds under one flush policy
// (fairpairs.h) and the median of the rounds' ratios counts; the goal is
// 0.9 of the reference's speed or better. The copy runs as the window's
// background job while this thread only waits, as the window's timer
// would. Both sides' files are then decoded and compared with the disc's
// audio: the WAV copies must hold it exactly, the MP3 copies as close as
// ffmpeg's.
//
//   rip_bench [minutes] [rounds]
#include <audio/riprules.h>
#include <audio/ripwork.h>
#include <controls/audio/testing/audiofixtures.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <bench/benchsupport.h>
#include "fairpairs.h"
#include "musicaudio.h"

namespace {

namespace fs = std::filesystem;
using keln::controls::testing::RunProgram;

constexpr int kTracks = 10;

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
  std::vector<audio::RipRow> rows;
  for (int t = 1; t <= disc.trackCount; ++t)
    rows.push_back({t, true, "Track " + std::to_string(t)});
  const audio::RipJob_t plan =
      audio::BuildRipJob(disc, rows, out.string(), "Bench", "Disc", "Other", "2026", settings);
  // The copy reads into temporary files it made itself, as the window's does.
  auto job = audio::StartRipJob(plan, temp.string(),
                                audio::RecorderTrackReader(recorder, keln::Existing::Replace));
  if (!job)
    return false;
  job->Join();
  return job->Status().state == app::JobState::Succeeded;
}

// ffmpeg over the WAV files, one after the other, with the settings given.
bool Reference(const std::vector<fs::path>& waves, const fs::path& out,
               const std::vector<std::string>& codec, const char* extension) {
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

// The files of `folder` and below, sorted by name.
std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder, ec))
    if (e.is_regular_file())
      files.push_back(e.path());
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return files;
}

// Puts music in place of the silence the engine gives a world's audio disc:
// each track file of the disc's folder gets the samples of a stretch of one
// minute of music (every track another stretch), and the same samples go
// into a WAV file of the track in `sources`, which the reference reads.
bool FillDiscWithMusic(const fs::path& state, const fs::path& sources) {
  std::vector<fs::path> tracks;
  for (const fs::path& file : FilesUnder(state)) {
    const std::string name = file.filename().string();
    if (name.rfind("track", 0) == 0 && file.extension() == ".wav")
      tracks.push_back(file);
  }
  if (tracks.empty())
    return false;
  const fs::path music = sources / "music.wav";
  if (!bench::WriteMusicWave(music, 61))
    return false;
  const std::vector<int16_t> samples = bench::ReadSamples(music, true);
  fs::remove(music);
  const std::size_t period = samples.size() / 2 * 2;
  for (std::size_t k = 0; k < tracks.size(); ++k) {
    const uint64_t bytes = fs::file_size(tracks[k]) - 44;
    std::FILE* disc = std::fopen(tracks[k].c_str(), "r+b");
    if (!disc)
      return false;
    std::string header(44, '\0');
    if (std::fread(header.data(), 1, header.size(), disc) != header.size()) {
      std::fclose(disc);
      return false;
    }
    std::FILE* source = std::fopen((sources / tracks[k].filename()).c_str(), "wb");
    if (!source) {
      std::fclose(disc);
      return false;
    }
    std::fwrite(header.data(), 1, header.size(), source);
    std::vector<int16_t> block(1 << 16);
    std::size_t at = (k * 44100 * 5 * 2) % period;  // five seconds further each track
    for (uint64_t left = bytes / 2; left > 0;) {
      const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(left, block.size()));
      for (std::size_t i = 0; i < n; ++i, at = (at + 1) % period)
        block[i] = samples[at];
      std::fwrite(block.data(), 2, n, disc);
      std::fwrite(block.data(), 2, n, source);
      left -= n;
    }
    const bool ok = std::fclose(source) == 0;
    if (std::fclose(disc) != 0 || !ok)
      return false;
  }
  return true;
}

struct Check {
  double oursDb = 0, referenceDb = 0;  // the worst track's
  double oursSeconds = 0, sourceSeconds = 0;
  bool exact = true;  // every copy holds the source's samples, no more, no fewer
};

// Decodes both sides' files and compares each with its source.
Check CompareWithSources(const std::vector<fs::path>& sources, const fs::path& ours,
                         const fs::path& reference) {
  Check c;
  c.oursDb = c.referenceDb = 1e9;
  const std::vector<fs::path> mine = FilesUnder(ours), theirs = FilesUnder(reference);
  if (mine.size() != sources.size() || theirs.size() != sources.size()) {
    c.exact = false;
    c.oursDb = c.referenceDb = 0;
    return c;
  }
  for (std::size_t k = 0; k < sources.size(); ++k) {
    const std::vector<int16_t> source = bench::ReadSamples(sources[k], true);
    const std::vector<int16_t> decoded = bench::ReadSamples(mine[k], false);
    c.exact = c.exact && decoded == source;
    const bench::Closeness m = bench::Compare(source, decoded);
    const bench::Closeness r = bench::Compare(source, bench::ReadSamples(theirs[k], false));
    c.oursDb = std::min(c.oursDb, m.snrDb);
    c.referenceDb = std::min(c.referenceDb, r.snrDb);
    c.oursSeconds += m.seconds;
    c.sourceSeconds += static_cast<double>(source.size() / 2) / 44100;
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 74.0;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const fs::path root = keln::bench::BenchRoot("keln-rip-bench");
  fs::remove_all(root);
  fs::create_directories(root / "state");
  fs::create_directories(root / "temp");
  fs::create_directories(root / "sources");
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
  if (!FillDiscWithMusic(root / "state", root / "sources")) {
    std::fprintf(stderr, "the disc's track files could not be filled\n");
    return 1;
  }
  std::vector<fs::path> sources = FilesUnder(root / "sources");

  const audio::AudioEncodingSettings_t wav{audio::AUDIO_FORMAT_PCM, 0, 44100, 0, 16, 2};
  const audio::AudioEncodingSettings_t mp3{audio::AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2};
  struct Row {
    const char* name;
    audio::AudioEncodingSettings_t settings;
    std::vector<std::string> codec;
    const char* extension;
  } rows[] = {
      {"WAV", wav, {"-c:a", "pcm_s16le", "-ar", "44100", "-ac", "2"}, ".wav"},
      {"MP3", mp3, {"-c:a", "libmp3lame", "-b:a", "128k", "-ar", "44100", "-ac", "2"}, ".mp3"},
  };
  std::printf("%zu tracks, %.1f minutes of music-like sound; rounds a format: %d\n", sources.size(),
              minutes, rounds);
  int missed = 0;
  for (const Row& row : rows) {
    const fs::path ours = root / (std::string("ours-") + row.name);
    const fs::path theirs = root / (std::string("ffmpeg-") + row.name);
    // Each side's last clear (the one after the rounds) keeps its files,
    // which are checked below.
    int referenceClears = 0, copyClears = 0;
    const bench::Side reference{[&] {
                                  if (++referenceClears <= rounds)
                                    fs::remove_all(theirs);
                                },
                                [&](std::string& error) {
                                  if (Reference(sources, theirs, row.codec, row.extension))
                                    return true;
                                  error = "ffmpeg failed";
                                  return false;
                                },
                                theirs};
    const bench::Side copy{[&] {
                             if (++copyClears <= rounds)
                               fs::remove_all(ours);
                           },
                           [&](std::string& error) {
                             if (Rip(*disc, recorder, ours, root / "temp", row.settings))
                               return true;
                             error = "the copy failed";
                             return false;
                           },
                           ours};
    std::printf("%s: ffmpeg, then the copy\n", row.name);
    bench::PairTimes times;
    std::string error;
    if (!bench::runPairs(root, rounds, reference, copy, times, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    const double ratio = times.speedRatio();
    const Check check = CompareWithSources(sources, ours, theirs);
    fs::remove_all(ours);
    fs::remove_all(theirs);
    const bool pcm = row.settings.formatCode == audio::AUDIO_FORMAT_PCM;
    // A WAV copy holds the disc's samples exactly; an MP3 copy comes as
    // close to them as ffmpeg's and lasts as long, give or take a frame.
    const bool good = pcm ? check.exact
                          : check.oursDb >= check.referenceDb - 1.0 &&
                                std::abs(check.oursSeconds - check.sourceSeconds) <
                                    0.05 * static_cast<double>(sources.size());
    missed += ratio < 0.9 || !good;
    std::printf(
        "%s: copy median %.2f s, ffmpeg median %.2f s, median ratio %.2f (goal >= 0.90)%s\n",
        row.name, bench::median(times.ours), bench::median(times.reference), ratio,
        ratio < 0.9 ? "  NOT met" : "");
    std::printf(
        "%s: decoded against the disc: copy %.1f dB, ffmpeg %.1f dB (worst track), %.2f s of "
        "%.2f s%s%s\n",
        row.name, check.oursDb, check.referenceDb, check.oursSeconds, check.sourceSeconds,
        pcm ? (check.exact ? ", sample for sample" : ", NOT the same samples") : "",
        good ? "" : "  CHECK FAILED");
  }
  // The engine closes what stays open when it stops, with the benchmark.
  (void)recorder.mf_CloseDrive(&err, KELN_MODE_OWN);
  fs::remove_all(root);
  return missed == 0 ? 0 : 2;
}
