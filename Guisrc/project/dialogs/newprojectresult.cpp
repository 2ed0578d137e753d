/*
 * Turns the new-project wizard's controls and option pages into its result: the document choices,
 * two generator parameter sets, and the settings values that OK changes, and then writes those
 * values into the GUI settings. MapWizardResult reads a page only when OptionsOfType says the
 * project type has it, so the records of pages that do not apply are ignored.
 */
#include <project/dialogs/newprojectresult.h>

#include <app/settings/guisettings.h>
#include <kelnaw32/utf8.h>

#include <algorithm>

#include <project/dialogs/newprojecttables.h>
#include <project/model/projectrules.h>

namespace project {

namespace {

// Unix r-x for everyone: what a disc without Rock Ridge shows.
constexpr uint32_t kNeutralMode = 0555;

}  // namespace

WizardResult MapWizardResult(const WizardControls& c, const WizardPages& pages,
                             const GenParams_t& start) {
  const ProjectTypeOptions o = OptionsOfType(c.projectType);
  WizardResult r;
  NewProjectChoices& ch = r.choices;
  ch.projectType = c.projectType;
  ch.trackMethod = 0;
  ch.bootable = o.bootAllowed && c.bootChecked;
  ch.offlineFormatting = c.offlineChecked && o.offlineOffered;
  ch.css = c.cssChecked && o.cssOffered;
  // Where padding is not offered, it is always on.
  ch.padTo1GB = o.padOffered ? c.padChecked : true;
  ch.discAtOnce = true;
  ch.name = c.name;
  ch.folder = c.folder;
  ch.mediumCapacity = c.capacity;
  r.cdText = o.cdTextDefault;

  GenParams_t gp = start;
  if (o.isoOptions) {
    const NewPrjISOSettings_t& iso = pages.iso;
    gp.IsoJolietHandling = static_cast<uint32_t>(iso.nameHandling);
    // Ids and modes come from the page only when Rock Ridge is both allowed and chosen; otherwise
    // the start values stay in gp.
    if (o.rockRidgeAllowed && iso.rockRidge) {
      gp.DefaultGID = static_cast<uint32_t>(iso.groupId);
      gp.DefaultUID = static_cast<uint32_t>(iso.ownerId);
      gp.DefaultDirMode = static_cast<uint32_t>(iso.dirMode);
      gp.DefaultFileMode = static_cast<uint32_t>(iso.fileMode);
      gp.AddRockRidgeInfo = 1;
    } else {
      gp.AddRockRidgeInfo = 0;
    }
    ch.optimizeForAdding = o.optimizeOffered && iso.optimizeForAdding;
  } else {
    gp.AddRockRidgeInfo = 0;
  }
  if (o.udfOptions) {
    ch.trackMethod = pages.udf.trackMethod;
    gp.UDFVersion = static_cast<uint16_t>(pages.udf.dataVersion);
  }
  // The boot record is copied whenever the type allows booting, even with the boot box unchecked.
  if (o.bootAllowed)
    r.boot = pages.boot;
  if (o.audioOptions) {
    const NewPrjAudioSettings_t& a = pages.audio;
    ch.discAtOnce = a.discAtOnce != 0;
    r.audioDiscAtOnce = ch.discAtOnce;
    // Track at once leaves the pregap and CD-Text optionals unset, so the stored settings keep
    // their values; mixed-mode types never set the CD-Text default.
    if (ch.discAtOnce) {
      r.cdText = a.cdText != 0;
      r.pregap = a.pregap;
      if (!IsMixedModeType(c.projectType))
        r.audioCDText = r.cdText;
      r.audioPregap = r.pregap;
    }
  }
  r.saved = gp;
  // With Rock Ridge off, saved keeps gp's ids and modes while engine gets 0 ids and 0555, e.g. a
  // start UID of 1000 is saved but the engine sees 0.
  if (gp.AddRockRidgeInfo == 0) {
    gp.DefaultGID = 0;
    gp.DefaultUID = 0;
    gp.DefaultDirMode = kNeutralMode;
    gp.DefaultFileMode = kNeutralMode;
  }
  r.engine = gp;
  return r;
}

void ApplyWizardSettings(const WizardResult& r, int mediumClass, app::SGuiSettings& s) {
  if (r.boot) {
    keln::copyField(s.BootImagePath, r.boot->path);
    s.BootMediaType = r.boot->mediaType;
  }
  if (r.audioDiscAtOnce)
    s.AudioWriteDAO = *r.audioDiscAtOnce;
  if (r.audioCDText)
    s.AudioAddCDText = *r.audioCDText;
  if (r.audioPregap)
    s.AudioPregap = *r.audioPregap;
  s.ProjectType = r.choices.projectType;
  const int32_t size = static_cast<int32_t>(r.choices.mediumCapacity);
  // The capacity becomes the default size of the given medium class; any unknown class counts as
  // CD.
  switch (mediumClass) {
    case MEDIUM_DVD:
      s.DefVolSizeDVD = size;
      break;
    case MEDIUM_HDDVD:
      s.DefVolSizeHDDVD = size;
      break;
    case MEDIUM_BD:
      s.DefVolSizeBD = size;
      break;
    default:
      s.DefVolSizeCD = size;
      break;
  }
}

}  // namespace project
