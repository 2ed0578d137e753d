/*
 * Test helpers that write a PCM WAV tone by hand, run external programs with their output
 * captured, and parse ffprobe's key=value output into a ProbeResult. Probe runs ffprobe through
 * RunProgram, and ProbeAll runs several Probe calls on separate threads.
 */
#include <controls/audio/testing/audiofixtures.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <numbers>
#include <sstream>

namespace keln::controls::testing {
namespace {

// Appends the low `bytes` bytes of value, least significant first.
void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void WriteToneWave(const std::filesystem::path& path, const ToneSpec& spec) {
  const uint32_t bytesPerSample = static_cast<uint32_t>(spec.bitsPerSample / 8);
  const uint32_t frames = static_cast<uint32_t>(std::llround(spec.seconds * spec.sampleRate));
  const uint32_t blockAlign = bytesPerSample * static_cast<uint32_t>(spec.channels);
  const uint32_t dataBytes = frames * blockAlign;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string head = "RIFF";
  // 36 covers the rest of the 44-byte header after the RIFF id and size. A 1 s, 44100 Hz, 16-bit
  // stereo tone has a block align of 4 and 176400 data bytes, so this field holds 176436 and the
  // byte rate below is 176400.
  PutLe(head, 36 + dataBytes, 4);
  head += "WAVEfmt ";
  PutLe(head, 16, 4);
  PutLe(head, 1, 2);  // PCM
  PutLe(head, static_cast<uint32_t>(spec.channels), 2);
  PutLe(head, static_cast<uint32_t>(spec.sampleRate), 4);
  PutLe(head, static_cast<uint32_t>(spec.sampleRate) * blockAlign, 4);
  PutLe(head, blockAlign, 2);
  PutLe(head, static_cast<uint32_t>(spec.bitsPerSample), 2);
  head += "data";
  PutLe(head, dataBytes, 4);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));

  // Written a block of frames at a time, so a ten-minute tone needs little
  // memory. Each frame's bytes are stored straight into the block: the
  // sanitizer builds make a call of every byte appended to a string, which
  // made a two-minute tone take longer than the test that reads it.
  const double step = 2 * std::numbers::pi * spec.frequency / spec.sampleRate;
  // Full scale is 2^(bits-1)-1, for example 32767 at 16 bits, and the tone uses half of it. 8-bit
  // samples are unsigned, so 128 is added to them.
  const double full = std::ldexp(1.0, spec.bitsPerSample - 1) - 1;
  // About 1 MiB per block, for example 262144 frames when the block align is 4.
  const uint32_t blockFrames =
      std::max<uint32_t>(1, (1u << 20) / std::max<uint32_t>(1, blockAlign));
  std::vector<char> block(static_cast<size_t>(blockFrames) * blockAlign);
  for (uint32_t first = 0; first < frames; first += blockFrames) {
    const uint32_t count = std::min(blockFrames, frames - first);
    char* at = block.data();
    for (uint32_t i = first; i < first + count; ++i) {
      // The absolute frame index keeps the phase continuous across blocks.
      double value = 0.5 * std::sin(step * i);
      auto level = static_cast<int32_t>(std::lround(value * full));
      const uint32_t sample = static_cast<uint32_t>(spec.bitsPerSample == 8 ? level + 128 : level);
      char bytes[4];
      // Little-endian low bytes of the two's-complement value, so 24-bit samples take three bytes.
      for (uint32_t b = 0; b < bytesPerSample && b < 4; ++b)
        bytes[b] = static_cast<char>((sample >> (8 * b)) & 0xFF);
      for (int c = 0; c < spec.channels; ++c) {
        std::memcpy(at, bytes, bytesPerSample);
        at += bytesPerSample;
      }
    }
    out.write(block.data(), static_cast<std::streamsize>(count) * blockAlign);
  }
}

int RunProgram(const std::vector<std::string>& argv, std::string* output) {
  // Everything the child needs is made before the fork: other threads may
  // hold the allocator's lock at that moment.
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipeFds[2] = {-1, -1};
  // O_CLOEXEC keeps the pipe from leaking into other programs started meanwhile.
  if (output && ::pipe2(pipeFds, O_CLOEXEC) != 0)
    return -1;
  pid_t pid = ::fork();
  if (pid < 0)
    return -1;
  if (pid == 0) {
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(output ? pipeFds[1] : devnull, STDOUT_FILENO);
    ::dup2(devnull, STDERR_FILENO);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  if (output) {
    ::close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
      output->append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
  }
  int status = 0;
  // A child killed by a signal also gives -1.
  if (::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

ProbeResult Probe(const std::filesystem::path& path) {
  ProbeResult result;
  std::string text;
  int rc = RunProgram({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                       "stream=codec_name,sample_fmt,sample_rate,channels,bits_per_sample:"
                       "stream_tags:format=format_name,duration:format_tags",
                       "-of", "default=noprint_wrappers=1", path.string()},
                      &text);
  // Any non-zero exit leaves ok false and every field at its default.
  if (rc != 0)
    return result;
  result.ok = true;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Splitting at the first '=' keeps values that contain '=' whole. Lines without '=' are
    // ignored.
    size_t eq = line.find('=');
    if (eq == std::string::npos)
      continue;
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    auto number = [&] { return value == "N/A" ? 0 : std::atoi(value.c_str()); };
    if (key == "format_name")
      result.formatName = value;
    else if (key == "codec_name")
      result.codecName = value;
    else if (key == "sample_fmt")
      result.sampleFormat = value;
    else if (key == "sample_rate")
      result.sampleRate = number();
    else if (key == "channels")
      result.channels = number();
    else if (key == "bits_per_sample")
      result.bitsPerSample = number();
    else if (key == "duration")
      result.durationSeconds = value == "N/A" ? 0 : std::atof(value.c_str());
    else if (key.rfind("TAG:", 0) == 0) {
      // "TAG:ARTIST=x" is stored as tags["artist"] = "x". Stream and container tags share the map,
      // so a later line with the same key wins.
      std::string tag = key.substr(4);
      std::transform(tag.begin(), tag.end(), tag.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      result.tags[tag] = value;
    }
  }
  return result;
}

std::vector<ProbeResult> ProbeAll(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::future<ProbeResult>> running;
  for (const auto& path : paths)
    running.push_back(std::async(std::launch::async, [path] { return Probe(path); }));
  std::vector<ProbeResult> results;
  for (auto& r : running)
    results.push_back(r.get());
  return results;
}

}  // namespace keln::controls::testing
