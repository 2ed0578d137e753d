#include <kelnui/filedrop.h>

#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

namespace ui {

namespace {

const char kUriList[] = "text/uri-list";
const char kGnomeFiles[] = "x-special/gnome-copied-files";

// A file URL of this machine as its local path; empty for anything else.
std::string localPathOf(const QUrl& url) {
  if (!url.isValid() || url.scheme() != QLatin1String("file"))
    return {};
  // A host names the machine the file is on; another machine's file is no
  // file here, whatever a path of the same name holds.
  const QString host = url.host();
  if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0 &&
      host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0)
    return {};
  const QString path = url.path(QUrl::FullyDecoded);
  return path.startsWith('/') ? path.toStdString() : std::string();
}

// The URIs of a list of lines, one a line; lines from `first` on.
std::vector<std::string> pathsOfLines(const QByteArray& data, int first) {
  std::vector<std::string> paths;
  const QList<QByteArray> lines = data.split('\n');
  for (int i = first; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith('#'))
      continue;
    const std::string path = localPathOf(QUrl::fromEncoded(line));
    if (!path.empty())
      paths.push_back(path);
  }
  return paths;
}

}  // namespace

std::vector<std::string> LocalFilesOf(const QMimeData* mime) {
  if (!mime)
    return {};
  if (mime->hasFormat(kUriList)) {
    std::vector<std::string> paths = pathsOfLines(mime->data(kUriList), 0);
    if (!paths.empty())
      return paths;
  }
  // Its first line says "copy" or "cut"; the files follow.
  if (mime->hasFormat(kGnomeFiles))
    return pathsOfLines(mime->data(kGnomeFiles), 1);
  return {};
}

bool AcceptAsCopy(QDropEvent* e) {
  if (!(e->possibleActions() & Qt::CopyAction)) {
    e->ignore();
    return false;
  }
  e->setDropAction(Qt::CopyAction);
  e->accept();
  return true;
}

std::vector<std::string> FileDropTarget::Handle(QEvent* e, bool taking) {
  switch (e->type()) {
    case QEvent::DragEnter:
      offered_ = LocalFilesOf(static_cast<QDropEvent*>(e)->mimeData());
      [[fallthrough]];
    case QEvent::DragMove: {
      auto* d = static_cast<QDropEvent*>(e);
      // Only files of this machine; anything else shows the no-drop cursor.
      if (!taking || offered_.empty() || !AcceptAsCopy(d))
        d->ignore();
      return {};
    }
    case QEvent::DragLeave:
      offered_.clear();
      return {};
    case QEvent::Drop: {
      auto* d = static_cast<QDropEvent*>(e);
      std::vector<std::string> paths = LocalFilesOf(d->mimeData());
      if (paths.empty())
        paths = std::move(offered_);
      offered_.clear();
      if (!taking || paths.empty() || !AcceptAsCopy(d)) {
        d->ignore();
        return {};
      }
      return paths;
    }
    default:
      return {};
  }
}

}  // namespace ui
