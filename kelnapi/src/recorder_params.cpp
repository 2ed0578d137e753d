// CRecorder: the parameter getters (refresh, then one field) and setters
// (one SETCDRPARMS command line for the open device).
#include <kelnapi/recorder.h>

#include <kelntk32/engine.h>

#include <cstdio>

// Each getter below calls this, so every single field costs a full parameter read from the engine.
// The returned reference is to m_Params, which the next refresh overwrites.
const RecParamsEx_t& CRecorder::mf_FreshParams() {
  // A failed read leaves the cached values, its error in the object's own
  // record (mf_GetLastError), which is where the getters report.
  (void)mf_GetParams(nullptr, &m_Error, KELN_MODE_OWN);
  return m_Params;
}

int CRecorder::mf_SendBool(const char* key, int on) {
  // The longest line built here is about 36 characters, and snprintf truncates rather than
  // overruns.
  char line[128];
  // For example, mf_SetWriteEnable(1) sends "SETCDRPARMS WriteEnable TRUE"; any nonzero value
  // counts as TRUE.
  std::snprintf(line, sizeof line, "%s %s %s", "SETCDRPARMS", key, on ? "TRUE" : "FALSE");
  // The result comes straight from the parse. Its error lands in m_Error, the same record the
  // getters report into.
  return ParseCommandHandle(line, m_CommandMode, &m_Error, 0, m_hDevice);
}

int CRecorder::mf_SendNumber(const char* key, uint32_t value) {
  char line[128];
  // For example, a speed of 16 gives "SETCDRPARMS WriteCDRSpeed 16".
  std::snprintf(line, sizeof line, "%s %s %u", "SETCDRPARMS", key, value);
  return ParseCommandHandle(line, m_CommandMode, &m_Error, 0, m_hDevice);
}

// --- getters

int CRecorder::mf_GetWriteEnable() {
  return mf_FreshParams().WriteEnable;
}
TKWriteMethod CRecorder::mf_GetWriteMethodCD() {
  // The stored number is cast to the enum as it is.
  return static_cast<TKWriteMethod>(mf_FreshParams().WriteMethodCD);
}
TKWriteMethod CRecorder::mf_GetWriteMethodDVD() {
  return static_cast<TKWriteMethod>(mf_FreshParams().WriteMethodDVD);
}
uint16_t CRecorder::mf_GetWriteCDRSpeed() {
  return mf_FreshParams().WriteCDRSpeed;
}
uint16_t CRecorder::mf_GetWriteCDRWSpeed() {
  return mf_FreshParams().WriteCDRWSpeed;
}
uint16_t CRecorder::mf_GetWriteDVDRSpeed() {
  return mf_FreshParams().WriteDVDRSpeed;
}
uint16_t CRecorder::mf_GetWriteDVDRWSpeed() {
  return mf_FreshParams().WriteDVDRWSpeed;
}
uint16_t CRecorder::mf_GetReadCDSpeedData() {
  return mf_FreshParams().ReadCDSpeedData;
}
uint16_t CRecorder::mf_GetReadCDSpeedAudio() {
  return mf_FreshParams().ReadCDSpeedAudio;
}
uint16_t CRecorder::mf_GetReadDVDSpeed() {
  return mf_FreshParams().ReadDVDSpeed;
}
int CRecorder::mf_HasVerifyAfterWrite() {
  return mf_FreshParams().VerifyAfterWrite;
}
int CRecorder::mf_HasEjectAfterWrite() {
  return mf_FreshParams().EjectAfterWrite;
}
int CRecorder::mf_HasFixation() {
  return mf_FreshParams().Fixation;
}
int CRecorder::mf_HasMultiSession() {
  // Only bit 0 counts: a stored 3 gives 1 and a stored 2 gives 0.
  return mf_FreshParams().MultiSessionCD & 1;
}
int CRecorder::mf_HasAllowDiscOverflow() {
  return mf_FreshParams().AllowDiscOverflow;
}
int CRecorder::mf_HasWriteBurnProof() {
  return mf_FreshParams().WriteBurnProof;
}
uint16_t CRecorder::mf_GetNrOfCopies() {
  return mf_FreshParams().NrOfCopies;
}
uint16_t CRecorder::mf_GetDiscInfoRetries() {
  return mf_FreshParams().DiscInfoRetries;
}
int CRecorder::mf_HasScanIndexes() {
  return mf_FreshParams().ScanIndexes;
}
int CRecorder::mf_HasScanIndexesCheckCRC() {
  return mf_FreshParams().ScanIndexCheckCRC;
}
int CRecorder::mf_HasScanIndexesCheckATime() {
  return mf_FreshParams().ScanIndexCheckATime;
}
int CRecorder::mf_HasCorrectPostgap() {
  return mf_FreshParams().CorrectPostgap;
}
uint16_t CRecorder::mf_GetC2ReadErrorRetries() {
  return mf_FreshParams().C2ReadErrorRetries;
}

