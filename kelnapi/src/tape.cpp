// The tape unit: opening, closing, its information and its parameters.
#include <kelnapi/kelnapi.h>
#include <kelnapi/tape.h>
#include <kelntk32/engine.h>

namespace {

constexpr uint8_t kKindTape = 10;

}  // namespace

CTape::CTape(CKELNApi* api) : m_Open(0), m_UnitInfo{}, m_Params{}, m_Interface{} {
  m_pApi = api;
}

CTape::~CTape() = default;

CTape::CTape(const CTape& other) : CToolkitObject(other) {
  *this = other;
}

CTape& CTape::operator=(const CTape& other) {
  CToolkitObject::operator=(other);
  m_Open = other.m_Open;
  m_UnitInfo = other.m_UnitInfo;
  m_Params = other.m_Params;
  m_Interface = other.m_Interface;
  // The source's block would dangle once the source goes away.
  if (m_Params.Interface)
    m_Params.Interface = &m_Interface;
  return *this;
}

bool CTape::mf_SessionStarted() const {
  return m_pApi && m_pApi->mf_IsInitialized();
}

int CTape::mf_OpenDrive(const tagKelnDeviceInfo_t* addr, TKError_t* err, uint16_t mode) {
  if (!mf_SessionStarted())
    return m_Open;
  // A unit that does not close makes the open below fail with the
  // engine's reason.
  if (m_Open)
    (void)mf_CloseDrive(err, KELN_MODE_OWN);

  m_Interface = SCSIParams_t{};
  m_Params = TKTapeParams_t{};
  m_Params.Interface = &m_Interface;
  // A failed read must not be written back as zeroed defaults.
  if (mf_GetDefaults(&m_Params, err)) {
    if (addr) {
      m_Interface.BusID = addr->HostAdapter;
      m_Interface.TargetID = addr->Target;
    }
    // The engine opens the unit its defaults name: without the address in
    // them it would open another one.
    if (!mf_SetDefaults(&m_Params, err)) {
      m_Open = 0;
      return 0;
    }
  }

  const uint16_t m = mf_EffectiveMode(mode);
  m_UnitInfo = TapeUnitInfo_t{};
  if (tk_inittape(m, err, 0)) {
    m_Open = 1;
    tk_tapeunitinfo(m, err, &m_UnitInfo);
    tk_gettapeparms(m, err, &m_Params);
  } else {
    m_Open = 0;
  }
  return m_Open;
}

int CTape::mf_CloseDrive(TKError_t* err, uint16_t mode) {
  if (!mf_SessionStarted() || !m_Open)
    return 0;
  if (!tk_exittape(mf_EffectiveMode(mode), err))
    return 0;
  m_Open = 0;
  return 1;
}

int CTape::mf_IsCurrentDrive(const tagKelnDeviceInfo_t* addr) const {
  if (!addr || !m_Params.Interface)
    return 0;
  return addr->HostAdapter == m_Interface.BusID && addr->Target == m_Interface.TargetID;
}

int CTape::mf_GetCurrentDrive(tagKelnDeviceInfo_t* addr) const {
  if (!m_Open || !addr)
    return 0;
  addr->Kind = kKindTape;
  addr->HostAdapter = m_Interface.BusID;
  addr->Target = m_Interface.TargetID;
  addr->Lun = 0;
  return 1;
}

int CTape::mf_GetInfo(TapeUnitInfo_t* out, uint16_t /*mode*/) const {
  if (!m_Open || !out)
    return 0;
  *out = m_UnitInfo;
  return 1;
}

int CTape::mf_GetDefaults(TKTapeParams_t* rec, TKError_t* err) {
  return tk_gettapedefaults(m_CommandMode, err, rec);
}

int CTape::mf_SetDefaults(TKTapeParams_t* rec, TKError_t* err) {
  return tk_settapedefaults(m_CommandMode, err, rec);
}

int CTape::mf_RefreshParams(TKError_t* err, uint16_t mode) {
  return tk_gettapeparms(mode, err, &m_Params);
}

int CTape::mf_GetParams(TKTapeParams_t* rec, TKError_t* err, uint16_t mode) {
  if (!m_Open)
    return 0;
  const uint16_t m = mf_EffectiveMode(mode);
  if (!rec)
    return mf_RefreshParams(err, m);
  if (!tk_gettapeparms(m, err, rec))
    return 0;
  // The caller has the record it asked for; a cache that cannot be read
  // again keeps what it held.
  (void)mf_RefreshParams(err, m);
  return 1;
}

int CTape::mf_SetParams(TKTapeParams_t* rec, TKError_t* err) {
  if (!m_Open)
    return 0;
  if (!rec)
    return tk_settapeparms(m_CommandMode, err, &m_Params);
  if (!tk_settapeparms(m_CommandMode, err, rec))
    return 0;
  // The unit took the record; a cache that cannot be read again keeps
  // what it held.
  (void)mf_RefreshParams(err, m_CommandMode);
  return 1;
}
