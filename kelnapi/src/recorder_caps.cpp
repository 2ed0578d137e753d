// CRecorder: information getters and capability tests, all from the
// information cached at the last open or mf_GetInfo.
#include <kelnapi/recorder.h>

namespace {

// Builds a mask with only bit n set. n must be 0 to 63, because shifting a 64-bit value by 64 or
// more is undefined.
constexpr uint64_t bit(int n) {
  return uint64_t{1} << n;
}
// The upper 32 bits of a flag word.
constexpr uint64_t high(uint64_t flags) {
  // Bit 36 of the word comes out as bit 4. So a mask such as 0xFF0 applied to the result tests
  // bits 36 to 43 of the full word.
  return flags >> 32;
}

// Yields 1 or 0 rather than the masked bit itself, so callers can return it as a truth value.
int has(uint64_t flags, int n) {
  return (flags & bit(n)) != 0;
}

// The multisession or fixation bit for write method m; 0 for a method
// outside 1 to 5.
uint32_t methodBits(TKWriteMethod m, int b, bool multiSession) {
  // b picks the upper group (0x100 to 0x1000) and multiSession picks the multisession column. For
  // example, TAO with b zero gives 0x4 for multisession and 0x2 for fixation. Callers test with !=
  // 0, so any one of the returned bits passes: DAO multisession gives 0x3 or 0x1100.
  switch (m) {
    case TK_WM_DAO:
    case TK_WM_RAW_DAO:
      if (multiSession)
        return b ? 0x100 | 0x1000 : 0x1 | 0x2;
      return b ? 0x100 : 0x1;
    case TK_WM_TAO:
      return b ? 0x200 : multiSession ? 0x4 : 0x2;
    case TK_WM_FIXED_PACKETS:
      return b ? 0x400 : multiSession ? 0x8 : 0x4;
    case TK_WM_VARIABLE_PACKETS:
      return b ? 0x800 : multiSession ? 0x10 : 0x8;
  }
  // Any other method gives 0, and 0 ANDed with any flag word fails both callers' tests.
  return 0;
}

}  // namespace

// These getters only copy cached fields. Nothing is asked of the drive here, so a value stays as
// it was until the cache is filled again.
uint64_t CRecorder::mf_GetMediaCapacityFlags() const {
  return m_Info.MediaCapacityFlags;
}
uint64_t CRecorder::mf_GetSuppWriteMethodFlags() const {
  return m_Info.WriteMethodFlags;
}
uint64_t CRecorder::mf_GetSuppReadTrackFlags() const {
  return m_Info.ReadTrackFlags;
}
uint16_t CRecorder::mf_GetSuppTAOWriteTrackFlags() const {
  return m_Info.TAOWriteTrackFlags;
}
uint16_t CRecorder::mf_GetSuppDAOWriteTrackFlags() const {
  return m_Info.DAOWriteTrackFlags;
}
uint16_t CRecorder::mf_GetSuppRawDAOWriteTrackFlags() const {
  return m_Info.RawDAOWriteTrackFlags;
}
uint16_t CRecorder::mf_GetSuppFPWWriteTrackFlags() const {
  return m_Info.FPWWriteTrackFlags;
}
uint16_t CRecorder::mf_GetSuppVPWWriteTrackFlags() const {
  return m_Info.VPWWriteTrackFlags;
}
uint32_t CRecorder::mf_GetSuppMultiSessionFlags() const {
  return m_Info.MultiSessionFlags;
}
uint16_t CRecorder::mf_GetSuppManualFixationFlags() const {
  return m_Info.ManualFixationFlags;
}
uint16_t CRecorder::mf_GetSuppEraseFlags() const {
  return m_Info.EraseFlags;
}
// The speed lists come from the cached information, indexed by the TK_SPEEDS_ constant for medium
// and direction.
const uint16_t* CRecorder::mf_GetSuppCDWriteSpeeds() const {
  return m_Info.SpeedLists[TK_SPEEDS_CDR_WRITE];
}
const uint16_t* CRecorder::mf_GetSuppCDReadSpeeds() const {
  return m_Info.SpeedLists[TK_SPEEDS_CD_READ];
}
const uint16_t* CRecorder::mf_GetSuppDVDWriteSpeeds() const {
  return m_Info.SpeedLists[TK_SPEEDS_DVDR_WRITE];
}
const uint16_t* CRecorder::mf_GetSuppDVDReadSpeeds() const {
  return m_Info.SpeedLists[TK_SPEEDS_DVD_READ];
}
// Folds any nonzero TestWrite into 1.
int CRecorder::mf_CanDoTestWrite() const {
  return m_Info.TestWrite != 0;
}

