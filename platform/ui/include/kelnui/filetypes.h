#pragma once
// The desktop's file types as the system image list shows them: an icon by
// index and a type name, found from a file name alone (no file needs to
// exist), through Qt's file icon provider and the shared MIME database.
// The indexes are the program's own, stable while it runs.
#include <kelnui/imagelist.h>
#include <kelnui/wintypes.h>

#include <string>

namespace ui {

// The attributes a lookup takes.
constexpr UINT FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr UINT FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr UINT FILE_ATTRIBUTE_NORMAL = 0x80;

// The program's one list of the desktop's type icons: 16 pixels when
// small, 32 otherwise. Controls showing these indexes take this list.
ImageList SystemImageList(bool small);

// The index in SystemImageList(small) of the icon of a name with these
// attributes; `open` asks for an open folder's picture.
int GetFileIconIndex(const std::string& name, UINT attributes, bool small, bool open = false);

// The type name of a name: the MIME database's description of its type by
// the name, a folder's for a directory.
std::string GetFileTypeName(const std::string& name, UINT attributes);

}  // namespace ui
