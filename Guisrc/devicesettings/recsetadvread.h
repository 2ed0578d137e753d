#pragma once
// CRecSetAdvRead: the recorder settings' copy-reading page: index scanning
// with its checks, postgap correction and the read retries on a C2 error
// (0 to 1000).
#include <kelntk32/records.h>

#include <app/dialogs/kelnpropertypage.h>
#include <devicesettings/recsetrules.h>

namespace devicesettings {

class CRecSetAdvRead : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_RECSET_ADVREAD

  CRecSetAdvRead();

  void Load(const RecParamsEx_t& params) { values_ = CopyReadSettings::From(params); }
  void Store(RecParamsEx_t& params) const { values_.StoreInto(params); }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  CopyReadSettings values_;
};

}  // namespace devicesettings
