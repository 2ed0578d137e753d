// CRecorder: opening and closing, information, parameter records, tray and
// disc information.
#include <kelnapi/recorder.h>

#include <kelnapi/kelnapi.h>
#include <kelntk32/engine.h>

namespace {

// Kind stored in m_Address when a drive opens.
constexpr uint8_t kKindRecorder = 11;

// Copies the values of a parameter record and its blocks into another whose
// pointers stay as they are.
void copyParams(const RecParamsEx_t& from, RecParamsEx_t& to) {
  // The destination's block pointers are saved first, because the whole-record assignment below
  // would otherwise leave them pointing into the source's blocks. Blocks are copied by value only
  // when both records have them.
  SCSIParams_t* interface = to.Interface;
  MediumChangerParams_t* changer = to.MediumChanger;
  if (from.Interface && interface)
    *interface = *from.Interface;
  if (from.MediumChanger && changer)
    *changer = *from.MediumChanger;
  to = from;
  to.Interface = interface;
  to.MediumChanger = changer;
}

}  // namespace

CRecorder::CRecorder(CKELNApi* api, int flag)
    : m_Flag(flag),
      m_hDevice(0),
      m_Address{},
      m_Info{},
      m_Params{},
      m_Interface{},
      m_DiscInfo{},
      m_MediumChanger{},
      m_Error{} {
  // Wiring makes m_Params point at this object's own interface and changer blocks.
  m_pApi = api;
  mf_WireParams();
}

CRecorder::~CRecorder() = default;

// The copy holds the same device handle as the original, so closing one leaves the other's handle
// stale.
CRecorder::CRecorder(const CRecorder& other) : CToolkitObject(other) {
  *this = other;
}

CRecorder& CRecorder::operator=(const CRecorder& other) {
  if (this == &other)
    return *this;
  CToolkitObject::operator=(other);
  m_Flag = other.m_Flag;
  m_hDevice = other.m_hDevice;
  m_Address = other.m_Address;
  m_Info = other.m_Info;
  m_Params = other.m_Params;
  m_Interface = other.m_Interface;
  m_DiscInfo = other.m_DiscInfo;
  m_MediumChanger = other.m_MediumChanger;
  m_Error = other.m_Error;
  // The copied record would point into `other`, which may go away first.
  mf_WireParams();
  return *this;
}

void CRecorder::mf_WireParams() {
  m_Params.Interface = &m_Interface;
  m_Params.MediumChanger = &m_MediumChanger;
}

bool CRecorder::mf_SessionStarted() const {
  return m_pApi && m_pApi->mf_IsInitialized();
}

int CRecorder::mf_IsOpen() const {
  return m_hDevice != 0;
}

TKHandle CRecorder::mf_GetDeviceHandle() const {
  return m_hDevice;
}

const TKError_t& CRecorder::mf_GetLastError() const {
  return m_Error;
}

// --- opening and closing

int CRecorder::mf_OpenDrive(const tagKelnDeviceInfo_t* addr, TKError_t* err, uint16_t mode) {
  if (!mf_SessionStarted())
    return 0;
  // A handle that no longer closes (a copy of this object closed it) is
  // stale: drop it and open anew rather than stay unopenable.
  if (m_hDevice && !mf_CloseDrive(err, mode))
    m_hDevice = 0;
  // Each open starts from empty records, rewired afterwards because the assignments replace the
  // pointers.
  m_Params = RecParamsEx_t{};
  m_Interface = SCSIParams_t{};
  m_MediumChanger = MediumChangerParams_t{};
  m_Info = RecorderInfoEx_t{};
  mf_WireParams();

  // The engine opens the recorder that its defaults name.
  if (!mf_GetDefaults(&m_Params, err, KELN_MODE_OWN))
    return 0;
  // Without an address, the bus and target the defaults already name are kept.
  if (addr) {
    m_Interface.BusID = addr->HostAdapter;
    m_Interface.TargetID = addr->Target;
  }
  if (!mf_SetDefaults(&m_Params, err, KELN_MODE_OWN))
    return 0;

  const uint16_t m = mf_EffectiveMode(mode);
  // A zero handle means the open failed, and the object stays closed.
  m_hDevice = tk_initcdr(m, err, 0);
  if (!m_hDevice)
    return 0;
  // The information and parameter reads are not checked: the open succeeds even when they fail.
  tk_recorderinfo_ex(m, err, 0, &m_Info, m_hDevice);
  tk_getcdrparms_ex(m, err, &m_Params, m_hDevice);
  // The address comes from the interface block the parameter read just filled, with unit 0.
  m_Address = tagKelnDeviceInfo_t{kKindRecorder, m_Interface.BusID, m_Interface.TargetID, 0};
  return 1;
}