// --- writing: W = WriteMethodFlags

int CRecorder::mf_CanWriteCD() const {
  // Any one of the low 16 bits counts as CD writing.
  return (m_Info.WriteMethodFlags & 0xFFFF) != 0;
}
int CRecorder::mf_CanWriteCDRW() const {
  // CD-RW is judged from the erase flags (their low 7 bits), not from the write method word.
  return (m_Info.EraseFlags & 0x7F) != 0;
}
int CRecorder::mf_CanWriteCDText() const {
  // Both 0x1 and 0x20 must be set: the == test fails if either is missing, unlike the != 0 tests
  // that accept any one bit.
  return (m_Info.WriteMethodFlags & 0x21) == 0x21;
}
int CRecorder::mf_CanWriteSubc96Audio() const {
  // Likewise needs both 0x10 and 0x40.
  return (m_Info.WriteMethodFlags & 0x50) == 0x50;
}
int CRecorder::mf_CanWriteDVD() const {
  // Covers bits 16 to 30, bit 31 excluded. This range includes bit 20 (DVD+RW DL) as well as the
  // 24 to 30 run tested one by one below.
  return (m_Info.WriteMethodFlags & 0x7FFF0000) != 0;
}
int CRecorder::mf_CanWriteDVDR() const {
  return has(m_Info.WriteMethodFlags, 24);
}
int CRecorder::mf_CanWriteDVDRW() const {
  return has(m_Info.WriteMethodFlags, 25);
}
int CRecorder::mf_CanWriteDVDRAM() const {
  return has(m_Info.WriteMethodFlags, 26);
}
int CRecorder::mf_CanWriteDVDPRW() const {
  return has(m_Info.WriteMethodFlags, 27);
}
int CRecorder::mf_CanWriteDVDPR() const {
  return has(m_Info.WriteMethodFlags, 28);
}
int CRecorder::mf_CanWriteDVDPR_DL() const {
  return has(m_Info.WriteMethodFlags, 29);
}
int CRecorder::mf_CanWriteDVDR_DL() const {
  return has(m_Info.WriteMethodFlags, 30);
}
int CRecorder::mf_CanWriteDVDPRW_DL() const {
  // Bit 20 sits below the 24 to 30 run the other DVD write tests use.
  return has(m_Info.WriteMethodFlags, 20);
}
int CRecorder::mf_CanWriteHDDVDAny() const {
  // 0xFF0 on the high half means bits 36 to 43. That covers the five HD DVD bits tested singly
  // below and also bits 39, 42 and 43.
  return (high(m_Info.WriteMethodFlags) & 0xFF0) != 0;
}
int CRecorder::mf_CanWriteHDDVDR() const {
  return has(m_Info.WriteMethodFlags, 36);
}
int CRecorder::mf_CanWriteHDDVDRW() const {
  return has(m_Info.WriteMethodFlags, 37);
}
int CRecorder::mf_CanWriteHDDVDRAM() const {
  return has(m_Info.WriteMethodFlags, 38);
}
int CRecorder::mf_CanWriteHDDVDR_DL() const {
  return has(m_Info.WriteMethodFlags, 40);
}
int CRecorder::mf_CanWriteHDDVDRW_DL() const {
  return has(m_Info.WriteMethodFlags, 41);
}
int CRecorder::mf_CanWriteBDR() const {
  return has(m_Info.WriteMethodFlags, 44);
}
int CRecorder::mf_CanWriteBDRE() const {
  return has(m_Info.WriteMethodFlags, 45);
}
int CRecorder::mf_CanWriteBDAny() const {
  // 0x3000 on the high half is bits 44 and 45, exactly the BD-R and BD-RE bits, so this equals
  // their OR.
  return (high(m_Info.WriteMethodFlags) & 0x3000) != 0;
}

// --- reading: R = ReadTrackFlags

