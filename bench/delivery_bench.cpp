// The two halves of delivering a DDP set, each beside the tool a user would
// otherwise take:
// - zipping: a DDP set of a 74-minute audio disc (ten files, about 700 MB)
//   zipped by our zip layer as the zip window calls it (level 6, without a
//   password and with one, which means AES-256) beside `zip -6 -r -q` of the
//   same folder (goal: at least 0.95 of zip's speed); each archive made is
//   tested with `unzip -t`, ours with a password by `7z t` (unzip reads no
//   AES);
// - sending: a 1 GiB file sent to a pyftpdlib server on 127.0.0.1 through the
//   transfer window's large-file session beside `curl -T` uploading it to the
//   same server (goal: at least 0.9 of curl's speed); what arrived is
//   compared with the file byte for byte.
// The sides take turns, the reference first, over three rounds under one
// flush policy (fairpairs.h); the median of the rounds' speed ratios counts.
// The set and the file are made once in KELN_BENCH_DIR (default: a folder in
// /tmp) and kept for later runs. A plain program: it times other programs.
#include <controls/ftp/testing/localftpserver.h>
#include <controls/zip/folderzipper.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <bench/benchsupport.h>
#include <bench/fairpairs.h>
#include <delivery/ftpsession.h>

namespace fs = std::filesystem;
using keln::controls::test::LocalFtpServer;

