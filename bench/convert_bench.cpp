// The audio conversion window's run over many files: 40 WAV files of four
// minutes of generated music each converted to MP3 and to OGG (128 kbit/s,
// 44.1 kHz, stereo) one file after the other, as the window converts its
// list, beside the lame and oggenc programs run over the same files by
// `xargs`, also one at a time.
// The goal is at least 0.9 of their throughput. The sides take turns, the
// programs then ours, over three rounds under one flush policy
// (fairpairs.h), and the median of the rounds' ratios of wall seconds
// counts: both sides use one processor. Afterwards one output of each
// side is decoded and compared with its source: ours must come as close to
// it as the program's. The run also reads each source's tags and writes them
// into the result, which the programs do not.
//
//   convert_bench [files] [minutes] [rounds]
#include <audio/conversionrun.h>
#include <controls/audio/testing/audiofixtures.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fairpairs.h"
#include "musicaudio.h"

namespace {

namespace fs = std::filesystem;
using keln::controls::testing::RunProgram;

bool ConvertAll(const std::vector<std::string>& sources, const fs::path& out,
                const audio::AudioEncodingSettings_t& settings) {
  fs::create_directories(out);
  auto run = audio::AudioConversionRun::Start(sources, {settings, out.string()});
  if (!run)
    return false;
  while (!run->Ended())
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the window's timer
  run->Join();
  for (int32_t i = 0; i < run->Count(); ++i) {
    if (run->EntryStatus(i) != audio::ENTRY_CONVERTED)
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 40;
  const double minutes = argc > 2 ? std::atof(argv[2]) : 4.0;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  std::string pattern = (fs::temp_directory_path() / "keln-convert-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    return 1;
  const fs::path dir = pattern;
  const fs::path in = dir / "in";
  fs::create_directories(in);
  std::vector<std::string> sources;
  const fs::path list = dir / "sources.txt";
  {
    // One piece of music copied under every name: each file costs the
    // encoders the same, and generating it once keeps the set-up short.
    const fs::path music = dir / "music.wav";
    if (!bench::WriteMusicWave(music, minutes * 60)) {
      std::fprintf(stderr, "%s cannot be written\n", music.c_str());
      return 1;
    }
    std::ofstream names(list);
    for (int i = 0; i < files; ++i) {
      const fs::path wav = in / ("track" + std::to_string(i) + ".wav");
      fs::copy_file(music, wav);
      sources.push_back(wav.string());
      names << wav.string() << '\n';
    }
  }
  const std::vector<int16_t> source = bench::ReadSamples(sources.front(), true);

  struct Row {
    const char* name;
    audio::AudioEncodingSettings_t settings;
    std::vector<std::string> command;
    const char* made;  // what the programs leave beside the sources
    fs::path first;    // what they make of the first source
  } rows[] = {
      {"MP3",
       {audio::AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2},
       {"xargs", "-a", list.string(), "-I{}", "lame", "--quiet", "--noreplaygain", "-b", "128",
        "{}", "{}.mp3"},
       ".wav.mp3",
       sources.front() + ".mp3"},
      {"OGG",
       {audio::AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2},
       {"xargs", "-a", list.string(), "-n", "1", "oggenc", "--quiet", "-b", "128"},
       ".ogg",
       fs::path(sources.front()).replace_extension(".ogg")},
  };

  std::printf("%d files of %.1f minutes of music, one at a time, %d rounds\n", files, minutes,
              rounds);
  int missed = 0;
  for (const Row& row : rows) {
    const fs::path out = dir / (std::string("out-") + row.name);
    const bench::Side programs{[&] {
                                 for (const fs::directory_entry& e : fs::directory_iterator(in)) {
                                   if (e.path().string().ends_with(row.made))
                                     fs::remove(e.path());
                                 }
                               },
                               [&](std::string& error) {
                                 error =
                                     std::string("the reference programs failed on ") + row.name;
                                 return RunProgram(row.command) == 0;
                               },
                               in};
    const bench::Side ours{[&] { fs::remove_all(out); },
                           [&](std::string& error) {
                             error = "the conversion failed";
                             return ConvertAll(sources, out, row.settings);
                           },
                           out};
    std::printf("%s:\n", row.name);
    bench::PairTimes times;
    std::string error;
    if (!bench::runPairs(dir, rounds, programs, ours, times, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    // runPairs cleared both sides at its end: one more run of each to compare.
    if (RunProgram(row.command) != 0 || !ConvertAll(sources, out, row.settings)) {
      std::fprintf(stderr, "the runs to compare failed\n");
      return 1;
    }
    fs::path mine;
    for (const fs::directory_entry& e : fs::directory_iterator(out)) {
      if (e.path().stem() == "track0")
        mine = e.path();
    }
    const bench::Closeness a = bench::Compare(source, bench::ReadSamples(mine, false));
    const bench::Closeness b = bench::Compare(source, bench::ReadSamples(row.first, false));
    const bool close =
        !mine.empty() && a.snrDb >= b.snrDb - 1.0 && std::abs(a.seconds - minutes * 60) < 0.1;
    const double ratio = times.speedRatio();
    missed += ratio < 0.9 || !close;
    std::printf(
        "%s: median ratio %.2f (goal 0.9: %s); track0 decoded against its source: ours "
        "%.1f dB over %.2f s, the program's %.1f dB over %.2f s (%s)\n",
        row.name, ratio, ratio < 0.9 ? "NOT met" : "met", a.snrDb, a.seconds, b.snrDb, b.seconds,
        close ? "as close" : "NOT as close");
    programs.clear();
    ours.clear();
  }
  fs::remove_all(dir);
  return missed == 0 ? 0 : 2;
}
