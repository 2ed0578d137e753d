#pragma once
// CRecSetDeviceInfo: the recorder settings' read-only Capabilities page:
// the device's identity, then one row a reading or writing capability with
// an image for present or absent.
#include <kelntk32/records.h>

#include <string>
#include <vector>

#include <app/dialogs/kelnpropertypage.h>

class CRecorder;

namespace devicesettings {

// Images of the list: 12 absent, 13 present, 16 a separator, 17 identity.
enum CapabilityImage { IMG_ABSENT = 12, IMG_PRESENT = 13, IMG_SEPARATOR = 16, IMG_IDENTITY = 17 };

struct CapabilityRow {
  std::string text;
  int image;
};

// The rows in the order the page lists them; the recorder answers the
// capability questions from the information it read.
std::vector<CapabilityRow> CapabilityRows(const CRecorder& recorder, const RecorderInfoEx_t& info);

class CRecSetDeviceInfo : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_RECSET_DEVICEINFO

  explicit CRecSetDeviceInfo(const std::string& caption);

  // Both are kept as pointers and must outlive the page.
  void Load(const CRecorder* recorder, const RecorderInfoEx_t* info) {
    recorder_ = recorder;
    info_ = info;
  }

  bool OnInitDialog() override;

 private:
  const CRecorder* recorder_ = nullptr;
  const RecorderInfoEx_t* info_ = nullptr;
};

}  // namespace devicesettings
