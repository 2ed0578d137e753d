#pragma once
// CTapeCustomerSet: the mastering settings' Customer page: customer name,
// contact and phone, master identification code, reference code and disc
// title. Each keeps at most 99 bytes of UTF-8 without line breaks, so that
// it fits its field and a line of the settings file.
#include <kelntk32/records.h>

#include <array>
#include <string>

#include <app/dialogs/kelnpropertypage.h>

namespace devicesettings {

class CTapeCustomerSet : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_TAPE_CUSTOMER

  CTapeCustomerSet();

  void Load(const TKTapeParams_t& params);
  void Store(TKTapeParams_t& params) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  std::array<std::string, 6> texts_;
  std::array<std::string, 6> loaded_;
};

}  // namespace devicesettings
