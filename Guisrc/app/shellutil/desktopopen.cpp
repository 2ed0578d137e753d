#include <app/shellutil/desktopopen.h>

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace app {

namespace {

bool desktopOpen(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

DesktopOpener& opener() {
  static DesktopOpener current = desktopOpen;
  return current;
}

}  // namespace

bool OpenWithDesktop(const std::string& path) {
  return opener()(path);
}

void SetDesktopOpener(DesktopOpener replacement) {
  opener() = replacement ? std::move(replacement) : DesktopOpener(desktopOpen);
}

}  // namespace app
