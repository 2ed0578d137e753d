#pragma once
// CJukeboxResizeBar: the main frame's Jukebox docking bar; the jukebox
// control dialog fills it.
#include <app/common/dialogbar.h>
#include <jukebox/jukeboxctrldlg.h>

namespace jukebox {

class CJukeboxResizeBar : public app::CDialogBar<CJukeboxCtrlDlg> {};

}  // namespace jukebox