int CRecorder::mf_CloseDrive(TKError_t* err, uint16_t mode) {
  if (!mf_SessionStarted() || !m_hDevice)
    return 0;
  // When the exit fails the handle is kept, so mf_IsOpen still reports the drive open.
  if (!tk_exitcdr(mf_EffectiveMode(mode), err, m_hDevice))
    return 0;
  m_hDevice = 0;
  return 1;
}

int CRecorder::mf_IsCurrentDrive(const tagKelnDeviceInfo_t* addr) const {
  // Only host adapter and target are compared; the unit number is ignored.
  return m_hDevice && addr && addr->HostAdapter == m_Address.HostAdapter &&
         addr->Target == m_Address.Target;
}

int CRecorder::mf_GetCurrentDrive(tagKelnDeviceInfo_t* addr) const {
  if (!m_hDevice || !addr)
    return 0;
  *addr = m_Address;
  addr->Lun = 0;
  return 1;
}

int CRecorder::mf_GetInfo(RecorderInfoEx_t* out, uint16_t mode) {
  if (!m_hDevice || !out)
    return 0;
  // The read reports into a local record, so the caller sees only the 0, never the error.
  TKError_t local{};
  // A failed read is reported, so no caller takes stale information for
  // the device's.
  if (!tk_recorderinfo_ex(mf_EffectiveMode(mode), &local, 0, &m_Info, m_hDevice))
    return 0;
  *out = m_Info;
  return 1;
}

// --- parameter records

int CRecorder::mf_GetDefaults(RecParamsEx_t* rec, TKError_t* err, uint16_t mode) {
  return tk_getcdrdefaults_ex(mf_EffectiveMode(mode), err, rec);
}

int CRecorder::mf_SetDefaults(RecParamsEx_t* rec, TKError_t* err, uint16_t mode) {
  return tk_setcdrdefaults_ex(mf_EffectiveMode(mode), err, rec);
}

int CRecorder::mf_GetParams(RecParamsEx_t* rec, TKError_t* err, uint16_t mode) {
  if (!m_hDevice)
    return 0;
  const uint16_t m = mf_EffectiveMode(mode);
  // With no record given, the member record is refreshed in place.
  if (!rec)
    return tk_getcdrparms_ex(m, err, &m_Params, m_hDevice);
  if (!tk_getcdrparms_ex(m, err, rec, m_hDevice))
    return 0;
  copyParams(*rec, m_Params);
  return 1;
}

int CRecorder::mf_SetParams(RecParamsEx_t* rec, TKError_t* err, uint16_t mode) {
  if (!m_hDevice)
    return 0;
  const uint16_t m = mf_EffectiveMode(mode);
  if (!rec)
    return tk_setcdrparms_ex(m, err, &m_Params, m_hDevice);
  if (!tk_setcdrparms_ex(m, err, rec, m_hDevice))
    return 0;
  // The member record is re-read so it reflects what the device accepted; that read's result is
  // ignored.
  tk_getcdrparms_ex(m, err, &m_Params, m_hDevice);
  return 1;
}

// --- tray and disc information

int CRecorder::mf_Eject(TKError_t* err) {
  if (!m_hDevice)
    return 0;
  // These tray and disc calls use the object's command mode, taking no mode argument.
  return tk_eject(m_CommandMode, err, m_hDevice);
}

int CRecorder::mf_Retract(TKError_t* err) {
  if (!m_hDevice)
    return 0;
  return tk_retract(m_CommandMode, err, m_hDevice);
}

int CRecorder::mf_SetWantedDisc(PrjMediaType_t media, uint32_t sectors, TKError_t* err) {
  if (!m_hDevice)
    return 0;
  return tk_setwanteddisc(m_CommandMode, err, static_cast<uint32_t>(media), sectors, m_hDevice);
}

int CRecorder::mf_DiscInfo(TKDiscInfoEx_t* out, TKError_t* err, uint32_t flags, uint16_t mode) {
  if (!m_hDevice)
    return 0;
  // The member record is handed out even when the read fails, so the result must be checked first.
  const int result = tk_discinfo_ex(mf_EffectiveMode(mode), err, &m_DiscInfo, flags, m_hDevice);
  if (out)
    *out = m_DiscInfo;
  return result;
}

int CRecorder::mf_GetCachedDiscInfo(TKDiscInfoEx_t* out) const {
  // Always 1: before any mf_DiscInfo call this is the zeroed record from construction.
  if (out)
    *out = m_DiscInfo;
  return 1;
}
