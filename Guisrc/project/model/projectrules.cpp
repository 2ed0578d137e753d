/*
 * Maps volume flags, track types, volume kinds and wizard choices to the application's project
 * types, medium classes and option bits, using switch tables and bit tests. DeriveProjectType
 * gives a first type from the volume's kind, and RefineProjectType corrects it once track 1's type
 * is known. DefaultTrackType, NewVolumeFlags and FirstTrackOptions work the other way, from a
 * chosen project type to what a new volume or track is made with. None of the functions keeps
 * state, so they can be called in any order.
 */
#include <project/model/projectrules.h>

namespace project {

int32_t MediumClassOfFlags(uint32_t volumeFlags) {
  // The bits are tested from Blu-ray down, so flags carrying several of them, such as 0xC, give
  // MEDIUM_BD. No medium bit at all gives MEDIUM_CD, never MEDIUM_NONE.
  if (volumeFlags & 0x8)
    return MEDIUM_BD;
  if (volumeFlags & 0x4)
    return MEDIUM_HDDVD;
  if (volumeFlags & 0x10)
    return MEDIUM_DVD;
  return MEDIUM_CD;
}

uint32_t FreeSectors(uint32_t maxSize, uint32_t volumeSize) {
  // The comparison comes before the subtraction so that an overfull volume yields 0. For example,
  // maxSize 100 and volumeSize 120 give 0 rather than the wrapped 4294967276.
  return volumeSize >= maxSize ? 0 : maxSize - volumeSize;
}

int64_t SectorsLeft(uint32_t maxSize, uint32_t volumeSize) {
  if (maxSize == 0)
    return 0;
  // Both values are widened to 64 bits so the difference can go below zero; for example, 100 and
  // 120 give -20.
  return static_cast<int64_t>(maxSize) - static_cast<int64_t>(volumeSize);
}

bool FreeSpaceAsTime(int32_t projectType, int32_t documentType) {
  // Project type 0 stands for an empty volume, so an empty volume whose document was made as type
  // 20 still shows its free space as time.
  return projectType == kAudioCDProject || (projectType == 0 && documentType == kAudioCDProject);
}

int32_t VolumeMinutes(uint32_t sectors) {
  // At 75 sectors a second a minute is 4500 sectors. The division truncates, so 333000 sectors
  // give 74 and 4499 give 0.
  return static_cast<int32_t>((sectors / 75u) / 60u);
}

int32_t DeriveProjectType(int32_t volumeKind, uint16_t trackCount, int32_t track1Type,
                          int32_t mediumClass) {
  // Track 1's type decides only when the volume has tracks. With trackCount 0 the kind alone
  // decides, even when track1Type is 115.
  if (trackCount > 0) {
    switch (track1Type) {
      case 115:
        return 70;
      case 41:
        return 8;
      case 26:
        return 9;
      default:
        break;
    }
  }
  switch (volumeKind) {
    case 0:
      return 0;
    case 1:
      // Kind 1 splits by medium: Blu-ray gives 90, HD DVD 80 and DVD 3. Any other class,
      // MEDIUM_NONE included, gives 12.
      if (mediumClass == MEDIUM_BD)
        return 90;
      if (mediumClass == MEDIUM_HDDVD)
        return 80;
      return mediumClass == MEDIUM_DVD ? 3 : 12;
    case 5:
      return 50;
    case 10:
      return 15;
    case 11:
      return 60;
    case 15:
      return 70;
    case 20:
      return 75;
    case 21:
      return 76;
    default:
      return 20;
  }
}

namespace {

int32_t byCount(const RefineInput& in, int32_t one, int32_t more) {
  return in.trackCount > 1 ? more : one;
}

// A high-definition volume keeps a data type of its own medium.
int32_t highDefinitionData(int32_t mediumClass) {
  return mediumClass == MEDIUM_BD ? 90 : 80;
}

bool isHighDefinition(int32_t mediumClass) {
  return mediumClass == MEDIUM_BD || mediumClass == MEDIUM_HDDVD;
}

}  // namespace

int32_t RefineProjectType(const RefineInput& in) {
  const int32_t m = in.mediumClass;
  // Every case that does not return assigns cd, and the default case returns before cd is ever
  // read.
  int32_t cd;  // the type on a CD; a DVD and the high-definition media differ below
  switch (in.track1Type) {
    case 1:
    case 2:
    case 5:
    case 6:
      cd = byCount(in, 12, 50);
      if (m == MEDIUM_DVD)
        return 3;
      break;
    case 25:
      cd = byCount(in, 11, 51);
      // On a DVD, documentType 7 or the DVD-Audio flag gives 7, and otherwise the result is 6.
      if (m == MEDIUM_DVD)
        return in.documentType == 7 || in.dvdAudioFlag ? 7 : 6;
      break;
    case 30:
      cd = byCount(in, 11, 51);
      if (m == MEDIUM_DVD)
        return 2;
      break;
    case 40:
      cd = byCount(in, 10, 51);
      if (m == MEDIUM_DVD)
        return 1;
      break;
    case 110:
    case 130:
    case 131:
      // Track types 110 to 200 have no DVD branch, so on a DVD they take the CD value.
      cd = byCount(in, 15, 60);
      break;
    case 115:
      cd = 70;
      break;
    case 150:
      cd = byCount(in, 75, 76);
      break;
    case 200:
      cd = 20;
      break;
    default:
      return in.current;
  }
  // High-definition media override cd for every known track type. Track 115 gives 90 on a Blu-ray
  // but 70 on a CD, and three tracks of type 25 on a CD give 51.
  return isHighDefinition(m) ? highDefinitionData(m) : cd;
}

int32_t DefaultTrackType(int32_t projectType) {
  switch (projectType) {
    case 1:
    case 10:
    case 80:
    case 90:
      return 40;
    case 2:
    case 11:
    case 51:
      return 30;
    case 6:
    case 7:
      return 25;
    case 8:
      return 41;
    case 9:
      return 26;
    case 15:
    case 60:
      return 110;
    case 20:
      return 200;
    case 70:
    case 71:
      return 115;
    default:
      // This default covers project types 3 and 12 and any type not listed, the state types 100 to
      // 431 among them.
      return 2;
  }
}

bool IsMixedModeType(int32_t projectType) {
  return projectType == 50 || projectType == 51 || projectType == 60;
}

bool HasVolumeOperations(int32_t projectType) {
  return projectType != kProjectExternalImage && projectType != kProjectAudioDocument;
}

uint32_t NewVolumeFlags(int32_t projectType, uint32_t mediumCapacity) {
  switch (projectType) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      // Only the DVD-family project types look at the capacity, and a capacity not listed gives 1.
      switch (mediumCapacity) {
        case 4148992:
        case 4171712:
        case 4173824:
          return 2;
        case 714544:
          return 0x10000;
        case 715664:
          return 0x20000;
        case 1296176:
          return 0x40000;
        case 1299456:
          return 0x80000;
        default:
          return 1;
      }
    case 80:
      return 0x10;
    case 90:
      return 0x1000;
    default:
      return 0;
  }
}

