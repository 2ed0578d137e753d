#pragma once
// One recorder or reader opened through the engine: opening and closing, the
// cached information and parameters, the capability tests, the parameter
// getters and setters, the tray and the disc information.

#include <kelnapi/toolkitobject.h>

class CDiscSession;
#include <kelntk32/records.h>

#include <cstdint>

// Conventions: methods return nonzero on success. Mode arguments pass
// through to the engine, KELN_MODE_OWN meaning the object's own mode.
// Methods on a closed recorder return FALSE without an engine call, except
// the parameter setters, which send their command with the null handle and
// so fail in the engine. Getters and setters report into the object's own
// error record (mf_GetLastError). No lock is taken: callers keep one
// recorder to one thread at a time.
class KELNAPI_EXPORT CRecorder : public CToolkitObject {
 public:
  // A closed recorder of the session `api`; `flag` is kept (the program
  // passes 1).
  CRecorder(CKELNApi* api, int flag);
  // Does not close the drive.
  ~CRecorder();
  CRecorder(const CRecorder& other);
  // Copies every member; the copy shares the device handle. Its parameter
  // record points to the copy's own interface and medium-changer blocks.
  CRecorder& operator=(const CRecorder& other);

  // --- opening and closing
  // Closes an open drive first; with an address, its host adapter and target
  // become the engine's recorder defaults; then opens the recorder the
  // defaults name and caches its information and parameters.
  [[nodiscard]] int mf_OpenDrive(const tagKelnDeviceInfo_t* addr, TKError_t* err, uint16_t mode);
  // On failure the drive stays open.
  [[nodiscard]] int mf_CloseDrive(TKError_t* err, uint16_t mode);
  int mf_IsCurrentDrive(const tagKelnDeviceInfo_t* addr) const;
  [[nodiscard]] int mf_GetCurrentDrive(tagKelnDeviceInfo_t* addr) const;
  int mf_IsOpen() const;
  // The engine's handle of the open device; 0 when closed.
  TKHandle mf_GetDeviceHandle() const;
  // The error record of the parameter getters and setters.
  const TKError_t& mf_GetLastError() const;

  // --- information. mf_GetInfo reads it afresh; FALSE when the read fails.
  [[nodiscard]] int mf_GetInfo(RecorderInfoEx_t* out, uint16_t mode);
  uint64_t mf_GetMediaCapacityFlags() const;
  uint64_t mf_GetSuppWriteMethodFlags() const;
  uint64_t mf_GetSuppReadTrackFlags() const;
  uint16_t mf_GetSuppTAOWriteTrackFlags() const;
  uint16_t mf_GetSuppDAOWriteTrackFlags() const;
  uint16_t mf_GetSuppRawDAOWriteTrackFlags() const;
  uint16_t mf_GetSuppFPWWriteTrackFlags() const;
  uint16_t mf_GetSuppVPWWriteTrackFlags() const;
  uint32_t mf_GetSuppMultiSessionFlags() const;
  uint16_t mf_GetSuppManualFixationFlags() const;
  uint16_t mf_GetSuppEraseFlags() const;
  // Zero-ended speed lists inside the cached information.
  const uint16_t* mf_GetSuppCDWriteSpeeds() const;
  const uint16_t* mf_GetSuppCDReadSpeeds() const;
  const uint16_t* mf_GetSuppDVDWriteSpeeds() const;
  const uint16_t* mf_GetSuppDVDReadSpeeds() const;
  int mf_CanDoTestWrite() const;

