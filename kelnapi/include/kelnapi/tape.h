#pragma once
// The engine's tape unit, also the writer of DDP image folders on disk. The
// engine drives one tape unit at a time, so tape calls carry no handle; the
// object keeps whether it opened the unit, the unit's information and its
// parameters.

#include <kelnapi/toolkitobject.h>
#include <kelntk32/records.h>

#include <cstdint>
#include <vector>

class CDiscSession;

// One entry of the sector-size table: Raw 1 is a raw sector (scrambled or
// with subchannel form). A table ends with an all-zero entry.
struct tagTapeSectorSizeSupport {
  uint32_t Raw;
  uint16_t SectorSize;
};

// Entries of the capability tables, without their end entry.
inline constexpr int KELN_TAPE_TABLE_SIZE = 32;

// Conventions as for every toolkit class: results are nonzero on success and
// the engine fills err on failure. A mode argument is passed to the engine,
// KELN_MODE_OWN standing for the object's mode; calls without one pass the
// object's mode. Methods that need the open unit return FALSE without an
// engine call while it is closed.
class KELNAPI_EXPORT CTape : public CToolkitObject {
 public:
  explicit CTape(CKELNApi* api);
  ~CTape();
  // A copy's parameters point to its own copy of the interface block, never
  // to the source's, so it stays valid when the source goes away.
  CTape(const CTape& other);
  CTape& operator=(const CTape& other);

  // --- the unit
  // Points the tape defaults at the address's bus and target (when given)
  // and opens the unit they name, caching its information and parameters.
  // An open unit is closed first. Not started: returns the open state as it
  // was.
  [[nodiscard]] int mf_OpenDrive(const tagKelnDeviceInfo_t* addr, TKError_t* err, uint16_t mode);
  [[nodiscard]] int mf_CloseDrive(TKError_t* err, uint16_t mode);
  // TRUE when the address's bus and target are the cached ones; FALSE before
  // the first open.
  int mf_IsCurrentDrive(const tagKelnDeviceInfo_t* addr) const;
  // Kind 10, bus, target, lun 0; FALSE when closed.
  [[nodiscard]] int mf_GetCurrentDrive(tagKelnDeviceInfo_t* addr) const;
  // The information read at open; FALSE when closed or out is null.
  [[nodiscard]] int mf_GetInfo(TapeUnitInfo_t* out, uint16_t mode) const;

  // --- parameters. The records must point to an interface block.
  [[nodiscard]] int mf_GetDefaults(TKTapeParams_t* rec, TKError_t* err);
  [[nodiscard]] int mf_SetDefaults(TKTapeParams_t* rec, TKError_t* err);
  // Reads the open unit's parameters into rec and refreshes the cached ones;
  // with rec null only the cached ones.
  [[nodiscard]] int mf_GetParams(TKTapeParams_t* rec, TKError_t* err, uint16_t mode);
  // Hands rec to the open unit and refreshes the cached ones; with rec null
  // hands over the cached ones.
  [[nodiscard]] int mf_SetParams(TKTapeParams_t* rec, TKError_t* err);

  // --- writing to tape; the unit must be open
  [[nodiscard]] int mf_WriteVolumeToTape(const char* name, TKError_t* err);
  // The volume a session holds open, by its handle.
  [[nodiscard]] int mf_WriteVolumeToTape(CDiscSession* session, TKError_t* err);
  [[nodiscard]] int mf_WriteExtImageToTape(const char* file, int kind, TKError_t* err);
  [[nodiscard]] int mf_WriteTrackListFileToTape(const char* file, TKError_t* err);
  [[nodiscard]] int mf_WriteTrackListToTape(TKCDDescr_t* descr, TKError_t* err);
  // From a named source.
  [[nodiscard]] int mf_ConvertCDToTape(const char* name, int rwSubcode, TKError_t* err,
                                       TKHandle source);
  // From the disc in the source recorder (its device handle).
  [[nodiscard]] int mf_ConvertCDToTape(int rwSubcode, TKError_t* err, TKHandle source);
  // The files of a tape into a folder; a file of the user's there stays and
  // the call fails (TK_ERR_FILE_EXISTS) before anything is written.
  [[nodiscard]] int mf_ReadFiles(const char* folder, TKError_t* err);
  // The files of the tapes, every label checked.
  [[nodiscard]] int mf_ListFiles(std::vector<TKTapeFile_t>& files, TKError_t* err);
  // The files of `files` (as mf_ListFiles gave them, each with its Replace
  // when the user agreed to lose a file of that name) into a folder; each
  // record's Restored says whether it was written, also after a failure.
  [[nodiscard]] int mf_RestoreFiles(const char* folder, std::vector<TKTapeFile_t>& files,
                                    TKError_t* err);

  // --- writing DDP image folders: a set named setName inside destination.
  // They need no open unit. The last argument is not passed on.
  [[nodiscard]] int mf_WriteVolumeToDDPDir(const char* name, const char* destination,
                                           const char* setName, TKError_t* err, uint32_t reserved);
  [[nodiscard]] int mf_WriteVolumeToDDPDir(CDiscSession* session, const char* destination,
                                           const char* setName, TKError_t* err, uint32_t reserved);
  [[nodiscard]] int mf_WriteExtImageToDDPDir(const char* file, int kind, const char* destination,
                                             const char* setName, TKError_t* err,
                                             uint32_t reserved);
  [[nodiscard]] int mf_WriteTrackListFileToDDPDir(const char* file, const char* destination,
                                                  const char* setName, TKError_t* err,
                                                  uint32_t reserved);
  [[nodiscard]] int mf_WriteTrackListToDDPDir(TKCDDescr_t* descr, const char* destination,
                                              const char* setName, TKError_t* err,
                                              uint32_t reserved);
  // The disc in the source recorder (its device handle) to a DDP set.
  [[nodiscard]] int mf_ConvertCDToDDPDir(const char* destination, const char* setName,
                                         int rwSubcode, TKError_t* err, TKHandle source,
                                         uint32_t reserved);

  // --- what a unit offers (ddp2 nonzero: DDP 2, else DDP 1)
  static int mf_IsDDP1Supported(const TapeUnitInfo_t* info);
  static int mf_IsDDP2Supported(const TapeUnitInfo_t* info);
  static int mf_CanUseOneFile(const TapeUnitInfo_t* info, int ddp2);
  static int mf_CanUseSepFiles(const TapeUnitInfo_t* info, int ddp2);
  static int mf_CanUseSepTapes(const TapeUnitInfo_t* info, int ddp2);
  static int mf_CanUseContImg(const TapeUnitInfo_t* info, int ddp2);
  static int mf_CanIncludeGapsAndPauses(const TapeUnitInfo_t* info, int ddp2, TKTrackMode mode);
  // The sector sizes and blocking factors offered for a track mode. The
  // table belongs to the calling thread and stays valid until that thread's
  // next call of the same query.
  static const tagTapeSectorSizeSupport* mf_GetSupportedSectorSizes(const TapeUnitInfo_t* info,
                                                                    int ddp2, TKTrackMode mode);
  static const uint16_t* mf_GetSupportedTapeBlFactors(const TapeUnitInfo_t* info, int ddp2,
                                                      TKTrackMode mode);

 private:
  bool mf_SessionStarted() const;
  // Re-reads the cached parameters from the open unit.
  [[nodiscard]] int mf_RefreshParams(TKError_t* err, uint16_t mode);

  int m_Open;
  TapeUnitInfo_t m_UnitInfo;
  TKTapeParams_t m_Params;  // Interface is null until the first open
  SCSIParams_t m_Interface;
};
