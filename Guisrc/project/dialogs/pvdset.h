#pragma once
// CPVDSet: the track property sheet's page of the eight identifiers of the
// ISO 9660 primary volume descriptor. A pure UDF track shows only the
// volume identifier. Each identifier holds at most 129 bytes of UTF-8.
#include <kelntk32/records.h>
#include <kelnui/propertysheet.h>

#include <project/dialogs/tracksheetrules.h>

namespace project {

class CPVDSet : public ui::PropertyPage {
 public:
  static const int IDD;  // IDD_PVD_SET

  CPVDSet();

  void LoadParams(const TrackParams_t& params, bool udfOnly);
  // The identifiers; nothing else of the record.
  void StoreParams(TrackParams_t& params) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  TrackIdentifiers ids_;
  bool udfOnly_ = false;
};

}  // namespace project
