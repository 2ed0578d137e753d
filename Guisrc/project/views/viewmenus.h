#pragma once
// What the project tree and the track list share on screen: the pictures
// of their nodes and rows, and their context menus built from tables of
// items.
#include <kelnui/imagelist.h>

#include <QPoint>

#include <vector>

#include <project/views/treerules.h>

namespace ui {
class Wnd;
}

namespace project {

// Ten pictures of 16 by 16 pixels by node kind (TreeNodeKind): closed and
// open folder, the disc, and the disc with a document, a note or a camera;
// the Video CD tracks a folder and a page with a camera.
ui::ImageList ProjectNodeImages();

// Shows a popup of `items`, labelled from the UI texts, at a screen point
// for `owner`, with `greyed` greyed on top of the commands' own rules.
void ShowViewMenu(const char* name, const std::vector<ViewMenuItem>& items,
                  const std::vector<int>& greyed, QPoint screen, ui::Wnd* owner);

}  // namespace project
