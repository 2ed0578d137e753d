// Writing to the tape unit and to DDP image folders. The tape calls need the
// open unit and make no engine call without it; the DDP-folder calls do not.
#include <kelnapi/discsession.h>
#include <kelnapi/tape.h>
#include <kelntk32/engine.h>

#include <vector>

namespace {

// External-image kind of a track-list file.
constexpr uint16_t kKindTrackListFile = 12;

}  // namespace

// Writes the named volume to the tape unit. A closed unit returns 0 before any engine call, so err
// keeps whatever the caller left in it.
int CTape::mf_WriteVolumeToTape(const char* name, TKError_t* err) {
  if (!m_Open)
    return 0;
  return tk_writetape_vol(m_CommandMode, err, name);
}

// A null session is not refused here. It reaches the engine as handle 0, the same value a closed
// session reports.
int CTape::mf_WriteVolumeToTape(CDiscSession* session, TKError_t* err) {
  if (!m_Open)
    return 0;
  return tk_writetape_handle(m_CommandMode, err, session ? session->mf_GetHandle() : 0);
}

// kind is narrowed to 16 bits. A value of 65548, for example, wraps to 12, which is the track-list
// kind.
int CTape::mf_WriteExtImageToTape(const char* file, int kind, TKError_t* err) {
  if (!m_Open)
    return 0;
  return tk_writetape_ext(m_CommandMode, err, file, static_cast<uint16_t>(kind));
}

// Makes the same engine call as mf_WriteExtImageToTape with kind fixed at kKindTrackListFile.
// Calling mf_WriteExtImageToTape(file, 12, err) therefore does the same thing.
int CTape::mf_WriteTrackListFileToTape(const char* file, TKError_t* err) {
  if (!m_Open)
    return 0;
  return tk_writetape_ext(m_CommandMode, err, file, kKindTrackListFile);
}

int CTape::mf_WriteTrackListToTape(TKCDDescr_t* descr, TKError_t* err) {
  if (!m_Open)
    return 0;
  return tk_writetape_descr(m_CommandMode, err, descr);
}

// The fixed third argument tells the two overloads apart. This one passes 0 with the caller's
// name; the nameless overload passes 1 with an empty string.
int CTape::mf_ConvertCDToTape(const char* name, int rwSubcode, TKError_t* err, TKHandle source) {
  if (!m_Open)
    return 0;
  return tk_cdtotape(m_CommandMode, err, 0, name, rwSubcode, source);
}

int CTape::mf_ConvertCDToTape(int rwSubcode, TKError_t* err, TKHandle source) {
  if (!m_Open)
    return 0;
  return tk_cdtotape(m_CommandMode, err, 1, "", rwSubcode, source);
}

int CTape::mf_ReadFiles(const char* folder, TKError_t* err) {
  if (!m_Open)
    return 0;
  return tk_readtape(m_CommandMode, err, folder);
}

// Returns 1 with files sized to the engine's count, or 0 with files empty.
int CTape::mf_ListFiles(std::vector<TKTapeFile_t>& files, TKError_t* err) {
  // files is cleared before the open check, so a closed unit and an engine failure both leave
  // files empty.
  files.clear();
  if (!m_Open)
    return 0;
  // The tapes may change between two calls: asked again until all fit.
  int count = 0;
  // The loop first asks with a 0-sized buffer so the engine reports how many files it has. Suppose
  // it reports 3: the buffer grows to 3 and the engine is asked again. If the count is now 5, the
  // loop runs once more; if it is 2, the loop ends.
  do {
    files.resize(static_cast<std::size_t>(count));
    if (!tk_tapefiles(m_CommandMode, err, files.data(), count, &count)) {
      files.clear();
      return 0;
    }
  } while (static_cast<std::size_t>(count) > files.size());
  // Shrinks the buffer when the last answer reported fewer files than the buffer holds.
  files.resize(static_cast<std::size_t>(count));
  return 1;
}

int CTape::mf_RestoreFiles(const char* folder, std::vector<TKTapeFile_t>& files, TKError_t* err) {
  if (!m_Open)
    return 0;
  // An empty vector reaches the engine with a count of 0.
  return tk_restoretape(m_CommandMode, err, folder, files.data(), static_cast<int>(files.size()));
}

// None of the DDP-folder writes check m_Open, so they work without the tape unit. The trailing
// reserved argument is ignored and 0 is always passed in its place.
int CTape::mf_WriteVolumeToDDPDir(const char* name, const char* destination, const char* setName,
                                  TKError_t* err, uint32_t /*reserved*/) {
  return tk_writeddpdir_vol(m_CommandMode, err, name, destination, setName, 0);
}

int CTape::mf_WriteVolumeToDDPDir(CDiscSession* session, const char* destination,
                                  const char* setName, TKError_t* err, uint32_t /*reserved*/) {
  return tk_writeddpdir_handle(m_CommandMode, err, session ? session->mf_GetHandle() : 0,
                               destination, setName, 0);
}

int CTape::mf_WriteExtImageToDDPDir(const char* file, int kind, const char* destination,
                                    const char* setName, TKError_t* err, uint32_t /*reserved*/) {
  return tk_writeddpdir_ext(m_CommandMode, err, file, static_cast<uint16_t>(kind), destination,
                            setName, 0);
}

int CTape::mf_WriteTrackListFileToDDPDir(const char* file, const char* destination,
                                         const char* setName, TKError_t* err,
                                         uint32_t /*reserved*/) {
  return tk_writeddpdir_ext(m_CommandMode, err, file, kKindTrackListFile, destination, setName, 0);
}

int CTape::mf_WriteTrackListToDDPDir(TKCDDescr_t* descr, const char* destination,
                                     const char* setName, TKError_t* err, uint32_t /*reserved*/) {
  return tk_writeddpdir_descr(m_CommandMode, err, descr, destination, setName, 0);
}

// The fixed 0 sits between setName and rwSubcode in the engine's argument order.
int CTape::mf_ConvertCDToDDPDir(const char* destination, const char* setName, int rwSubcode,
                                TKError_t* err, TKHandle source, uint32_t /*reserved*/) {
  return tk_cdtoddpdir(m_CommandMode, err, destination, setName, 0, rwSubcode, source);
}
