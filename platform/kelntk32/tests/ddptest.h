#pragma once
// Shared pieces of the tests of DDP image sets and tapes: the disc world
// with two-layer DVD recorders and a small tape unit, projects built through
// command lines, and the tests' own DDP reader (fixtures/ddpcheck.py, which
// reads sets and disc folders from the public field layout and prints both
// in one form).

#include "discjobtest.h"

#include <filesystem>
#include <string>
#include <vector>

namespace keln::test {

// Addresses of the devices this world adds (bus 0).
enum DdpTarget : uint8_t {
  kDualLayer = 10,
  kDualLayer2 = 11,
};
// The tape units' addresses (bus 1).
inline constexpr uint8_t kTapeBus = 1;
inline constexpr uint8_t kTapeTarget = 4;
// A tape unit whose tapes hold 1 MiB.
inline constexpr uint8_t kSmallTapeTarget = 5;

// The tapes a unit's folder holds (tape01.dat, tape02.dat, ...).
int tapeCount(const std::filesystem::path& unitFolder);

std::string ddpWorld();

class DdpJobs : public DiscJobs {
 protected:
  DdpJobs() : DiscJobs(ddpWorld()) {}

  // An audio CD project: three tracks of `sectors[i]` sectors, an ISRC, a
  // pause, a catalogue number and CD-Text.
  void buildAlbum(const std::string& name, const std::vector<uint32_t>& sectors);
  // A data DVD project (two layers when `twoLayers`) of a tree of files.
  void buildDvd(const std::string& name, bool twoLayers, bool parallelPath = false);
  // What the tests' reader prints for a set or a disc folder; fails the
  // test when it cannot read it.
  std::string readSet(const std::filesystem::path& folder, const std::string& second = {});
  std::string readDisc(const std::string& discId);
  // The lines of what a disc holds, without the set's own lines.
  static std::vector<std::string> discLines(const std::string& output);
  // Data tracks get the time they are made in their file systems, so a set
  // and a disc of one project are compared over the images one conversion
  // made: the volume's images (PHYSVOL) taken by the recorder `device` and
  // by the DDP writer.
  void usePhysicalImages(const std::string& volume, TKHandle device);
  // Runs `text` as a batch file of the working folder, in automatic mode.
  int batch(const std::string& text);
  // The set folder `name` of the output folder.
  std::filesystem::path out(const std::string& name = {}) const;
};

}  // namespace keln::test