// --- setters

int CRecorder::mf_SetWriteEnable(int on) {
  return mf_SendBool("WriteEnable", on);
}
int CRecorder::mf_SetWriteMethodCD(TKWriteMethod method) {
  // The enum's numeric value is sent as a decimal number.
  return mf_SendNumber("WriteMethodCD", static_cast<uint32_t>(method));
}
int CRecorder::mf_SetWriteMethodDVD(TKWriteMethod method) {
  return mf_SendNumber("WriteMethodDVD", static_cast<uint32_t>(method));
}
int CRecorder::mf_SetWriteCDRSpeed(uint16_t speed) {
  // The 16-bit speed widens to 32 bits unchanged.
  return mf_SendNumber("WriteCDRSpeed", speed);
}
int CRecorder::mf_SetWriteCDRWSpeed(uint16_t speed) {
  return mf_SendNumber("WriteCDRWSpeed", speed);
}
int CRecorder::mf_SetWriteDVDRSpeed(uint16_t speed) {
  return mf_SendNumber("WriteDVDRSpeed", speed);
}
int CRecorder::mf_SetWriteDVDRWSpeed(uint16_t speed) {
  return mf_SendNumber("WriteDVDRWSpeed", speed);
}
int CRecorder::mf_SetReadCDSpeedData(uint16_t speed) {
  return mf_SendNumber("ReadCDSpeedData", speed);
}
int CRecorder::mf_SetReadCDRWSpeedData(uint16_t speed) {
  return mf_SendNumber("ReadCDRWSpeedData", speed);
}
int CRecorder::mf_SetReadCDSpeedAudio(uint16_t speed) {
  return mf_SendNumber("ReadCDSpeedAudio", speed);
}
int CRecorder::mf_SetReadCDRWSpeedAudio(uint16_t speed) {
  return mf_SendNumber("ReadCDRWSpeedAudio", speed);
}
int CRecorder::mf_SetReadDVDSpeed(uint16_t speed) {
  return mf_SendNumber("ReadDVDSpeed", speed);
}
int CRecorder::mf_SetReadDVDRWSpeed(uint16_t speed) {
  return mf_SendNumber("ReadDVDRWSpeed", speed);
}
int CRecorder::mf_SetVerifyAfterWrite(int on) {
  return mf_SendBool("VerifyAfterWrite", on);
}
int CRecorder::mf_SetEjectAfterWrite(int on) {
  return mf_SendBool("EjectAfterWrite", on);
}
int CRecorder::mf_SetFixation(int on) {
  return mf_SendBool("Fixation", on);
}
int CRecorder::mf_SetMultiSession(int on) {
  // Sends TRUE or FALSE, while mf_HasMultiSession reads only bit 0 of the stored field.
  return mf_SendBool("MultiSessionCD", on);
}
int CRecorder::mf_SetAllowDiscOverflow(int on) {
  return mf_SendBool("AllowDiscOverflow", on);
}
int CRecorder::mf_SetWriteBurnProof(int on) {
  return mf_SendBool("WriteBurnProof", on);
}
int CRecorder::mf_SetNrOfCopies(uint16_t copies) {
  // The engine key is NrOfCopiesToWrite, though the field read by mf_GetNrOfCopies is NrOfCopies.
  // Only the key string reaches the engine.
  return mf_SendNumber("NrOfCopiesToWrite", copies);
}
int CRecorder::mf_SetDiscInfoRetries(uint16_t retries) {
  return mf_SendNumber("DiscInfoRetries", retries);
}
int CRecorder::mf_SetScanIndexes(int on) {
  return mf_SendBool("ScanIndexes", on);
}
int CRecorder::mf_SetScanIndexesCheckCRC(int on) {
  return mf_SendBool("ScanIndexCheckCRC", on);
}
int CRecorder::mf_SetScanIndexesCheckATime(int on) {
  return mf_SendBool("ScanIndexCheckATime", on);
}
int CRecorder::mf_SetCorrectPostgap(int on) {
  return mf_SendBool("CorrectPostgap", on);
}
int CRecorder::mf_SetC2ReadErrorRetries(uint16_t retries) {
  // Same form as the other number setters: the key and the retry count in decimal.
  return mf_SendNumber("C2ReadErrorRetries", retries);
}