  // --- capability tests, from the cached information
  int mf_CanWriteCD() const;
  int mf_CanWriteCDRW() const;
  int mf_CanWriteCDText() const;
  int mf_CanWriteSubc96Audio() const;
  int mf_CanWriteDVD() const;
  int mf_CanWriteDVDR() const;
  int mf_CanWriteDVDRW() const;
  int mf_CanWriteDVDRAM() const;
  int mf_CanWriteDVDPRW() const;
  int mf_CanWriteDVDPR() const;
  int mf_CanWriteDVDPR_DL() const;
  int mf_CanWriteDVDR_DL() const;
  int mf_CanWriteDVDPRW_DL() const;
  int mf_CanWriteHDDVDAny() const;
  int mf_CanWriteHDDVDR() const;
  int mf_CanWriteHDDVDRW() const;
  int mf_CanWriteHDDVDRAM() const;
  int mf_CanWriteHDDVDR_DL() const;
  int mf_CanWriteHDDVDRW_DL() const;
  int mf_CanWriteBDR() const;
  int mf_CanWriteBDRE() const;
  int mf_CanWriteBDAny() const;
  int mf_CanReadCD() const;
  int mf_CanReadSubc96Audio() const;
  int mf_CanReadCDText() const;
  int mf_CanReadDVD() const;
  int mf_CanReadDVDRW() const;
  int mf_CanReadDVDRAM() const;
  int mf_CanReadDVDPRW() const;
  int mf_CanReadDVDPR() const;
  int mf_CanReadDVDPR_DL() const;
  int mf_CanReadDVDPRW_DL() const;
  int mf_CanReadDVDR_DL() const;
  int mf_CanReadHDDVDAny() const;
  int mf_CanReadHDDVDR() const;
  int mf_CanReadHDDVDRW() const;
  int mf_CanReadHDDVDRAM() const;
  int mf_CanReadHDDVDR_DL() const;
  int mf_CanReadHDDVDRW_DL() const;
  int mf_CanReadBDROM() const;
  int mf_CanReadBDR() const;
  int mf_CanReadBDRE() const;
  int mf_CanReadBDAny() const;
  int mf_HasCDFeatures() const;
  int mf_HasDVDFeatures() const;
  int mf_HasHDDVDFeatures() const;
  int mf_HasBDFeatures() const;
  // Whether a session can be left open (or the disc fixated on request) with
  // write method m (1 to 5); b nonzero asks for the second bit set.
  int mf_CanWriteMultiSession(int b, TKWriteMethod m) const;
  int mf_CanFixateDisc(int b, TKWriteMethod m) const;

  // --- parameters. rec's Interface block is required, its MediumChanger
  // block is filled or taken when present.
  [[nodiscard]] int mf_GetDefaults(RecParamsEx_t* rec, TKError_t* err, uint16_t mode);
  [[nodiscard]] int mf_SetDefaults(RecParamsEx_t* rec, TKError_t* err, uint16_t mode);
  // rec null: only the cached parameters are refreshed (get) or written (set).
  [[nodiscard]] int mf_GetParams(RecParamsEx_t* rec, TKError_t* err, uint16_t mode);
  [[nodiscard]] int mf_SetParams(RecParamsEx_t* rec, TKError_t* err, uint16_t mode);

  // Getters refresh the cached parameters first and return one field.
  int mf_GetWriteEnable();
  TKWriteMethod mf_GetWriteMethodCD();
  TKWriteMethod mf_GetWriteMethodDVD();
  uint16_t mf_GetWriteCDRSpeed();
  uint16_t mf_GetWriteCDRWSpeed();
  uint16_t mf_GetWriteDVDRSpeed();
  uint16_t mf_GetWriteDVDRWSpeed();
  uint16_t mf_GetReadCDSpeedData();
  uint16_t mf_GetReadCDSpeedAudio();
  uint16_t mf_GetReadDVDSpeed();
  int mf_HasVerifyAfterWrite();
  int mf_HasEjectAfterWrite();
  int mf_HasFixation();
  int mf_HasMultiSession();
  int mf_HasAllowDiscOverflow();
  int mf_HasWriteBurnProof();
  uint16_t mf_GetNrOfCopies();
  uint16_t mf_GetDiscInfoRetries();
  int mf_HasScanIndexes();
  int mf_HasScanIndexesCheckCRC();
  int mf_HasScanIndexesCheckATime();
  int mf_HasCorrectPostgap();
  uint16_t mf_GetC2ReadErrorRetries();

