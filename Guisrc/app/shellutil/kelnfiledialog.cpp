/*
 * Copies the dialog's settings into a ui::FileRequest, hands it to the file service's ChooseFiles,
 * and keeps the paths it answers. The constructor only stores its arguments, and the setters
 * change what the next DoModal sends.
 */
#include <app/shellutil/kelnfiledialog.h>
#include <kelnui/services.h>

namespace app {

CKelnFileDialog::CKelnFileDialog(bool openDialog, std::string title, std::string locationLabel,
                                 std::string okLabel, ui::Wnd* parent, std::string filter,
                                 std::string defaultFileName, std::string defaultExt,
                                 unsigned flags)
    : open_(openDialog),
      title_(std::move(title)),
      locationLabel_(std::move(locationLabel)),
      okLabel_(std::move(okLabel)),
      parent_(parent),
      filter_(std::move(filter)),
      fileName_(std::move(defaultFileName)),
      defaultExt_(std::move(defaultExt)),
      flags_(flags) {}

int CKelnFileDialog::DoModal() {
  ui::FileRequest r;
  r.open = open_;
  // Multiple selection applies only to open dialogs, and the overwrite prompt only to save
  // dialogs.
  r.multiple = open_ && (flags_ & OFN_ALLOWMULTISELECT);
  r.overwritePrompt = !open_ && (flags_ & OFN_OVERWRITEPROMPT);
  // The chooser is titled with its command ("Restore File", "Create
  // Logfile"), never with the toolkit's "Save As" or "Open".
  r.title = title_;
  r.defaultExt = defaultExt_;
  r.fileName = fileName_;
  r.filter = filter_;
  r.initialDir = initialDir_;
  r.acceptLabel = okLabel_;
  r.filterIndex = filterIndex_;
  // The service reports the filter in use through this local. It is copied back only when files
  // were chosen, so a cancel keeps the old index.
  int chosenFilter = filterIndex_;
  r.chosenFilterIndex = &chosenFilter;
  // Without a parent the chooser gets a null window handle.
  paths_ = ui::Services().files->ChooseFiles(parent_ ? parent_->GetSafeHwnd() : nullptr, r);
  // An empty answer counts as Cancel. paths_ is still replaced, so GetPathName then gives "".
  if (paths_.empty())
    return ui::IDCANCEL;
  filterIndex_ = chosenFilter;
  return ui::IDOK;
}

}  // namespace app
