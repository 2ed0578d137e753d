// The bridge image: libisofs writes the ISO 9660 session behind the room the
// UDF structures need, the UDF module fills that room and the sectors the
// session's head leaves free, and both trees point at the session's data.
// A later session of a medium is laid out the same way from its own first
// sector (the origin), and the output file holds it from there.

#include <kelntk32/errors.h>

#include <vector>

#include "bridge/bridgeimage.h"
#include "bridge/bridgeplan.h"
#include "imageoutput.h"
#include "iso/isoreader.h"
#include "iso/isowriter.h"
#include "udf/udfimage.h"

namespace keln::tk::image {

namespace {

constexpr uint32_t kSector = 2048;
// The medium head that the ISO writer gives covers sectors 0 to 31; the UDF
// structures begin behind it.
constexpr uint32_t kHeadSectors = kIsoMediumHeadBytes / kSector;

bool fail(ImageError& error, uint32_t code, std::string text) {
  error.code = code;
  error.text = std::move(text);
  return false;
}

uint32_t codeOf(IsoWriteError failure) {
  switch (failure) {
    case IsoWriteError::SourceUnreadable:
    case IsoWriteError::SourceChanged:
    case IsoWriteError::OutputFailed:
      return TK_ERR_FILE_IO;
    case IsoWriteError::Cancelled:
      return TK_ERR_INTERRUPTED;
    default:
      return TK_ERR_CONVERSION;
  }
}

// Gives the primary and supplementary volume descriptors of the head a
// volume space of `sectors`, both-endian at byte 80.
void setVolumeSpace(std::vector<uint8_t>& head, uint32_t sectors) {
  for (size_t at = 16; (at + 1) * kSector <= head.size(); ++at) {
    uint8_t* d = head.data() + at * kSector;
    if (d[1] != 'C' || d[2] != 'D' || d[3] != '0' || d[4] != '0' || d[5] != '1' || d[0] == 255)
      break;
    if (d[0] != 1 && d[0] != 2)
      continue;
    for (int i = 0; i < 4; ++i) {
      d[80 + i] = static_cast<uint8_t>(sectors >> (8 * i));
      d[87 - i] = static_cast<uint8_t>(sectors >> (8 * i));
    }
  }
}

class BridgeWriter {
 public:
  BridgeWriter(const ImageNode& root, const ImageOptions& options, bool dvdVideo,
               const IsoSessionLayout::Earlier& earlier, const Progress& progress,
               ImageError& error)
      : root_(root),
        options_(options),
        dvdVideo_(dvdVideo),
        earlier_(earlier),
        origin_(options.startSector),
        progress_(progress),
        error_(error) {}

  bool write(const std::filesystem::path& out) {
    if (!options_.iso9660 || !options_.udf)
      return fail(error_, TK_ERR_INVALID_ARGUMENT,
                  "A bridge image holds ISO 9660 and UDF, and one of them was switched off");
    // The UDF structures depend on the tree alone, so their room, and the
    // place of the session behind it, is known before anything is written.
    if (!udfBridgeFrontEnd(root_, options_, origin_, origin_ + kHeadSectors, sessionStart_, error_))
      return false;
    plan_ = bridge::planBridge(root_, options_);
    for (const bridge::PlannedFile& file : plan_.udfOnly)
      udfOnlyBytes_ += file.node->size;
    return locateEarlierData() && output_.open(out, options_.existing, error_) && writeSession() &&
           locateSessionData() && writeUdfOnlyData() && writeUdf();
  }

 private:
  bool report(uint64_t done) {
    return !progress_ || progress_(done, sessionBytes_ + udfOnlyBytes_);
  }

  // The byte of the output file that holds `sector` of the medium.
  uint64_t offsetOf(uint64_t sector) const { return (sector - origin_) * kSector; }

  // The files an earlier session holds keep their data there: where, its
  // own tree says.
  bool locateEarlierData() {
    earliestData_ = origin_;
    if (plan_.earlier.empty())
      return true;
    if (!earlier_.read)
      return fail(error_, TK_ERR_UDF_LAYOUT,
                  "\"" + plan_.earlier.front().path +
                      "\" lies in an earlier session that this image does not continue");
    IsoReadOptions read;
    read.sessionStart = earlier_.start;
    read.dataWithin = earlier_.dataWithin;
    std::vector<IsoFileExtents> files;
    std::string problem;
    if (!readSessionFiles(earlier_.read, read,
                          "The session at sector " + std::to_string(earlier_.start), files,
                          problem))
      return fail(error_, TK_ERR_CONVERSION, problem);
    return bridge::takeEarlierData(plan_, files, fileData_, earliestData_, error_);
  }

  bool writeSession() {
    ImageOptions iso = options_;
    iso.udf = false;
    iso.startSector = sessionStart_;
    IsoSessionLayout layout;
    layout.outputOffset = offsetOf(sessionStart_);
    layout.sortWeights = plan_.sortWeights;
    layout.earlier = earlier_;
    Progress isoProgress;
    if (progress_)
      isoProgress = [this](uint64_t done, uint64_t total) {
        return progress_(done, total + udfOnlyBytes_);
      };
    IsoWriteResult result;
    if (!writeIsoSession(root_, iso, layout, output_, isoProgress, result))
      return fail(error_, codeOf(result.failure), result.error);
    if (result.mediumHead.size() != kIsoMediumHeadBytes)
      return fail(error_, TK_ERR_CONVERSION, "The ISO 9660 writer gave no medium head");
    head_ = std::move(result.mediumHead);
    sessionBytes_ = result.imageBytes;
    sessionEnd_ = sessionStart_ + static_cast<uint32_t>(sessionBytes_ / kSector);
    return true;
  }