  // Setters send "SETCDRPARMS <key> <value>" for the open device.
  [[nodiscard]] int mf_SetWriteEnable(int on);
  [[nodiscard]] int mf_SetWriteMethodCD(TKWriteMethod method);
  [[nodiscard]] int mf_SetWriteMethodDVD(TKWriteMethod method);
  [[nodiscard]] int mf_SetWriteCDRSpeed(uint16_t speed);
  [[nodiscard]] int mf_SetWriteCDRWSpeed(uint16_t speed);
  [[nodiscard]] int mf_SetWriteDVDRSpeed(uint16_t speed);
  [[nodiscard]] int mf_SetWriteDVDRWSpeed(uint16_t speed);
  [[nodiscard]] int mf_SetReadCDSpeedData(uint16_t speed);
  [[nodiscard]] int mf_SetReadCDRWSpeedData(uint16_t speed);
  [[nodiscard]] int mf_SetReadCDSpeedAudio(uint16_t speed);
  [[nodiscard]] int mf_SetReadCDRWSpeedAudio(uint16_t speed);
  [[nodiscard]] int mf_SetReadDVDSpeed(uint16_t speed);
  [[nodiscard]] int mf_SetReadDVDRWSpeed(uint16_t speed);
  [[nodiscard]] int mf_SetVerifyAfterWrite(int on);
  [[nodiscard]] int mf_SetEjectAfterWrite(int on);
  [[nodiscard]] int mf_SetFixation(int on);
  [[nodiscard]] int mf_SetMultiSession(int on);
  [[nodiscard]] int mf_SetAllowDiscOverflow(int on);
  [[nodiscard]] int mf_SetWriteBurnProof(int on);
  [[nodiscard]] int mf_SetNrOfCopies(uint16_t copies);
  [[nodiscard]] int mf_SetDiscInfoRetries(uint16_t retries);
  [[nodiscard]] int mf_SetScanIndexes(int on);
  [[nodiscard]] int mf_SetScanIndexesCheckCRC(int on);
  [[nodiscard]] int mf_SetScanIndexesCheckATime(int on);
  [[nodiscard]] int mf_SetCorrectPostgap(int on);
  [[nodiscard]] int mf_SetC2ReadErrorRetries(uint16_t retries);

  // --- tray and disc information
  [[nodiscard]] int mf_Eject(TKError_t* err);
  [[nodiscard]] int mf_Retract(TKError_t* err);
  // Tells the drive which disc a waiting write needs before the user is
  // asked for one (`sectors` 0: any room), so a simulated drive loads a disc
  // of that medium from its stack at the next close of the tray;
  // PRJ_MEDIA_NOT_SET withdraws the wish (tk_setwanteddisc).
  [[nodiscard]] int mf_SetWantedDisc(PrjMediaType_t media, uint32_t sectors, TKError_t* err);
  // Reads the disc information into the cached record and copies it to out
  // (when given) whatever the result. Flags: 2 ISRC codes, 16 CD-Text. No
  // disc or an open tray: code 2020.
  [[nodiscard]] int mf_DiscInfo(TKDiscInfoEx_t* out, TKError_t* err, uint32_t flags, uint16_t mode);
  // Copies the cached disc information; TRUE.
  int mf_GetCachedDiscInfo(TKDiscInfoEx_t* out) const;

