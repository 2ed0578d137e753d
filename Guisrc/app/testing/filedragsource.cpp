// keln_filedragsource: another program on the test's display that drags
// files, as a desktop file manager does. It shows a small window; a press of
// the left button in it starts a real drag (QDrag) of the files named on the
// command line, with the drop actions and the data asked for; files the
// target said it moved are deleted, as a file manager does. The test moves
// the display's pointer (the X test extension) from the window to the target
// and lets go there.
//
//   keln_filedragsource --at X,Y --actions ACTION[,ACTION]
//                       [--offer uri-list|gnome-copied-files] PATH...
//
// ACTION is copy or move; the first named is the one the source prefers
// (a file manager prefers moving within one disk).
//
// What it says on standard output, a line each:
//   ready X Y        the window is shown; (X, Y) is its centre on the screen
//   dragging         the drag has started
//   result ACTION    the drag is over: copy, move or ignore, as the target
//                    answered while the pointer was over it
//   finished         the target is done with the drop (or none came)
// It stays, answering for the data as a running program does, until its
// standard input ends.
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

struct Options {
  QPoint at{0, 0};
  Qt::DropActions actions = Qt::CopyAction;
  Qt::DropAction preferred = Qt::CopyAction;
  QString offer = "uri-list";
  QStringList paths;
};

void say(const QString& line) {
  std::fputs((line + "\n").toUtf8().constData(), stdout);
  std::fflush(stdout);
}

const char* actionName(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction:
      return "copy";
    case Qt::MoveAction:
      return "move";
    case Qt::LinkAction:
      return "link";
    default:
      return "ignore";
  }
}

QMimeData* dataFor(const Options& o) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& path : o.paths)
    urls.push_back(QUrl::fromLocalFile(path));
  if (o.offer == "gnome-copied-files") {
    // The form a GNOME file manager puts on the clipboard, and nothing else.
    QByteArray list = o.actions == Qt::MoveAction ? "cut" : "copy";
    for (const QUrl& url : urls)
      list += "\n" + url.toEncoded();
    data->setData("x-special/gnome-copied-files", list);
  } else {
    data->setUrls(urls);
  }
  return data;
}

class SourceWindow : public QWidget {
 public:
  explicit SourceWindow(Options options) : options_(std::move(options)) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setGeometry(options_.at.x(), options_.at.y(), 80, 80);
  }

 protected:
  void showEvent(QShowEvent*) override {
    QTimer::singleShot(0, this, [this] {
      const QPoint centre = mapToGlobal(rect().center());
      say(QString("ready %1 %2").arg(centre.x()).arg(centre.y()));
    });
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || dragged_)
      return;
    dragged_ = true;
    auto* drag = new QDrag(this);
    drag->setMimeData(dataFor(options_));
    // The drag's data goes once the target has said it is done with the drop
    // (or the drag was given up). Files the target moved are then deleted
    // here, as a file manager does.
    QObject::connect(drag, &QObject::destroyed, this, [this] {
      if (moved_) {
        for (const QString& path : options_.paths)
          QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
      }
      say("finished");
    });
    // Said from inside the drag's own loop, once it runs.
    QTimer::singleShot(0, this, [] { say("dragging"); });
    const Qt::DropAction result = drag->exec(options_.actions, options_.preferred);
    moved_ = result == Qt::MoveAction;
    say(QString("result ") + actionName(result));
  }

 private:
  Options options_;
  bool dragged_ = false;
  bool moved_ = false;
};

bool parse(const QStringList& args, Options* o) {
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--at" && hasValue) {
      const QStringList xy = args[++i].split(',');
      if (xy.size() != 2)
        return false;
      o->at = QPoint(xy[0].toInt(), xy[1].toInt());
    } else if (a == "--actions" && hasValue) {
      const QString v = args[++i];
      o->actions = {};
      for (const QString& name : v.split(',')) {
        const Qt::DropAction action = name == "move" ? Qt::MoveAction : Qt::CopyAction;
        if (!o->actions)
          o->preferred = action;
        o->actions |= action;
      }
    } else if (a == "--offer" && hasValue) {
      o->offer = args[++i];
    } else if (a.startsWith("--")) {
      return false;
    } else {
      o->paths.push_back(a);
    }
  }
  return !o->paths.isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Options options;
  if (!parse(app.arguments(), &options)) {
    std::fprintf(stderr,
                 "usage: keln_filedragsource --at X,Y --actions ACTION[,ACTION] "
                 "[--offer uri-list|gnome-copied-files] PATH...\n");
    return 2;
  }
  SourceWindow window(options);
  window.show();
  // Ends when the test closes its end of standard input.
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[64];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
      app.quit();
  });
  return app.exec();
}
