/*
 * Every project operation here returns 0 without acting; the constructor zeroes the name and
 * reserved fields, and the destructor calls mf_DeInitialize, which likewise does nothing.
 */
#include <kelnapi/kelnproject.h>

CKELNProject::CKELNProject() : m_ProjectName{}, m_Reserved1(0), m_Reserved2(0), m_Reserved3(0) {}

CKELNProject::~CKELNProject() {
  mf_DeInitialize();
}

int CKELNProject::mf_New(const char*, const char*, TKError_t*) {
  return 0;
}
int CKELNProject::mf_Open(const char*, TKError_t*) {
  return 0;
}
int CKELNProject::mf_Close(TKError_t*) {
  return 0;
}
int CKELNProject::mf_Delete(const char*, TKError_t*) {
  return 0;
}
int CKELNProject::mf_Initialize(const char*) {
  return 0;
}
int CKELNProject::mf_DeInitialize() {
  return 0;
}