  // --- reading, writing, copying, erasing: the engine's device jobs. A
  // `wait` of 0 starts the job in the background and returns TRUE once the
  // device is busy with it (follow it with mf_GetCDRStatusEx, stop it with
  // mf_SetCDRStatus(1, ...)); 1 returns the job's result. Write flags: 16 a
  // write, 17 a test write. Relative file names are the engine's working
  // folder's.
  // Track `track` to `file`: with `option` a WAV file (audio tracks), else
  // the track's sectors.
  // `flags`: TK_WRITE_REPLACE when the user agreed to lose a file at `file`;
  // else such a file stays and the read fails with TK_ERR_FILE_EXISTS.
  [[nodiscard]] int mf_ReadTrack(int track, const char* file, int option, int wait, TKError_t* err,
                                 uint32_t flags = 0);
  [[nodiscard]] int mf_ReadSector(TKSectorReadInfo_t* rec, TKError_t* err);
  // The disc to a track-list file whose track files go to `folder` (null:
  // beside it), or to one image when `file` ends in ".iso" or ".img". A null
  // or empty file name fails with class 3, code 260.
  [[nodiscard]] int mf_ReadCD(const char* file, const char* folder, TKWriteMethod method, int wait,
                              TKError_t* err);
  // The disc read into `folder` as a track list the engine describes in
  // *out (the engine's record; it stays valid).
  [[nodiscard]] int mf_ReadCD(TKCDDescr_t** out, const char* folder, TKWriteMethod method, int wait,
                              TKError_t* err);
  // The disc read, then written to the discs loaded in turn into this
  // recorder: `a` nonzero tests each first, `b` copies.
  [[nodiscard]] int mf_CopyCD(int a, int b, TKError_t* err);
  // The disc in `source` to this recorder's disc: `a` nonzero test-writes
  // first. A null source fails without an engine call.
  [[nodiscard]] int mf_CopyCDDirect(int a, CRecorder* source, int wait, TKError_t* err);
  // Measures the volume `name` against the loaded disc.
  [[nodiscard]] int mf_EstimateVolume(const char* name, TKError_t* err);
  // The open volume of `session` (waits); a null session fails without an
  // engine call.
  [[nodiscard]] int mf_WriteVolume(CDiscSession* session, TKError_t* err, uint32_t flags);
  [[nodiscard]] int mf_WriteVolume(int wait, const char* name, TKError_t* err, uint32_t flags);
  // An external image: `kind` 13 a Bin/Cue image, 12 a track-list file, else
  // the track type of a plain image. An empty name: class 3, code 260.
  [[nodiscard]] int mf_WriteExtImage(const char* file, int kind, int wait, TKError_t* err,
                                     uint32_t flags);
  // A track-list file; waits. An empty name: class 3, code 260.
  [[nodiscard]] int mf_WriteTrackListFile(const char* file, TKError_t* err, uint32_t flags);
  // The track list of a description mf_ReadCD handed out.
  [[nodiscard]] int mf_WriteTrackList(TKCDDescr_t* descr, int wait, TKError_t* err, uint32_t flags);
  // A DDP image set. An empty folder: class 3, code 260.
  [[nodiscard]] int mf_WriteDDPDir(const char* folder, const char* file, int wait, TKError_t* err,
                                   uint32_t flags);
  // Closes an appendable disc; waits.
  [[nodiscard]] int mf_FixateDisc(TKError_t* err);
  // `kind` 1 a quick erase, 0 a full one (2 the last session, 3 the last track).
  [[nodiscard]] int mf_EraseDisc(int kind, int wait, TKError_t* err, int b);
  [[nodiscard]] int mf_FormatDisc(int wait, TKError_t* err);
  // A command line run on this recorder.
  [[nodiscard]] int mf_ParseCommand(const char* line, uint16_t mode, TKError_t* err);
  // The device's job: its state and progress, read at once from any thread.
  [[nodiscard]] int mf_GetCDRStatus(TKDeviceStatus* rec, TKError_t* err);
  [[nodiscard]] int mf_GetCDRStatusEx(TKDeviceStatusEx_t* rec, TKError_t* err);
  // value 1 stops the running job.
  [[nodiscard]] int mf_SetCDRStatus(int value, TKError_t* err);

  // --- writability. Compare a project with disc information read before
  // (mf_DiscInfo). *media receives the project's medium, *extra the bits
  // 0x10000 dual layer, 0x20000 DVD-9 warning, 0x80000 encrypted content
  // (0 first). FALSE with class 3 and the code: 2670 the disc cannot be
  // written, 2700 its medium differs from the project's, 2705 it is too
  // small for the volume (volume form; ErrorExtra the disc's free sectors,
  // the text both sizes), 2660 it is not blank.
  [[nodiscard]] int mf_IsWritableToDisc(const _TKVDirVolumeInfo_t* volume,
                                        const TKDiscInfoEx_t* disc, PrjMediaType_t* media,
                                        uint32_t* extra, TKError_t* err);
  [[nodiscard]] int mf_IsWritableToDisc(const TKCDDescr_t* descr, const TKDiscInfoEx_t* disc,
                                        PrjMediaType_t* media, uint32_t* extra, TKError_t* err);
  // The DDP set's flags come from the engine (tk_getddpinfo).
  [[nodiscard]] int mf_IsWritableToDisc(const char* ddpFolder, const char* ddpFile,
                                        const TKDiscInfoEx_t* disc, PrjMediaType_t* media,
                                        uint32_t* extra, TKError_t* err);
  // FALSE with 2605, 2606, 2603 or 2604 when the drive cannot write the
  // medium (1 CD, 2 DVD, 3 HD DVD, 4 Blu-ray).
  [[nodiscard]] int mf_IsWritableToDrive(PrjMediaType_t media, TKError_t* err) const;

 private:
  bool mf_SessionStarted() const;
  void mf_WireParams();
  int mf_SendBool(const char* key, int on);
  int mf_SendNumber(const char* key, uint32_t value);
  // Refreshes the cached parameters (for the getters).
  const RecParamsEx_t& mf_FreshParams();

  int m_Flag;
  TKHandle m_hDevice;
  tagKelnDeviceInfo_t m_Address;
  RecorderInfoEx_t m_Info;
  RecParamsEx_t m_Params;
  SCSIParams_t m_Interface;
  TKDiscInfoEx_t m_DiscInfo;
  MediumChangerParams_t m_MediumChanger;
  TKError_t m_Error;
};
