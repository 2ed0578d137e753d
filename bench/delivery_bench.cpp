// A DDP set of a 74-minute audio disc (ten files, about 700 MB) sent to a
// pyftpdlib server on 127.0.0.1 through the transfer window's large-file
// session, beside `curl -T` uploading the same files to the same server in
// one run (one connection for all files, as ours). The sides take turns,
// curl first, over three rounds under one flush policy (fairpairs.h); the
// median of the rounds' speed ratios counts (goal: at least 0.9 of curl's
// speed). What arrived is compared with the set byte for byte. The set is
// made once in KELN_BENCH_DIR (default: a folder in /tmp) and kept for later
// runs. A plain program: it times another program.
#include <controls/ftp/testing/localftpserver.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
constexpr int kRounds = 3;

// The set's files, patterned so that no layer can skip them; made once.
std::vector<fs::path> makeSet(const fs::path& set) {
  std::vector<fs::path> files;
  fs::create_directories(set);
  std::vector<char> block(1 << 20);
  for (int n = 0; n < kFiles; ++n) {
    const fs::path file = set / ("IMAGE" + std::to_string(n) + ".DAT");
    files.push_back(file);
    std::error_code ec;
    if (fs::file_size(file, ec) == kFileBytes)
      continue;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (uint64_t at = 0; at < kFileBytes; at += block.size()) {
      for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(((at + i) * 131 + n) % 251 + 1);
      out.write(block.data(),
                static_cast<std::streamsize>(std::min<uint64_t>(block.size(), kFileBytes - at)));
    }
  }
  return files;
}

int runProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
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

}  // namespace

int main() {
  const fs::path root = keln::bench::BenchRoot("keln-delivery-bench");
  const std::vector<fs::path> files = makeSet(root / "DDP_Bench_000");
  const fs::path home = root / "home";
  fs::remove_all(home);
  fs::create_directories(home / "curl");
  fs::create_directories(home / "ours");
  LocalFtpServer server(home);
  if (!server.Running()) {
    std::fprintf(stderr, "the FTP server did not start: %s\n", server.Error().c_str());
    return 1;
  }
  const std::string base = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/";
  const std::string user = std::string(LocalFtpServer::kUser) + ":" + LocalFtpServer::kPassword;

  bench::Side curl;
  curl.output = home / "curl";
  curl.clear = [&] {
    for (const fs::path& f : files)
      fs::remove(home / "curl" / f.filename());
  };
  curl.run = [&](std::string& error) {
    std::vector<std::string> argv = {"curl", "-s", "-S", "--user", user};
    for (const fs::path& f : files) {
      argv.push_back("-T");
      argv.push_back(f.string());
      argv.push_back(base + "curl/");
    }
    if (runProgram(argv) != 0) {
      error = "curl failed";
      return false;
    }
    return true;
  };

  bench::Side ours;
  ours.output = home / "ours";
  ours.clear = [&] {
    for (const fs::path& f : files)
      fs::remove(home / "ours" / f.filename());
  };
  ours.run = [&](std::string& error) {
    delivery::CFTPSession session;
    session.SetHost("127.0.0.1");
    session.SetPort(server.Port());
    session.SetUser(LocalFtpServer::kUser);
    session.SetPassword(LocalFtpServer::kPassword);
    session.SetPassive(1);
    std::vector<delivery::FTPUploadItem_t> items;
    for (size_t i = 0; i < files.size(); ++i)
      items.push_back({files[i].string(), files[i].filename().string(), static_cast<int>(i)});
    if (!session.Connect() || !session.ChangeDir("/ours") ||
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

  bench::PairTimes times;
  std::string error;
  if (!bench::runPairs(home, kRounds, curl, ours, times, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // runPairs cleared both sides after the last round: send once more to check.
  if (!ours.run(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  for (const fs::path& f : files) {
    if (!sameBytes(f, home / "ours" / f.filename())) {
      std::fprintf(stderr, "%s arrived changed\n", f.filename().c_str());
      return 1;
    }
  }
  const double ratio = times.speedRatio();
  std::printf("%d files, %.0f MB: speed %.2f of curl -T (median of %d rounds), goal 0.9%s\n",
              kFiles, kFiles * kFileBytes / 1e6, ratio, kRounds, ratio < 0.9 ? "   MISSED" : "");
  return 0;
}
