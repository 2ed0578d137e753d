#pragma once
// A project of the toolkit: data only, its operations do nothing yet. Part
// of the exported interface; the program does not use it.

#include <kelnapi/toolkitobject.h>

#include <cstdint>

class KELNAPI_EXPORT CKELNProject : public CToolkitObject {
 public:
  CKELNProject();
  ~CKELNProject();
  CKELNProject(const CKELNProject&) = default;
  CKELNProject& operator=(const CKELNProject&) = default;

  // Each does nothing and returns FALSE.
  [[nodiscard]] int mf_New(const char* name, const char* secondName, TKError_t* err);
  [[nodiscard]] int mf_Open(const char* name, TKError_t* err);
  [[nodiscard]] int mf_Close(TKError_t* err);
  [[nodiscard]] int mf_Delete(const char* name, TKError_t* err);

 private:
  int mf_Initialize(const char* name);
  int mf_DeInitialize();

  [[maybe_unused]] char m_ProjectName[1025];
  [[maybe_unused]] int32_t m_Reserved1;
  [[maybe_unused]] uint16_t m_Reserved2;
  [[maybe_unused]] int32_t m_Reserved3;
};
