// The disc copy dialog's image copy: the disc an image needs and the
// recorders that write it, the check of the disc loaded for it, and the
// choices a copy that was not made keeps for the next offer.
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnaw32/kelnaw32.h>
#include <kelntk32/engine.h>
#include <kelnui/listctrl.h>

#include <algorithm>
#include <filesystem>

#include <devices/devicemanager.h>
#include <discops/copydiscdlg.h>
#include <discops/copydischost.h>
#include <discops/discopsids.h>

namespace discops {

namespace {

RecorderMedia mediaOf(const CRecorder& r) {
  RecorderMedia m;
  m.cd = r.mf_CanWriteCD() != 0;
  m.dvd = r.mf_CanWriteDVD() != 0;
  m.dvdDualLayer = r.mf_CanWriteDVDR_DL() || r.mf_CanWriteDVDPR_DL();
  m.hdDvd = r.mf_CanWriteHDDVDAny() != 0;
  m.hdDvdDualLayer = r.mf_CanWriteHDDVDR_DL() || r.mf_CanWriteHDDVDRW_DL();
  m.bd = r.mf_CanWriteBDAny() != 0;
  return m;
}

// The volume path as the volume list names it: with its ".vol".
bool sameVolume(const char* listed, const std::string& path) {
  if (st_stricmp(listed, path.c_str()) == 0)
    return true;
  return st_stricmp(listed, (path + ".vol").c_str()) == 0;
}

}  // namespace

void CCopyDiscDlg::LookUpImage() {
  CKELNApi* api = host_.Api();
  if (!api || volumePath_.empty())
    return;
  TKError_t err{};
  // The engine lists the volumes of its working folder, where it also
  // writes the volume from.
  const std::filesystem::path volume(volumePath_);
  if (volume.has_parent_path() &&
      !api->mf_SetCurrentWorkingDirectory(volume.parent_path().c_str(), &err))
    return;
  _TKVDirVolumeInfo_t* list = nullptr;
  if (!api->mf_VDir(&list, &err))
    return;
  for (const _TKVDirVolumeInfo_t* e = list; e; e = e->Next) {
    if (!sameVolume(e->VolumePath, volumePath_))
      continue;
    imageVolume_ = std::make_unique<_TKVDirVolumeInfo_t>(*e);
    imageVolume_->Next = nullptr;
    imageDisc_ = ImageDiscOf(e->VolumeFlags, e->VolumeSize);
    return;
  }
}

bool CCopyDiscDlg::CanWriteImage(CRecorder* recorder) const {
  if (!recorder)
    return false;
  const RecorderMedia media = mediaOf(*recorder);
  if (!imageDisc_)
    return media.cd || media.dvd;
  return CanHoldImage(media, *imageDisc_);
}

bool CCopyDiscDlg::CheckCopyDisc(CRecorder* destination, const TKCDDescr_t* trackList) {
  CopySource source;
  switch (mode_) {
    case CopyDiscMode::Disc:
      source.trackList = trackList;
      break;
    case CopyDiscMode::Image:
      source.volume = imageVolume_.get();
      break;
    case CopyDiscMode::Ddp:
      source.ddpFolder = ddpFolder_.c_str();
      source.ddpSecondFolder = ddpSecondFolder_.c_str();
      break;
  }
  // Without what is written (an image's volume missing from the list) the
  // write itself meets the disc and says what it found.
  if (!source.volume && !source.trackList && !source.ddpFolder)
    return true;
  return host_.CheckDiscForCopy(destination, source);
}

void CCopyDiscDlg::TellWantedDisc(CRecorder* destination, const TKCDDescr_t* trackList) {
  PrjMediaType_t medium = PRJ_MEDIA_NOT_SET;
  uint32_t sectors = 0;
  switch (mode_) {
    case CopyDiscMode::Disc:
      if (trackList)
        medium = CKELNApi::mf_CDDescrFlagsToPrjMediaType(trackList->DescrFlags);
      break;
    case CopyDiscMode::Image:
      if (imageDisc_) {
        medium = imageDisc_->medium;
        sectors = static_cast<uint32_t>(imageDisc_->sectors);
      }
      break;
    case CopyDiscMode::Ddp: {
      // The set says which disc it is for; a set that cannot be read is
      // reported by the disc check after the tray closes.
      uint32_t flags = 0;
      TKError_t err{};
      if (host_.Api() && tk_getddpinfo(host_.Api()->mf_GetCommandMode(), &err, &flags,
                                       ddpFolder_.c_str(), ddpSecondFolder_.c_str()))
        medium = CKELNApi::mf_CDDescrFlagsToPrjMediaType(flags);
      break;
    }
  }
  // The wish only helps: a drive that does not take it reads whatever disc
  // the user loads, and the disc check looks at that.
  TKError_t err{};
  if (medium != PRJ_MEDIA_NOT_SET)
    (void)destination->mf_SetWantedDisc(medium, sectors, &err);
}

void CCopyDiscDlg::RecordChoices(const std::vector<int>& ticked) {
  choices_ = CopyChoices{};
  choices_.strategy = strategy_;
  choices_.copies = copies_;
  choices_.testFirst = testFirst_;
  if (strategy_ == CopyStrategy::MultipleDevices) {
    for (int item : ticked)
      choices_.destinations.push_back(RecorderName(RecorderOfItem(item)));
  } else if (const int item = SelectedDestination(); item >= 0) {
    choices_.destinations.push_back(RecorderName(RecorderOfItem(item)));
  }
}

void CCopyDiscDlg::RestoreChoices() {
  if (!kept_)
    return;
  const CopyChoices kept = *kept_;
  ui::ListCtrl strategies = ListView(IDC_COPY_DISC_STRATEGIES);
  for (int i = 0; i < strategies.GetItemCount(); ++i)
    if (static_cast<CopyStrategy>(strategies.GetItemData(i)) == kept.strategy)
      (void)strategies.SetItemState(i, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,  // a row
                                    ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  SetDlgItemText(IDC_COPY_DISC_COPIES, std::to_string(kept.copies));
  testFirst_ = kept.testFirst;
  CheckDlgButton(IDC_COPY_DISC_TEST, testFirst_ ? 1 : 0);
  ui::ListCtrl list = ListView(IDC_COPY_DISC_DESTINATIONS);
  for (int i = 0; i < list.GetItemCount(); ++i) {
    const bool chosen = std::find(kept.destinations.begin(), kept.destinations.end(),
                                  RecorderName(RecorderOfItem(i))) != kept.destinations.end();
    // A row of the list.
    if (strategy_ == CopyStrategy::MultipleDevices)
      (void)list.SetCheck(i, chosen);
    else if (chosen)
      (void)list.SetItemState(i, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                              ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  }
}

}  // namespace discops
