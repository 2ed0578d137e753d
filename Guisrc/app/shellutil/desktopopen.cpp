#include <app/shellutil/desktopopen.h>
#include <kelnaw32/wholefile.h>

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdlib>

namespace app {

namespace {

// An environment variable's folders, or `fallback` when it is unset or empty.
QStringList folders(const char* variable, const QString& fallback) {
  const char* value = std::getenv(variable);
  const QString list = value && *value ? QString::fromLocal8Bit(value) : fallback;
  return list.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString home() {
  const char* value = std::getenv("HOME");
  return value ? QString::fromLocal8Bit(value) : QString();
}

// The data folders, the user's first.
QStringList dataFolders() {
  QStringList out = folders("XDG_DATA_HOME", home() + QStringLiteral("/.local/share"));
  out += folders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
  return out;
}

QStringList configFolders() {
  QStringList out = folders("XDG_CONFIG_HOME", home() + QStringLiteral("/.config"));
  out += folders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
  return out;
}

// The lines of the text file `path`, trimmed; none when it cannot be read
// (a FIFO or a device put there is never waited on).
QStringList textLines(const QString& path) {
  std::string text;
  if (!keln::readWholeFile(path.toStdString(), keln::kMaxTextBytes, text, keln::FileLinks::Follow))
    return {};
  QStringList lines =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).split(QLatin1Char('\n'));
  for (QString& line : lines)
    line = line.trimmed();
  return lines;
}

// The lines of `group` in a desktop entry or a mimeapps.list, as key and value.
QList<std::pair<QString, QString>> groupLines(const QString& path, const QString& group) {
  QList<std::pair<QString, QString>> out;
  bool inGroup = false;
  for (const QString& line : textLines(path)) {
    if (line.startsWith(QLatin1Char('['))) {
      inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (inGroup && eq > 0)
      out.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
  }
  return out;
}

bool listsType(const QString& list, const QStringList& types) {
  for (const QString& entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (types.contains(entry.trimmed(), Qt::CaseInsensitive))
      return true;
  return false;
}

// A desktop entry under an applications folder that declares one of `types`
// and is not hidden.
bool entryDeclares(const QStringList& types) {
  for (const QString& data : dataFolders()) {
    QDirIterator it(data + QStringLiteral("/applications"), {QStringLiteral("*.desktop")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      bool declares = false, hidden = false;
      for (const auto& [key, value] : groupLines(it.next(), QStringLiteral("Desktop Entry"))) {
        if (key == QLatin1String("MimeType"))
          declares = listsType(value, types);
        else if (key == QLatin1String("Hidden"))
          hidden = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
      }
      if (declares && !hidden)
        return true;
    }
  }
  return false;
}

// A desktop entry of that id in an applications folder; "a-b.desktop" may
// lie in a folder "a" as "b.desktop".
bool entryExists(const QString& id) {
  for (const QString& data : dataFolders()) {
    const QString folder = data + QStringLiteral("/applications/");
    if (QFile::exists(folder + id))
      return true;
    for (qsizetype dash = id.indexOf(QLatin1Char('-')); dash > 0;
         dash = id.indexOf(QLatin1Char('-'), dash + 1)) {
      QString nested = id;
      nested[dash] = QLatin1Char('/');
      if (QFile::exists(folder + nested))
        return true;
    }
  }
  return false;
}

bool associationNames(const QStringList& types) {
  QStringList lists;
  for (const QString& config : configFolders())
    lists << config + QStringLiteral("/mimeapps.list");
  for (const QString& data : dataFolders())
    lists << data + QStringLiteral("/applications/mimeapps.list")
          << data + QStringLiteral("/applications/defaults.list");
  for (const QString& list : lists)
    for (const QString& group :
         {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")})
      for (const auto& [key, value] : groupLines(list, group))
        if (types.contains(key, Qt::CaseInsensitive))
          for (const QString& id : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (entryExists(id.trimmed()))
              return true;
  return false;
}

bool mailcapNames(const QStringList& types) {
  const QStringList files =
      folders("MAILCAPS", home() + QStringLiteral("/.mailcap:/etc/mailcap:/usr/etc/mailcap:"
                                                  "/usr/local/etc/mailcap"));
  for (const QString& path : files) {
    for (const QString& line : textLines(path)) {
      if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        continue;
      const QString type = line.section(QLatin1Char(';'), 0, 0).trimmed();
      const QString group = type.section(QLatin1Char('/'), 0, 0) + QStringLiteral("/*");
      for (const QString& wanted : types)
        if (type.compare(wanted, Qt::CaseInsensitive) == 0 ||
            (type.endsWith(QLatin1String("/*")) &&
             wanted.startsWith(group.chopped(1), Qt::CaseInsensitive)))
          return true;
    }
  }
  return false;
}

bool desktopOpen(const std::string& path, const std::string& mimeType) {
  std::string type = mimeType;
  std::vector<std::string> also;
  const QMimeDatabase db;
  const QMimeType found = mimeType.empty() ? db.mimeTypeForFile(QString::fromStdString(path))
                                           : db.mimeTypeForName(QString::fromStdString(mimeType));
  if (found.isValid() && !found.isDefault()) {
    if (type.empty())
      type = found.name().toStdString();
    for (const QString& t : found.aliases() + found.allAncestors())
      also.push_back(t.toStdString());
  }
  // A type nobody can tell is left to the desktop's opener.
  if (!type.empty() && !DesktopListsProgramFor(type, also))
    return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

DesktopOpener& opener() {
  static DesktopOpener current;
  return current;
}

}  // namespace

bool OpenWithDesktop(const std::string& path, const std::string& mimeType) {
  return opener() ? opener()(path) : desktopOpen(path, mimeType);
}

void SetDesktopOpener(DesktopOpener replacement) {
  opener() = std::move(replacement);
}

bool DesktopListsProgramFor(const std::string& mimeType,
                            const std::vector<std::string>& alsoTypes) {
  QStringList types{QString::fromStdString(mimeType)};
  for (const std::string& t : alsoTypes)
    types << QString::fromStdString(t);
  // application/octet-stream is every file's ancestor: a program for it
  // says nothing of this type.
  types.removeAll(QStringLiteral("application/octet-stream"));
  const char* browser = std::getenv("BROWSER");
  return entryDeclares(types) || associationNames(types) || mailcapNames(types) ||
         (browser && *browser);
}

}  // namespace app
