/*
 * Saves and restores tray state as a text file. It has a header line, then one line per kept drive
 * in the form "id open|closed disc stack...", with "-" for no disc. Saving rewrites the file
 * through AtomicFile. Restoring reads the file whole and applies a line only when its set of discs
 * equals the set the world already gives that drive.
 */
#include "world/traystate.h"

#include <kelnaw32/atomicfile.h>
#include <kelnaw32/wholefile.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace keln::tk {

namespace {

constexpr const char* kHeader = "KELNTRAYS 1";
constexpr const char* kNoDisc = "-";
// A line a drive: far less than this.
constexpr std::uintmax_t kLongestTrayFile = 1u << 20;

bool keptHere(const Device& d) {
  // Only simulated readers and writers (empty burnAddress) that hold a disc or a stack are saved
  // or restored.
  return isRecorderScanKind(d.kind) && d.burnAddress.empty() &&
         (!d.disc.empty() || !d.stack.empty());
}

// Compares contents without regard to position: disc a with stack c,b and disc b with stack a,c
// both give a,b,c.
std::vector<std::string> discsOf(const std::string& disc, std::vector<std::string> stack) {
  if (!disc.empty())
    stack.push_back(disc);
  std::sort(stack.begin(), stack.end());
  return stack;
}

}  // namespace

bool saveTrayState(const World& world, const std::filesystem::path& file, std::string& error) {
  std::string text = std::string(kHeader) + "\n";
  for (const Device& d : world.devices) {
    if (!keptHere(d))
      continue;
    // Example line: "dvdwriter closed blank-cdr". The dash keeps an empty disc as a word, so the
    // three-word parse on reading still works.
    text += d.id + (d.trayOpen ? " open " : " closed ") + (d.disc.empty() ? kNoDisc : d.disc);
    for (const std::string& disc : d.stack)
      text += " " + disc;
    text += "\n";
  }
  AtomicFile out;
  if (out.open(file) && out.write(text) && out.commit())
    return true;
  error = file.string() + " cannot be written: " + std::strerror(out.error());
  return false;
}

void restoreTrayState(World& world, const std::filesystem::path& file,
                      std::vector<std::string>& lines) {
  std::string text;
  const keln::WholeRead read =
      keln::readWholeFile(file, kLongestTrayFile, text, keln::FileLinks::Refuse);
  // A missing file is the normal first start and adds no line.
  if (read.outcome == keln::WholeRead::Outcome::Missing)
    return;
  if (!read) {
    lines.push_back(file.string() + " " + read.why + "; the drives hold the world's discs");
    return;
  }
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) {
    lines.push_back(file.string() + " is not a tray file; the drives hold the world's discs");
    return;
  }
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string id, tray, disc;
    if (!(words >> id >> tray >> disc) || (tray != "open" && tray != "closed")) {
      lines.push_back(file.string() + ": \"" + line + "\" is not a drive's line; it is skipped");
      continue;
    }
    std::vector<std::string> stack;
    for (std::string w; words >> w;)
      stack.push_back(w);
    if (disc == kNoDisc)
      disc.clear();
    auto d = std::find_if(world.devices.begin(), world.devices.end(),
                          [&](const Device& x) { return x.id == id; });
    // Unknown devices and changed disc sets are skipped without a message, so the world's current
    // setup stands.
    if (d == world.devices.end() || !keptHere(*d) ||
        discsOf(disc, stack) != discsOf(d->disc, d->stack))
      continue;
    d->disc = disc;
    d->stack = std::move(stack);
    d->trayOpen = tray == "open";
  }
}

}  // namespace keln::tk
