/*
 * Reads folders from disk through Qt and turns them into ShellEntry values. ListFolder asks QDir
 * for folders, and for files unless foldersOnly is set. It drops files that MatchesFilter rejects
 * and sorts the rest with byName. CleanPath and ParentFolder work on absolute paths separated by
 * '/', and CreateNewFolder picks its name through NewFolderName.
 */
#include <controls/shell/shellfolders.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace keln::controls {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// Folders sort before files. Names compare without case, and names equal that way fall back to a
// byte comparison so the order is total, for example "B" before "b".
bool byName(const ShellEntry& a, const ShellEntry& b) {
  if (a.folder != b.folder)
    return a.folder;
  const int c = QString::compare(q(a.name), q(b.name), Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a.name < b.name;
}

}  // namespace

bool MatchesFilter(const std::string& name, const std::string& patterns) {
  // Empty pieces are skipped, so "" or ";;" means no patterns, and every name matches.
  const QStringList list = q(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (list.isEmpty())
    return true;
  for (const QString& p : list) {
    // Each pattern is a shell wildcard matched against the whole name. Surrounding spaces are
    // trimmed, so "*.wav; *.mp3" works.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p.trimmed()),
                                QRegularExpression::CaseInsensitiveOption);
    if (re.match(q(name)).hasMatch())
      return true;
  }
  return false;
}

std::vector<ShellEntry> ListFolder(const std::string& folder, const ListOptions& options) {
  std::vector<ShellEntry> out;
  QDir dir(q(folder));
  if (!dir.exists() || !dir.isReadable())
    return out;
  QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
  if (!options.foldersOnly)
    filters |= QDir::Files;
  if (options.hidden)
    filters |= QDir::Hidden;
  for (const QFileInfo& info : dir.entryInfoList(filters, QDir::Unsorted)) {
    ShellEntry e;
    e.name = info.fileName().toStdString();
    e.path = info.absoluteFilePath().toStdString();
    e.folder = info.isDir();
    // Only files are tested against the filter; folders always stay.
    if (!e.folder && !MatchesFilter(e.name, options.filter))
      continue;
    e.hidden = info.isHidden();
    e.size = e.folder ? 0 : static_cast<uint64_t>(info.size());
    e.modified = info.lastModified().toSecsSinceEpoch();
    out.push_back(std::move(e));
  }
  // QDir returns the entries unsorted; byName gives the order.
  std::sort(out.begin(), out.end(), byName);
  return out;
}

bool HasSubfolders(const std::string& folder, bool hidden) {
  QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
  if (hidden)
    filters |= QDir::Hidden;
  QDirIterator it(q(folder), filters);
  // Only the first hit is needed; a missing or unreadable folder gives false.
  return it.hasNext();
}

std::string CleanPath(const std::string& path) {
  if (path.empty())
    return {};
  // A relative path resolves against the current directory.
  return QDir::cleanPath(QDir(q(path)).absolutePath()).toStdString();
}

std::string ParentFolder(const std::string& path) {
  const std::string clean = CleanPath(path);
  if (clean.empty() || clean == "/")
    return {};
  const size_t slash = clean.rfind('/');
  // A slash at index 0, as in "/a", gives "/" as the parent.
  return slash == 0 ? "/" : clean.substr(0, slash);
}

std::string NewFolderName(const std::string& parent, const std::string& base) {
  const QDir dir(q(parent));
  QString name = q(base);
  // Tries base, then "base (2)", "base (3)" and so on: with "New" and "New (2)" taken, the result
  // is "New (3)".
  for (int n = 2; dir.exists(name); ++n)
    name = QStringLiteral("%1 (%2)").arg(q(base)).arg(n);
  return name.toStdString();
}

std::string CreateNewFolder(const std::string& parent, const std::string& base) {
  QDir dir(q(parent));
  const QString name = q(NewFolderName(parent, base));
  // A parent that is missing, or a name that cannot be made, gives an empty path.
  if (!dir.exists() || !dir.mkdir(name))
    return {};
  return QDir::cleanPath(dir.absoluteFilePath(name)).toStdString();
}

}  // namespace keln::controls