int CRecorder::mf_CanReadCD() const {
  // Any of bits 0 to 3.
  return (m_Info.ReadTrackFlags & 0xF) != 0;
}
int CRecorder::mf_CanReadSubc96Audio() const {
  return has(m_Info.ReadTrackFlags, 7);
}
int CRecorder::mf_CanReadCDText() const {
  return has(m_Info.ReadTrackFlags, 8);
}
int CRecorder::mf_CanReadDVD() const {
  return has(m_Info.ReadTrackFlags, 24);
}
int CRecorder::mf_CanReadDVDRW() const {
  return has(m_Info.ReadTrackFlags, 25);
}
int CRecorder::mf_CanReadDVDRAM() const {
  return has(m_Info.ReadTrackFlags, 26);
}
int CRecorder::mf_CanReadDVDPRW() const {
  return has(m_Info.ReadTrackFlags, 27);
}
int CRecorder::mf_CanReadDVDPR() const {
  return has(m_Info.ReadTrackFlags, 28);
}
int CRecorder::mf_CanReadDVDPR_DL() const {
  return has(m_Info.ReadTrackFlags, 29);
}
int CRecorder::mf_CanReadDVDPRW_DL() const {
  return has(m_Info.ReadTrackFlags, 30);
}
// The read word is laid out differently from the write word. Here bit 30 is DVD+RW DL and DVD-R DL
// is bit 32, so bit numbers cannot be carried across between the two sets of tests.
int CRecorder::mf_CanReadDVDR_DL() const {
  return has(m_Info.ReadTrackFlags, 32);
}
int CRecorder::mf_CanReadHDDVDAny() const {
  // 0x370 on the high half is bits 36, 37, 38, 40 and 41, exactly the five single HD DVD read
  // tests.
  return (high(m_Info.ReadTrackFlags) & 0x370) != 0;
}
int CRecorder::mf_CanReadHDDVDR() const {
  return has(m_Info.ReadTrackFlags, 36);
}
int CRecorder::mf_CanReadHDDVDRW() const {
  return has(m_Info.ReadTrackFlags, 37);
}
int CRecorder::mf_CanReadHDDVDRAM() const {
  return has(m_Info.ReadTrackFlags, 38);
}
int CRecorder::mf_CanReadHDDVDR_DL() const {
  return has(m_Info.ReadTrackFlags, 40);
}
int CRecorder::mf_CanReadHDDVDRW_DL() const {
  return has(m_Info.ReadTrackFlags, 41);
}
int CRecorder::mf_CanReadBDROM() const {
  return has(m_Info.ReadTrackFlags, 44);
}
int CRecorder::mf_CanReadBDR() const {
  return has(m_Info.ReadTrackFlags, 45);
}
int CRecorder::mf_CanReadBDRE() const {
  return has(m_Info.ReadTrackFlags, 46);
}
int CRecorder::mf_CanReadBDAny() const {
  // 0x7000 on the high half is bits 44 to 46: BD-ROM, BD-R and BD-RE.
  return (high(m_Info.ReadTrackFlags) & 0x7000) != 0;
}

int CRecorder::mf_HasCDFeatures() const {
  // True when the drive can do either direction for the medium.
  return mf_CanWriteCD() || mf_CanReadCD();
}
int CRecorder::mf_HasDVDFeatures() const {
  return mf_CanWriteDVD() || mf_CanReadDVD();
}
int CRecorder::mf_HasHDDVDFeatures() const {
  return mf_CanWriteHDDVDAny() || mf_CanReadHDDVDAny();
}
int CRecorder::mf_HasBDFeatures() const {
  return mf_CanWriteBDAny() || mf_CanReadBDAny();
}

int CRecorder::mf_CanWriteMultiSession(int b, TKWriteMethod m) const {
  // For example, DAO with b zero asks for 0x3, which passes if MultiSessionFlags holds 0x1 or 0x2.
  // A method outside the switch always yields 0.
  return (m_Info.MultiSessionFlags & methodBits(m, b, true)) != 0;
}

int CRecorder::mf_CanFixateDisc(int b, TKWriteMethod m) const {
  // Uses the non-multisession column, so TAO with b zero tests 0x2 and with b set tests 0x200.
  return (m_Info.ManualFixationFlags & methodBits(m, b, false)) != 0;
}
