/*
 * Draws the project views' node pictures in code and runs their context menus from item tables.
 * ProjectNodeImages paints each picture with QPainter into a 16 by 16 transparent pixmap through
 * drawPicture and adds them in index order, so a picture's place in the image list is the index it
 * was drawn for. ShowViewMenu turns a table of ids and texts into a one-entry menu resource, greys
 * the ids it is given, and tracks the popup at a screen point for the owner window.
 */
#include <project/views/viewmenus.h>

#include <kelnui/menu.h>

#include <QPainter>
#include <QPixmap>

#include <app/common/apptexts.h>

namespace project {

namespace {

// The pixmap is filled transparent before any case runs, so an index that matches no case comes
// back as an empty, fully transparent picture. Indexes 0 and 1 are the closed and open folder; the
// other cases go by the node kind constants.
QPixmap drawPicture(int index) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  auto folder = [&](bool open) {
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 6, 2);
    if (open) {
      p.setBrush(QColor(252, 228, 140));
      // The open folder adds a lighter front flap drawn over the body, slanted from (3,7)-(15,7)
      // at the top to (1,14)-(13,14) at the bottom.
      p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)}));
    }
  };
  auto disc = [&] {
    p.setPen(QColor(96, 96, 112));
    p.setBrush(QColor(192, 192, 208));
    p.drawEllipse(1, 1, 14, 14);
    p.setBrush(Qt::white);
    p.drawEllipse(6, 6, 4, 4);
  };
  auto camera = [&](int x, int y) {
    p.setPen(Qt::black);
    p.setBrush(QColor(64, 64, 64));
    p.drawRect(x, y + 1, 6, 4);
    p.drawRect(x + 2, y, 2, 1);
  };
  switch (index) {
    case 0:
    case 1:
      folder(index == 1);
      break;
    case kNodeRoot:
      disc();
      break;
    case kNodeDataTrack:
      disc();
      p.setPen(Qt::black);
      p.setBrush(Qt::white);
      p.drawRect(8, 7, 6, 8);
      break;
    case kNodeAudioTrack:
      disc();
      p.setPen(QPen(Qt::black, 1.5));
      p.drawLine(13, 7, 13, 13);
      p.setBrush(Qt::black);
      p.drawEllipse(9, 12, 4, 3);
      break;
    case kNodeVideoTrack:
      disc();
      camera(9, 10);
      break;
    case kNodeVcdTrack:
      folder(false);
      camera(8, 9);
      break;
    case kNodeVcdPlayTrack:
      p.setPen(Qt::black);
      p.setBrush(Qt::white);
      p.drawRect(2, 1, 10, 14);
      camera(8, 9);
      break;
    default:
      break;
  }
  return picture;
}

}  // namespace

ui::ImageList ProjectNodeImages() {
  ui::ImageList images;
  (void)images.Create(16, 16, 10, 1);  // refused only for no size
  // Adding in order 0 to 9 keeps list position equal to the drawPicture index, so picture i is the
  // one drawn by case i.
  for (int i = 0; i < 10; ++i)
    images.Add(drawPicture(i));
  return images;
}

void ShowViewMenu(const char* name, const std::vector<ViewMenuItem>& items,
                  const std::vector<int>& greyed, QPoint screen, ui::Wnd* owner) {
  std::vector<ui::MenuItemTemplate> entries;
  for (const ViewMenuItem& item : items)
    entries.push_back({item.id, item.text ? app::UiText(item.text) : item.literal, {}});
  ui::Menu menu;
  (void)menu.LoadMenu({{0, name, std::move(entries)}});  // a table always makes a menu
  ui::Menu popup = menu.GetSubMenu(0);
  // Items are greyed by command id rather than by position, so the order of `greyed` does not
  // matter and an id not in the menu changes nothing.
  for (int id : greyed)
    popup.EnableMenuItem(static_cast<ui::UINT>(id), ui::MF_BYCOMMAND | ui::MF_GRAYED);
  popup.TrackPopupMenu(ui::TPM_LEFTALIGN | ui::TPM_RIGHTBUTTON, screen.x(), screen.y(), owner);
}

}  // namespace project
