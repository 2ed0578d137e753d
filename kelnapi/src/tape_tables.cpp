// What a tape unit offers: DDP variants, file strategies, gaps and pauses,
// sector sizes and blocking factors, from the flag words of its information.
// DDP 2 uses the DDP 1 bits shifted left by 16.
#include <kelnapi/tape.h>

namespace {

uint32_t ddpBit(uint32_t ddp1Bit, int ddp2) {
  return ddp2 ? ddp1Bit << 16 : ddp1Bit;
}

int capability(const TapeUnitInfo_t* info, uint32_t ddp1Bit, int ddp2) {
  return info && (info->CapabilityFlags & ddpBit(ddp1Bit, ddp2)) != 0;
}

// Track mode 0 is a data mode 1 track for both variants; DDP 2 also knows
// the mode-1 data track as 20.
bool isDataMode1(TKTrackMode mode, int ddp2) {
  return mode == TK_MODE_DATA1 || (ddp2 && mode == TK_MODE_DATA1_20);
}

bool isMode2(TKTrackMode mode) {
  return mode == TK_MODE_2 || mode == TK_MODE_2_XA;
}

// The factors that the bits 0x1, 0x2, 0x4 and 0x8 (from `shift` on) stand for.
constexpr uint16_t kFactors[] = {4, 6, 8, 16};

// Per thread: a table stays valid on its thread until that thread asks again.
thread_local tagTapeSectorSizeSupport t_sectorSizes[KELN_TAPE_TABLE_SIZE + 1];
thread_local uint16_t t_blockFactors[KELN_TAPE_TABLE_SIZE + 1];

}  // namespace

int CTape::mf_IsDDP1Supported(const TapeUnitInfo_t* info) {
  return capability(info, 0x1, 0);
}

int CTape::mf_IsDDP2Supported(const TapeUnitInfo_t* info) {
  return capability(info, 0x1, 1);
}

int CTape::mf_CanUseOneFile(const TapeUnitInfo_t* info, int ddp2) {
  return capability(info, 0x40, ddp2);
}

int CTape::mf_CanUseSepFiles(const TapeUnitInfo_t* info, int ddp2) {
  return capability(info, 0x20, ddp2);
}

int CTape::mf_CanUseSepTapes(const TapeUnitInfo_t* info, int ddp2) {
  return capability(info, 0x10, ddp2);
}

int CTape::mf_CanUseContImg(const TapeUnitInfo_t* info, int ddp2) {
  return capability(info, 0x80, ddp2);
}

int CTape::mf_CanIncludeGapsAndPauses(const TapeUnitInfo_t* info, int ddp2, TKTrackMode mode) {
  if (isDataMode1(mode, ddp2))
    return capability(info, 0x1, ddp2);
  if (mode == TK_MODE_AUDIO)
    return capability(info, 0x4, ddp2);
  if (isMode2(mode))
    return capability(info, 0x2, ddp2);
  return 0;
}

const tagTapeSectorSizeSupport* CTape::mf_GetSupportedSectorSizes(const TapeUnitInfo_t* info,
                                                                  int ddp2, TKTrackMode mode) {
  struct Offer {
    uint32_t bit;
    tagTapeSectorSizeSupport entry;
  };
  static constexpr Offer kMode1[] = {{0x1, {0, 2048}}, {0x2, {0, 2352}}, {0x8, {1, 2352}}};
  static constexpr Offer kMode2[] = {{0x10, {0, 2336}}, {0x20, {0, 2352}}, {0x80, {1, 2352}}};

  tagTapeSectorSizeSupport* table = t_sectorSizes;
  for (tagTapeSectorSizeSupport& e : t_sectorSizes)
    e = {};
  int n = 0;
  auto offer = [&](const auto& offers) {
    for (const Offer& o : offers)
      if (info && (info->SectorSizeFlags & ddpBit(o.bit, ddp2)))
        table[n++] = o.entry;
  };
  if (isDataMode1(mode, ddp2))
    offer(kMode1);
  else if (mode == TK_MODE_AUDIO)
    table[n++] = {0, 2352};
  else if (isMode2(mode))
    offer(kMode2);
  return table;
}

const uint16_t* CTape::mf_GetSupportedTapeBlFactors(const TapeUnitInfo_t* info, int ddp2,
                                                    TKTrackMode mode) {
  uint16_t* table = t_blockFactors;
  for (uint16_t& f : t_blockFactors)
    f = 0;
  int n = 0;
  auto offer = [&](uint32_t firstBit) {
    for (int i = 0; i < 4; ++i)
      if (info && (info->BlockFactorFlags & ddpBit(firstBit << i, ddp2)))
        table[n++] = kFactors[i];
  };
  if (isDataMode1(mode, ddp2))
    offer(0x1);
  else if (mode == TK_MODE_AUDIO)
    table[n++] = 6;
  else if (isMode2(mode))
    offer(0x10);
  return table;
}
