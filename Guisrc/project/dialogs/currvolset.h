#pragma once
// CCurrVolSet: the track property sheet's page of a data track's file
// loading options: hidden and system files, the archive bit, a start
// sector per file, the deepest folder nesting (1 to 24), the name handling
// (shown, not changed; not for a UDF track) and, on a Rock Ridge track, the
// default permissions and owner and group ids of files and folders. Without
// Rock Ridge those values are hidden, never checked, and go back as read.
#include <kelntk32/records.h>
#include <kelnui/propertysheet.h>

#include <cstdint>

namespace project {

class CCurrVolSet : public ui::PropertyPage {
 public:
  static const int IDD;  // IDD_CURR_VOL_SET

  CCurrVolSet();

  void LoadParams(const TrackParams_t& params, bool udf);
  // The options, the nesting level, the nine permission bits of the modes
  // and the ids; never the name handling, the Rock Ridge flag or anything
  // else.
  void StoreParams(TrackParams_t& params) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  void ShowRockRidgeControls(bool show);

  int loadHidden_ = 0, loadSystem_ = 0, archiveOnly_ = 0, archiveReset_ = 0, startSector_ = 0;
  int makeHidden_ = 0;
  uint32_t nesting_ = 0;
  uint32_t nameHandling_ = 1;
  uint32_t fileMode_ = 0, dirMode_ = 0;
  int32_t owner_ = 0, group_ = 0;
  bool rockRidge_ = false;
  bool udf_ = false;
};

}  // namespace project