namespace {

constexpr int kFiles = 10;
constexpr uint64_t kFileBytes = 29762ull * 2352;  // ten of them: 74 minutes of CD audio
constexpr uint64_t kSendBytes = 1ull << 30;
constexpr int kRounds = 3;
constexpr char kPassword[] = "bench-secret";

// A file patterned so that no layer can skip it, made once: `seed` varies
// the pattern from file to file.
void makeFile(const fs::path& file, uint64_t bytes, int seed) {
  std::error_code ec;
  if (fs::file_size(file, ec) == bytes)
    return;
  std::vector<char> block(1 << 20);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (uint64_t at = 0; at < bytes; at += block.size()) {
    for (size_t i = 0; i < block.size(); ++i)
      block[i] = static_cast<char>(((at + i) * 131 + seed) % 251 + 1);
    out.write(block.data(),
              static_cast<std::streamsize>(std::min<uint64_t>(block.size(), bytes - at)));
  }
}

// The set's files hold music-like sound (16-bit stereo, two drifting tones
// and some noise), which deflate shrinks as little as it does a real disc's,
// so that both zips do the work a real set asks; made once.
void makeSet(const fs::path& set) {
  fs::create_directories(set);
  std::vector<int16_t> sine(4096);
  for (size_t i = 0; i < sine.size(); ++i)
    sine[i] = static_cast<int16_t>(9000 * std::sin(2 * M_PI * static_cast<double>(i) / 4096));
  std::vector<int16_t> block(1 << 19);  // 1 MiB
  for (int n = 0; n < kFiles; ++n) {
    const fs::path file = set / ("IMAGE" + std::to_string(n) + ".DAT");
    std::error_code ec;
    if (fs::file_size(file, ec) == kFileBytes)
      continue;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    uint32_t noise = 12345u + static_cast<uint32_t>(n);
    uint64_t phaseA = 0, phaseB = 0;  // 20.12 fixed point over the table
    for (uint64_t at = 0; at < kFileBytes; at += block.size() * 2) {
      const uint64_t stepA = (220 + n * 30 + at / 4000000) * 4096 * 4096 / 44100;
      const uint64_t stepB = (330 + n * 17) * 4096 * 4096 / 44100;
      for (size_t i = 0; i < block.size(); i += 2) {
        noise = noise * 1664525u + 1013904223u;
        const int value = sine[(phaseA >> 12) & 4095] + sine[(phaseB >> 12) & 4095] / 2 +
                          static_cast<int>(noise >> 24) - 128;
        block[i] = static_cast<int16_t>(value);
        block[i + 1] = static_cast<int16_t>(value / 2 + static_cast<int>((noise >> 16) & 63));
        phaseA += stepA;
        phaseB += stepB;
      }
      out.write(
          reinterpret_cast<const char*>(block.data()),
          static_cast<std::streamsize>(std::min<uint64_t>(block.size() * 2, kFileBytes - at)));
    }
  }
}

// Runs a program in `folder` (the current one when empty); its exit code.
int runProgram(const std::vector<std::string>& argv, const fs::path& folder = {}) {
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!folder.empty() && chdir(folder.c_str()) != 0)
      _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool sameBytes(const fs::path& a, const fs::path& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  return std::equal(std::istreambuf_iterator<char>(x), {}, std::istreambuf_iterator<char>(y), {});
}

// `zip -6 -r` beside our zip layer, once without a password and once with.
bool zipHalf(const fs::path& root) {
  const fs::path set = root / "DDP_Bench_000";
  makeSet(set);
  const fs::path out = root / "zips";
  const fs::path temp = out / "tmp";  // on the same file system: the move is a rename
  fs::remove_all(out);
  fs::create_directories(temp);
  const fs::path theirs = out / "zip.zip";
  const fs::path mine = out / "ours.zip";

  bench::Side zip;
  zip.output = theirs;
  zip.clear = [&] { fs::remove(theirs); };
  zip.run = [&](std::string& error) {
    if (runProgram({"zip", "-6", "-r", "-q", theirs.string(), set.filename().string()}, root) !=
        0) {
      error = "zip failed";
      return false;
    }
    return true;
  };
  auto oursWith = [&](const std::string& password) {
    bench::Side side;
    side.output = mine;
    side.clear = [&] { fs::remove(mine); };
    side.run = [&, password](std::string& error) {
      // As the zip window asks: the set, the zip beside it, the temporary
      // folder, the password and level 6; it reports and asks per step.
      keln::controls::ZipRequest request{set, mine, temp, password, 6};
      keln::controls::ZipEvents events;
      events.fileProgress = [](const std::string&, int) {};
      events.counts = [](int, int) {};
      events.cancelRequested = [] { return false; };
      const keln::controls::ZipResult result = keln::controls::ZipFolder(request, events);
      if (result.code != keln::controls::ZipCode::Ok) {
        error = "our zip failed: " + result.detail;
        return false;
      }
      return true;
    };
    return side;
  };

  struct Run {
    const char* name;
    std::string password;
  };
  bool missed = false;
  std::vector<std::string> lines;
  for (const Run& run : {Run{"no password", ""}, Run{"AES-256 password", kPassword}}) {
    std::printf("zip -6 -r beside ours, %s\n", run.name);
    const bench::Side ours = oursWith(run.password);
    bench::PairTimes times;
    std::string error;
    if (!bench::runPairs(root, kRounds, zip, ours, times, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    // runPairs cleared both sides after the last round: make both once more
    // and test them.
    if (!zip.run(error) || !ours.run(error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    // unzip reads no AES entries: 7z tests those, with the password.
    const std::vector<std::string> test =
        run.password.empty()
            ? std::vector<std::string>{"unzip", "-t", "-q", mine.string()}
            : std::vector<std::string>{"7z", "t", "-bso0", "-p" + run.password, mine.string()};
    if (runProgram({"unzip", "-t", "-q", theirs.string()}) != 0 || runProgram(test) != 0) {
      std::fprintf(stderr, "an archive failed unzip -t (%s)\n", run.name);
      return false;
    }
    const double ratio = times.speedRatio();
    missed = missed || ratio < 0.95;
    char line[200];
    std::snprintf(line, sizeof line,
                  "zip, %s: speed %.2f of zip -6 -r (median of %d rounds), %.0f MB against "
                  "%.0f MB, goal 0.95%s",
                  run.name, ratio, kRounds, fs::file_size(mine) / 1e6, fs::file_size(theirs) / 1e6,
                  ratio < 0.95 ? "   MISSED" : "");
    lines.push_back(line);
    zip.clear();
    ours.clear();
  }
  fs::remove_all(out);
  for (const std::string& line : lines)
    std::printf("%s\n", line.c_str());
  return true;
}

// `curl -T` beside our large-file session, sending one 1 GiB file.
bool sendHalf(const fs::path& root) {
  const fs::path file = root / "DELIVERY.BIN";
  makeFile(file, kSendBytes, 7);
  const fs::path home = root / "home";
  fs::remove_all(home);
  fs::create_directories(home / "curl");
  fs::create_directories(home / "ours");
  LocalFtpServer server(home);
  if (!server.Running()) {
    std::fprintf(stderr, "the FTP server did not start: %s\n", server.Error().c_str());
    return false;
  }
  const std::string base = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/";
  const std::string user = std::string(LocalFtpServer::kUser) + ":" + LocalFtpServer::kPassword;
  const fs::path name = file.filename();

  bench::Side curl;
  curl.output = home / "curl";
  curl.clear = [&] { fs::remove(home / "curl" / name); };
  curl.run = [&](std::string& error) {
    if (runProgram({"curl", "-s", "-S", "--user", user, "-T", file.string(), base + "curl/"}) !=
        0) {
      error = "curl failed";
      return false;
    }
    return true;
  };

  bench::Side ours;
  ours.output = home / "ours";
  ours.clear = [&] { fs::remove(home / "ours" / name); };
  ours.run = [&](std::string& error) {
    delivery::CFTPSession session;
    const std::vector<delivery::FTPUploadItem_t> items = {{file.string(), name.string(), 0}};
    if (!session.SetHost("127.0.0.1") || !session.SetPort(server.Port()) ||
        !session.SetUser(LocalFtpServer::kUser) ||
        !session.SetPassword(LocalFtpServer::kPassword) || !session.SetPassive(1) ||
        !session.Connect() || !session.ChangeDir("/ours") ||
        !session.SetCallback(
            [](uint64_t, uint64_t, const delivery::FTPProgressTag_t&) { return 1; }, 1024 * 1024,
            100000) ||
        !session.UploadFiles(items, "/ours")) {
      error = "our session could not start: " + session.GetLastResponse().value_or("");
      return false;
    }
    session.JoinUpload();
    if (!session.GetMessage().empty()) {
      error = "our upload failed: " + session.GetMessage();
      return false;
    }
    session.Disconnect();
    return true;
  };

  std::printf("curl -T beside ours, one file of 1 GiB\n");
  bench::PairTimes times;
  std::string error;
  if (!bench::runPairs(home, kRounds, curl, ours, times, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  // runPairs cleared both sides after the last round: send once more to check.
  if (!ours.run(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  const bool same = sameBytes(file, home / "ours" / name);
  fs::remove_all(home);
  if (!same) {
    std::fprintf(stderr, "%s arrived changed\n", name.c_str());
    return false;
  }
  const double ratio = times.speedRatio();
  std::printf("send, %.0f MB: speed %.2f of curl -T (median of %d rounds), goal 0.9%s\n",
              kSendBytes / 1e6, ratio, kRounds, ratio < 0.9 ? "   MISSED" : "");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // "zip" or "send" runs one half; no argument runs both.
  const std::string only = argc > 1 ? argv[1] : "";
  const fs::path root = keln::bench::BenchRoot("keln-delivery-bench");
  fs::create_directories(root);
  if (only != "send" && !zipHalf(root))
    return 1;
  if (only != "zip" && !sendHalf(root))
    return 1;
  return 0;
}
