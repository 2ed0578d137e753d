#pragma once
// The controls both DDP dialogs share: the set name checked against its
// folder with a coloured note, and the delivery options (send with FTP,
// automatically, zipped, with a password) with their enabling rules.
#include <kelnui/dialog.h>
#include <kelnui/dlgtemplate.h>
#include <kelnui/label.h>

#include <optional>
#include <string>
#include <vector>

#include <shell/mastering/ddpnames.h>

namespace shell {

// The longest zip password the dialogs take.
inline constexpr int kZipPasswordMax = 79;

struct SetNameControls {
  int folder;  // the edit with the destination folder
  int name;    // the set-name edit
};

// Checks the name against the folder, shows the problem in red in `note`
// (emptied in black when there is none) and enables OK only without one.
SetNameProblem ShowSetNameCheck(ui::Dialog& dlg, ui::CLabel& note, const SetNameControls& ids);

// The destination as its field holds it: the field takes a typed path as
// well as the folder the dialog put there (proposed, or chosen with the
// Browse button), and a typed one passes the checks of the button's
// chooser. Nothing, once the user was told why the typed folder cannot be
// used (the field then has the focus).
std::optional<std::string> TakeDestination(ui::Dialog& dlg, int folderId, const std::string& put);

struct DeliveryControls {
  int send;
  int automatic;
  int zip;
  int ftpSettings;
  int password;
  int passwordLabel;
};

// The transfer group of a dialog's template at (x, y), 266 by
// kDeliveryGroupHeight dialog units: the send box with the FTP settings
// button, the automatic and zip boxes, the password's label (a hint of
// three lines ending in "ZIP password:") across the group and the password
// under it.
inline constexpr int kDeliveryGroupHeight = 96;
void AppendDeliveryTemplate(std::vector<ui::ControlTemplate>& controls, const DeliveryControls& ids,
                            int groupId, int x, int y);

// The delivery choices as the controls hold them.
struct DeliveryChoice {
  std::string zipPassword;
  bool sendFtp = false;
  bool sendAutomatically = false;
  bool zip = false;
};

// Zip ticked and sending not; the password limited; the states applied.
void InitDeliveryControls(ui::Dialog& dlg, const DeliveryControls& ids, bool ftpSettingsExist);
// At start and after every click of the send box: the automatic, zip and
// FTP settings controls follow it (FTP settings only where they exist); the
// password follows it and the zip box together.
void ApplyDeliveryStates(ui::Dialog& dlg, const DeliveryControls& ids, bool ftpSettingsExist);
// A click on the zip box (possible only while sending): the password
// follows the zip box.
void ApplyZipState(ui::Dialog& dlg, const DeliveryControls& ids);
DeliveryChoice ReadDelivery(ui::Dialog& dlg, const DeliveryControls& ids);

}  // namespace shell
