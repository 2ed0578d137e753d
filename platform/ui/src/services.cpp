// The real UI services over Qt.
#include <kelnui/dialog.h>
#include <kelnui/messagefit.h>
#include <kelnui/services.h>
#include <kelnui/wnd.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <map>
#include <memory>

namespace ui {

namespace {

// Message boxes on QMessageBox that answer the ID code of the button chosen.
class QtMessageBoxes : public MessageBoxService {
 public:
  int Show(QWidget* owner, const MessageBoxRequest& r) override {
    QMessageBox box(owner ? owner : QApplication::activeWindow());
    // Names and reasons come from outside: plain text, never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(
        ElideLongWords(QString::fromStdString(r.text), box.fontMetrics(), kMessageWordLimit));
    box.setWindowTitle(QString::fromStdString(r.caption));
    // Only the icon bits of the type pick the icon; a value not listed shows no icon.
    switch (r.type & MB_ICONMASK) {
      case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
      case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
      case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
      case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
      default:
        break;
    }
    struct B {
      QMessageBox::StandardButton qt;
      int id;
    };
    std::vector<B> buttons;
    // Only the button bits pick the set; any value not listed gives OK alone. The order in
    // `buttons` matters, because the default-button bits index it.
    switch (r.type & MB_TYPEMASK) {
      case MB_OKCANCEL:
        buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
      case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT},
                   {QMessageBox::Retry, IDRETRY},
                   {QMessageBox::Ignore, IDIGNORE}};
        break;
      case MB_YESNOCANCEL:
        buttons = {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
      case MB_YESNO:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
      case MB_RETRYCANCEL:
        buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
      default:
        buttons = {{QMessageBox::Ok, IDOK}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const B& b : buttons)
      set |= b.qt;
    box.setStandardButtons(set);
    // The default-button bits shifted down by 8 index `buttons`. For example, 1 there with
    // MB_YESNO makes No the default, while an index past the end leaves the default to
    // QMessageBox.
    size_t def = (r.type & MB_DEFMASK) >> 8;
    if (def < buttons.size())
      box.setDefaultButton(buttons[def].qt);
    // A short text under a long caption: the box widens so that the title
    // bar shows the caption whole. The layout is the box's last one: the
    // icon and the buttons above each build it anew.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
      // The title bar's font is taken as the box's font made bold.
      QFont title = box.font();
      title.setBold(true);
      grid->addItem(new QSpacerItem(CaptionFitWidth(box.windowTitle(), QFontMetrics(title)), 0,
                                    QSizePolicy::Minimum, QSizePolicy::Fixed),
                    grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    // When the button clicked matches none in `buttons`, the loops below pick the answer.
    auto clicked = box.standardButton(box.clickedButton());
    for (const B& b : buttons) {
      if (b.qt == clicked)
        return b.id;
    }
    // Closed without a button: Cancel where there is one, else the only answer.
    for (const B& b : buttons) {
      if (b.id == IDCANCEL)
        return IDCANCEL;
    }
    // Reached only without a Cancel button: a single button answers its own id (OK for a plain
    // box), and Yes/No or Abort/Retry/Ignore answer IDCANCEL.
    return buttons.size() == 1 ? buttons.front().id : IDCANCEL;
  }
};

class QtModalRunner : public ModalRunner {
 public:
  // A dialog that already ended, for example during its own setup, is not shown; the answer is
  // always its end code.
  int Run(Dialog& d) override {
    if (!d.IsEnded())
      d.window()->exec();
    return d.EndCode();
  }
};

class QtFileDialogs : public FileDialogService {
 public:
  std::vector<std::string> ChooseFiles(QWidget* owner, const FileRequest& r) override {
    std::unique_ptr<QFileDialog> dlg = MakeFileDialog(owner, r);
    std::vector<std::string> out;
    // Cancelling answers an empty list and leaves chosenFilterIndex untouched.
    if (dlg->exec() != QDialog::Accepted)
      return out;
    for (const QString& f : dlg->selectedFiles())
      out.push_back(f.toStdString());
    // Reported 1-based like filterIndex; a filter not found in the list gives 0, since indexOf
    // answers -1.
    if (r.chosenFilterIndex)
      *r.chosenFilterIndex =
          static_cast<int>(dlg->nameFilters().indexOf(dlg->selectedNameFilter())) + 1;
    return out;
  }
  std::string ChooseFolder(QWidget* owner, const FolderRequest& r) override {
    // Cancelling gives an empty string.
    return QFileDialog::getExistingDirectory(owner, QString::fromStdString(r.title),
                                             QString::fromStdString(r.initialDir))
        .toStdString();
  }
};

// One QTimer for each pair of window and id. The map owns the timers, so erasing an entry deletes
// its timer, which stops it.
class QtTimers : public TimerSource {
 public:
  void Start(Wnd& w, int id, int ms) override {
    // The first Start for a pair makes the entry. A later Start for the same pair restarts the
    // same timer at the new interval and does not add a second connection.
    std::unique_ptr<QTimer>& t = timers_[{&w, id}];
    if (!t) {
      t = std::make_unique<QTimer>();
      Wnd* wnd = &w;
      QObject::connect(t.get(), &QTimer::timeout, [wnd, id] { wnd->DispatchTimer(id); });
    }
    t->start(ms);
  }
  // Answers false when no timer exists for the pair.
  [[nodiscard]] bool Stop(Wnd& w, int id) override {
    auto it = timers_.find({&w, id});
    if (it == timers_.end())
      return false;
    timers_.erase(it);
    return true;
  }
  void StopAll(Wnd& w) override {
    for (auto it = timers_.begin(); it != timers_.end();) {
      if (it->first.first == &w) {
        it = timers_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  std::map<std::pair<Wnd*, int>, std::unique_ptr<QTimer>> timers_;
};

// A function-local static, made on first use.
std::string& appName() {
  static std::string name = "Keln";
  return name;
}

}  // namespace

// Builds the dialog without running it, so the caller decides when to exec it.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const FileRequest& r) {
  auto dlg = std::make_unique<QFileDialog>(owner, QString::fromStdString(r.title),
                                           QString::fromStdString(r.initialDir));
  dlg->setOption(QFileDialog::DontUseNativeDialog);
  // Clearing CaseSensitive makes the name filters match whatever the letter case.
  dlg->setFilter(dlg->filter() & ~QDir::CaseSensitive);
  const QStringList filters =
      QString::fromStdString(QtFilterFromPipes(r.filter)).split(";;", Qt::SkipEmptyParts);
  if (!filters.isEmpty()) {
    dlg->setNameFilters(filters);
    // filterIndex is 1-based. Zero or below picks the first filter, and value() falls back to the
    // first for an index past the end.
    const int index = r.filterIndex > 0 ? r.filterIndex - 1 : 0;
    dlg->selectNameFilter(filters.value(index, filters.front()));
  }
  dlg->setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Saving takes any name; opening takes existing files, and several of them only with `multiple`.
  dlg->setFileMode(!r.open      ? QFileDialog::AnyFile
                   : r.multiple ? QFileDialog::ExistingFiles
                                : QFileDialog::ExistingFile);
  if (!r.overwritePrompt)
    dlg->setOption(QFileDialog::DontConfirmOverwrite);
  if (!r.defaultExt.empty())
    dlg->setDefaultSuffix(QString::fromStdString(r.defaultExt));
  if (!r.fileName.empty())
    dlg->selectFile(QString::fromStdString(r.fileName));
  // The labels carry "&" mnemonics, as the program's texts write them. The
  // folder box's label has no buddy in Qt's dialog, so its marker would show
  // as a literal "&": it goes; a doubled "&&" stays one ampersand.
  if (!r.locationLabel.empty()) {
    QString label = QString::fromStdString(r.locationLabel);
    // A placeholder character keeps each doubled ampersand through the removal: "Save &in" becomes
    // "Save in" and "A&&B" becomes "A&B".
    label.replace("&&", QString(QChar(0xE000))).remove('&').replace(QChar(0xE000), "&");
    dlg->setLabelText(QFileDialog::LookIn, label);
  }
  if (!r.acceptLabel.empty())
    dlg->setLabelText(QFileDialog::Accept, QString::fromStdString(r.acceptLabel));
  return dlg;
}

// One static instance of each Qt service, shared by every UiServices made here.
UiServices RealServices() {
  static QtMessageBoxes boxes;
  static QtModalRunner modal;
  static QtFileDialogs files;
  static QtTimers timers;
  return UiServices{&boxes, &modal, &files, &timers};
}

UiServices& Services() {
  // Set up once from RealServices and returned by reference, so a caller can replace a member of
  // it.
  static UiServices current = RealServices();
  return current;
}

const std::string& AppName() {
  return appName();
}
void SetAppName(const std::string& name) {
  appName() = name;
}

int AfxMessageBox(const std::string& text, UINT type, const std::string& caption) {
  // An empty caption falls back to the application name.
  MessageBoxRequest r{text, caption.empty() ? AppName() : caption, type};
  return Services().messageBoxes->Show(QApplication::activeWindow(), r);
}

// For example, "Text files (*.txt)|*.txt;*.log|All|*.*||" becomes "Text files (*.txt *.log);;All
// (*)": the old bracket is dropped, the patterns are joined by blanks and "*.*" becomes "*".
std::string QtFilterFromPipes(const std::string& pipes) {
  // Pairs of description|pattern; patterns separated by ';' become blanks.
  std::vector<std::string> parts;
  std::string cur;
  for (char c : pipes) {
    if (c == '|') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // A last piece with no '|' after it still counts.
  if (!cur.empty())
    parts.push_back(cur);
  std::string out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    // An empty description, like the one that the closing "||" leaves, ends the list.
    if (parts[i].empty())
      break;
    std::string pattern;
    // The ';' added at the end makes the last pattern end like the others; the empty pieces that
    // ";;" leaves are skipped.
    for (std::string rest = parts[i + 1] + ";"; !rest.empty();) {
      const size_t semi = rest.find(';');
      std::string one = rest.substr(0, semi);
      rest.erase(0, semi + 1);
      if (one.empty())
        continue;
      if (one == "*.*")
        one = "*";
      pattern += (pattern.empty() ? "" : " ") + one;
    }
    if (!out.empty())
      out += ";;";
    // Keep the description; give Qt the patterns in brackets it can read.
    std::string desc = parts[i];
    // A bracket already in the description is cut off, so the patterns do not appear twice.
    size_t open = desc.find('(');
    if (open != std::string::npos)
      desc = desc.substr(0, open);
    while (!desc.empty() && desc.back() == ' ')
      desc.pop_back();
    out += desc + " (" + pattern + ")";
  }
  return out;
}

}  // namespace ui
