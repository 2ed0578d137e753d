// The audio conversion window's run over many files: 40 WAV files of four
// minutes each converted to MP3 and to OGG (128 kbit/s, 44.1 kHz, stereo)
// with one job per processor, beside the lame and oggenc programs run over
// the same files by `xargs -P` with as many at a time. The goal is at least
// 0.9 of their throughput. Times are wall seconds: both sides use every
// processor. The run also reads each source's tags and writes them into the
// result, which the programs do not.
//
//   convert_bench [files] [minutes] [jobs]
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

namespace {

namespace fs = std::filesystem;
using keln::controls::testing::RunProgram;

double WallSeconds(const std::function<bool()>& run) {
  const auto start = std::chrono::steady_clock::now();
  if (!run()) {
    std::fprintf(stderr, "a run failed\n");
    std::exit(1);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool ConvertAll(const std::vector<std::string>& sources, const fs::path& out,
                const audio::AudioEncodingSettings_t& settings, int jobs) {
  fs::create_directories(out);
  auto run = audio::AudioConversionRun::Start(sources, {settings, out.string(), jobs});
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
  const int jobs = argc > 3 ? std::atoi(argv[3])
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string pattern = (fs::temp_directory_path() / "keln-convert-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    return 1;
  const fs::path dir = pattern;
  const fs::path in = dir / "in";
  fs::create_directories(in);
  std::vector<std::string> sources;
  const fs::path list = dir / "sources.txt";
  {
    std::ofstream names(list);
    for (int i = 0; i < files; ++i) {
      const fs::path wav = in / ("track" + std::to_string(i) + ".wav");
      keln::controls::testing::WriteToneWave(wav, {44100, 2, 16, minutes * 60, 220.0 + i});
      sources.push_back(wav.string());
      names << wav.string() << '\n';
    }
  }
  const std::string parallel = std::to_string(jobs);

  struct Row {
    const char* name;
    audio::AudioEncodingSettings_t settings;
    std::vector<std::string> command;
    const char* made;  // what the programs leave beside the sources
  } rows[] = {
      {"MP3",
       {audio::AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2},
       {"xargs", "-a", list.string(), "-P", parallel, "-I{}", "lame", "--quiet", "--noreplaygain",
        "-b", "128", "{}", "{}.mp3"},
       ".mp3"},
      {"OGG",
       {audio::AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2},
       {"xargs", "-a", list.string(), "-P", parallel, "-n", "1", "oggenc", "--quiet", "-b", "128"},
       ".ogg"},
  };

  std::printf("%d files of %.1f minutes, %d at a time\n", files, minutes, jobs);
  std::printf("%-4s %12s %12s %10s\n", "", "conversion", "programs", "ratio");
  int missed = 0;
  for (const Row& row : rows) {
    const double ours = WallSeconds([&] {
      return ConvertAll(sources, dir / (std::string("out-") + row.name), row.settings, jobs);
    });
    const double theirs = WallSeconds([&] { return RunProgram(row.command) == 0; });
    for (const fs::directory_entry& e : fs::directory_iterator(in)) {
      if (e.path().extension() == row.made)
        fs::remove(e.path());
    }
    fs::remove_all(dir / (std::string("out-") + row.name));
    const double ratio = theirs / ours;
    missed += ratio < 0.9;
    std::printf("%-4s %11.2fs %11.2fs %10.2f%s\n", row.name, ours, theirs, ratio,
                ratio < 0.9 ? "  below the goal of 0.9" : "");
  }
  fs::remove_all(dir);
  return missed == 0 ? 0 : 2;
}
