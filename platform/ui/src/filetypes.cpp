#include <kelnui/filetypes.h>

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

#include <map>
#include <tuple>

namespace ui {

namespace {

QMimeType typeOf(const std::string& name, UINT attributes) {
  QMimeDatabase db;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    return db.mimeTypeForName(QStringLiteral("inode/directory"));
  // By the name alone: the file need not exist, and one that does is not read.
  return db.mimeTypeForFile(QString::fromStdString(name), QMimeDatabase::MatchExtension);
}

QIcon iconOf(const QMimeType& type, bool directory, bool open) {
  QFileIconProvider provider;
  if (directory) {
    QIcon themed = open ? QIcon::fromTheme(QStringLiteral("folder-open")) : QIcon();
    return themed.isNull() ? provider.icon(QAbstractFileIconProvider::Folder) : themed;
  }
  QIcon icon = QIcon::fromTheme(type.iconName());
  if (icon.isNull())
    icon = QIcon::fromTheme(type.genericIconName());
  return icon.isNull() ? provider.icon(QAbstractFileIconProvider::File) : icon;
}

struct Lists {
  ImageList small, large;
  // One image per type, directory and open state, shared by every name of the type.
  std::map<std::tuple<QString, bool, bool>, int> indexes;
};

Lists& lists() {
  static Lists l = [] {
    Lists made;
    // Refused only for a size that is not positive.
    (void)made.small.Create(16, 16);
    (void)made.large.Create(32, 32);
    return made;
  }();
  return l;
}

}  // namespace

ImageList SystemImageList(bool small) {
  return small ? lists().small : lists().large;
}

int GetFileIconIndex(const std::string& name, UINT attributes, bool, bool open) {
  const bool directory = attributes & FILE_ATTRIBUTE_DIRECTORY;
  const QMimeType type = typeOf(name, attributes);
  Lists& l = lists();
  const auto key = std::make_tuple(type.name(), directory, directory && open);
  auto it = l.indexes.find(key);
  if (it != l.indexes.end())
    return it->second;
  // Both sizes get the image, so an index means the same type in either list.
  const QIcon icon = iconOf(type, directory, open);
  int index = l.small.Add(icon);
  l.large.Add(icon);
  l.indexes.emplace(key, index);
  return index;
}

std::string GetFileTypeName(const std::string& name, UINT attributes) {
  return typeOf(name, attributes).comment().toStdString();
}

}  // namespace ui
