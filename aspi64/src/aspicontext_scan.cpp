// Listing the devices: the SCSI devices of sysfs that the layer offers,
// opened through their sg node (the block node when there is none or it
// cannot be opened), numbered by adapter.

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "aspicontext.h"

namespace keln::aspi {

namespace {

// Optical drives (5), tapes (1) and medium changers (8): the classes a
// recording program needs. Disks are never offered: a raw pass-through to
// the machine's disks is no business of this layer.
bool offered(int type) {
  return type == 5 || type == 1 || type == 8;
}

std::string addressText(const storage::ScsiAddress& a) {
  return std::to_string(a.host) + ":" + std::to_string(a.channel) + ":" + std::to_string(a.target) +
         ":" + std::to_string(a.lun);
}

}  // namespace

std::unique_ptr<AspiDevice> AspiContext::openDevice(int adapter,
                                                    const storage::ScsiDeviceNode& node) {
  storage::ScsiTransport* transport = m_options.transport.get();
  const std::filesystem::path blockNode =
      node.blockNode.empty() ? std::filesystem::path() : m_options.deviceRoot / node.blockNode;
  std::string failures;
  for (const std::string& name : {node.genericNode, node.blockNode}) {
    if (name.empty())
      continue;
    const std::filesystem::path path = m_options.deviceRoot / name;
    const int handle = transport->open(path, storage::OpenMode::Commands);
    if (handle < 0) {
      failures += "; " + path.string() + ": " + std::generic_category().message(-handle);
      continue;
    }
    storage::ScsiHandle commands(transport, handle);
    // The block queue's limit where sysfs gives it, else the node's answer;
    // never above what the layer promises its callers.
    uint32_t maxTransfer =
        node.queueMaxBytes ? node.queueMaxBytes : transport->maxTransferBytes(commands.get());
    if (maxTransfer == 0 || maxTransfer > kDefaultMaxTransfer)
      maxTransfer = kDefaultMaxTransfer;
    return std::make_unique<AspiDevice>(adapter, node, transport, std::move(commands), blockNode,
                                        maxTransfer);
  }
  log("device " + addressText(node.address) + " (" + node.vendor + " " + node.model +
      ") left out: " + (failures.empty() ? std::string("it has no node") : failures.substr(2)));
  return nullptr;
}

std::optional<uint32_t> AspiContext::scanDevices() {
  const storage::ScsiBusListing listing = storage::listScsiDevices(m_options.sysfsRoot);
  if (!listing.readable) {
    log("the SCSI devices cannot be listed: " +
        (m_options.sysfsRoot / "class" / "scsi_device").string() + " cannot be read");
    return std::nullopt;
  }
  for (const std::string& note : listing.notes)
    log(note);

  // Only this function changes the list, and the caller holds the scan lock:
  // what is read here stays true until the new devices are added below.
  std::vector<std::pair<uint32_t, uint32_t>> buses;
  std::set<storage::ScsiAddress> listed;
  {
    std::shared_lock lock(m_listLock);
    for (uint32_t i = 0; i < m_adapterCount; ++i)
      buses.emplace_back(m_adapters[i].host, m_adapters[i].channel);
    for (const auto& device : m_devices)
      listed.insert(device->address());
  }

  std::vector<std::unique_ptr<AspiDevice>> found;
  for (const storage::ScsiDeviceNode& node : listing.devices) {
    if (!offered(node.type) || listed.count(node.address))
      continue;
    // The SRBs carry a target id in a 32-bit mask and a lun in a byte.
    if (node.address.target >= 32 || node.address.lun > 255) {
      log("device " + addressText(node.address) + " left out: its address does not fit an SRB");
      continue;
    }
    const std::pair<uint32_t, uint32_t> bus(node.address.host, node.address.channel);
    auto known = std::find(buses.begin(), buses.end(), bus);
    if (known == buses.end() && buses.size() == kMaxAdapters) {
      log("device " + addressText(node.address) + " left out: all " + std::to_string(kMaxAdapters) +
          " adapter numbers are taken");
      continue;
    }
    const int adapter = static_cast<int>(known - buses.begin());
    std::unique_ptr<AspiDevice> device = openDevice(adapter, node);
    if (!device)
      continue;
    if (known == buses.end())
      buses.push_back(bus);
    listed.insert(node.address);
    found.push_back(std::move(device));
  }

  std::unique_lock lock(m_listLock);
  m_adapterCount = static_cast<uint32_t>(buses.size());
  for (uint32_t i = 0; i < m_adapterCount; ++i) {
    m_adapters[i].host = buses[i].first;
    m_adapters[i].channel = buses[i].second;
  }
  for (auto& device : found) {
    m_targetMasks[device->adapter()] |= 1u << device->target();
    m_devices.push_back(std::move(device));
  }
  updateAdapters();
  return m_adapterCount;
}

// Each adapter's limits from its devices: the smallest transfer any of them
// takes, and room for its highest target (8, 16 or 32 targets). The kernel
// copies data through its own buffers, so no alignment is asked of callers.
// The caller holds the list lock for writing.
void AspiContext::updateAdapters() {
  for (uint32_t i = 0; i < m_adapterCount; ++i) {
    Adapter& adapter = m_adapters[i];
    adapter.alignmentMask = 0;
    adapter.maxTransfer = 0;
    int highestTarget = -1;
    for (const auto& device : m_devices) {
      if (device->adapter() != static_cast<int>(i))
        continue;
      highestTarget = std::max(highestTarget, device->target());
      adapter.maxTransfer = adapter.maxTransfer == 0
                                ? device->maxTransfer()
                                : std::min(adapter.maxTransfer, device->maxTransfer());
    }
    adapter.maxTargets = highestTarget < 8 ? 8 : highestTarget < 16 ? 16 : 32;
  }
}

}  // namespace keln::aspi