uint32_t FirstTrackOptions(const TrackOptionChoices& c) {
  uint32_t flags = 0;
  if (c.offlineFormatting)
    flags |= 0x2;
  if (c.css)
    flags |= 0x10;
  if (c.optimizeForAdding)
    flags |= 0x20;
  // This bit works the other way round: it is set when padding is not chosen. With all four
  // choices on, the result is 0x32.
  if (!c.padTo1GB)
    flags |= 0x100;
  return flags;
}

std::string VolumeTypeName(int32_t trackType) {
  switch (trackType) {
    case 1:
      return "mode 1";
    case 2:
      return "ISO9660";
    case 5:
      return "HFS (Apple Macintosh)";
    case 6:
      return "ISO9660/HFS hybrid (Apple Macintosh)";
    case 25:
      return "DVD video ISO9660 / UDF hybrid";
    case 26:
      return "DVD video ISO9660 / UDF hybrid track for Windows Media Video 9 (High Definition)";
    case 30:
      return "mode 1 ISO9660 / UDF hybrid";
    case 40:
      return "mode 1 pure UDF";
    case 41:
      return "Pure UDF track for Windows Media Video 9 (High Definition)";
    case 50:
      return "mode1 Trusted Solaris track";
    case 100:
      return "mode 2 track";
    case 110:
      return "XA";
    case 115:
      return "XA for a video CD data";
    case 116:
      return "XA for a video CD MPEG stream";
    case 130:
      return "XA form 1";
    case 131:
      return "XA form 2";
    case 150:
      return "CD-I";
    case 200:
      return "Digital Audio";
    default:
      return "unknown";
  }
}

int ProjectTypeRow(const std::vector<int32_t>& itemData, int32_t projectType) {
  int row = 0;
  for (size_t i = 0; i < itemData.size(); ++i) {
    // The loop has no break, so a later duplicate wins. No match at all and a match at row 0 both
    // return 0.
    if (itemData[i] == projectType)
      row = static_cast<int>(i);
  }
  return row;
}

}  // namespace project