  // Reads the session's trees back to learn where libisofs put each file.
  bool locateSessionData() {
    IsoReadOptions read;
    read.sessionStart = sessionStart_;
    read.fileStartSector = origin_;
    read.tree = IsoTree::Iso9660;
    std::vector<IsoFileExtents> isoTree, jolietTree;
    std::string problem;
    if (!readIsoExtents(output_.temporaryPath(), read, isoTree, problem))
      return fail(error_, TK_ERR_UDF_LAYOUT, problem);
    read.tree = IsoTree::Joliet;
    if (options_.joliet && !readIsoExtents(output_.temporaryPath(), read, jolietTree, problem))
      return fail(error_, TK_ERR_UDF_LAYOUT, problem);
    return bridge::takeSessionData(plan_, sessionStart_, isoTree, options_.rockRidge, jolietTree,
                                   fileData_, error_);
  }

  // Files that no ISO tree shows are not in the session: UDF alone points at
  // their data, which goes behind it.
  bool writeUdfOnlyData() {
    uint64_t next = sessionEnd_;
    uint64_t done = sessionBytes_;
    auto advance = [&](uint64_t bytes) { return report(done += bytes); };
    for (const bridge::PlannedFile& file : plan_.udfOnly) {
      const ImageNode& node = *file.node;
      const uint64_t sectors = (node.size + kSector - 1) / kSector;
      if (next + sectors >= UINT32_MAX)
        return fail(error_, TK_ERR_UDF_LAYOUT, "The image is larger than a UDF volume can hold");
      // Every name of the data points at the one copy.
      fileData_[&node] = {{static_cast<uint32_t>(next), node.size}};
      for (const bridge::PlannedFile& other : file.sameData)
        fileData_[other.node] = fileData_[&node];
      // A file without a source is zeros, which the image keeps as a hole.
      if (node.source.empty()) {
        if (!advance(node.size))
          return (error_ = writingStopped(), false);
      } else if (!copyFileData(output_, offsetOf(next), node.source, node.sourceOffset, node.size,
                               extentOf(node), advance, error_)) {
        return false;
      }
      next += sectors;
    }
    tailSector_ = static_cast<uint32_t>(next);
    return true;
  }

  bool writeUdf() {
    // The closing anchor is the image's last sector and the ISO volume
    // covers it too.
    setVolumeSpace(head_, tailSector_ + 1);
    UdfBridgeRequest request;
    uint32_t recognition = 0;
    // The head's descriptors give the medium's sectors, so it reads the same
    // at the origin of a later session as at sector 0.
    if (!udfRecognitionSector(head_.data(), head_.size(), recognition, error_) ||
        !output_.write(0, head_.data(), head_.size(), error_))
      return false;
    request.origin = origin_;
    request.recognitionSector = origin_ + recognition;
    request.front = {origin_ + kHeadSectors, sessionStart_ - origin_ - kHeadSectors};
    request.tailSector = tailSector_;
    request.fileData = std::move(fileData_);
    request.earliestData = earliestData_;
    request.dvdVideo = dvdVideo_;
    auto sink = [this](uint32_t sector, const uint8_t* bytes, uint32_t count) {
      return output_.write(offsetOf(sector), bytes, size_t{count} * kSector, error_);
    };
    uint32_t imageSectors = 0;
    return udfBridge(root_, options_, request, sink, imageSectors, error_) &&
           output_.commit(offsetOf(imageSectors), error_);
  }

  const ImageNode& root_;
  const ImageOptions& options_;
  const bool dvdVideo_;
  const IsoSessionLayout::Earlier& earlier_;
  const uint32_t origin_;  // the medium's sector at the output's first byte
  const Progress& progress_;
  ImageError& error_;

  bridge::BridgePlan plan_;
  ImageOutput output_;
  std::vector<uint8_t> head_;
  std::unordered_map<const ImageNode*, std::vector<DataExtent>> fileData_;
  uint32_t sessionStart_ = 0;
  uint32_t sessionEnd_ = 0;
  uint32_t tailSector_ = 0;
  uint32_t earliestData_ = 0;
  uint64_t sessionBytes_ = 0;
  uint64_t udfOnlyBytes_ = 0;
};

}  // namespace

bool writeBridgeImage(const ImageNode& root, const ImageOptions& options, bool dvdVideo,
                      const std::filesystem::path& out, const Progress& progress,
                      ImageError& error) {
  error = {};
  if (options.startSector != 0)
    return fail(error, TK_ERR_INVALID_ARGUMENT,
                "A bridge image starts at the medium's first sector, not at " +
                    std::to_string(options.startSector));
  return BridgeWriter(root, options, dvdVideo, {}, progress, error).write(out);
}

bool writeBridgeSession(const ImageNode& root, const ImageOptions& options,
                        const IsoSessionLayout::Earlier& earlier, const std::filesystem::path& out,
                        const Progress& progress, ImageError& error) {
  error = {};
  return BridgeWriter(root, options, false, earlier, progress, error).write(out);
}

}  // namespace keln::tk::image
