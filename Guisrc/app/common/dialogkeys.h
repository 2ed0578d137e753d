#pragma once
// The keyboard rules of a dialog that lives inside a docking bar: Escape and
// Enter are swallowed (the dialog never closes), and any other key is
// offered to the main window's accelerators, so that, for example, Ctrl+W
// in the device or log list reaches the main window's Write command even
// while the bar floats in a window of its own.
#include <QEvent>
#include <QKeySequence>
#include <QObject>

#include <functional>

class QWidget;

namespace app {

class DialogKeyFilter : public QObject {
 public:
  // Answers true when the keys ran a command of the main window.
  using Accelerators = std::function<bool(const QKeySequence&)>;

  explicit DialogKeyFilter(QObject* parent = nullptr) : QObject(parent) {}
  void SetAccelerators(Accelerators accel) { accel_ = std::move(accel); }
  // Watches the widget (and what it holds that takes the focus).
  void Watch(QWidget* w);

  static bool IsDialogKey(int qtKey);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Accelerators accel_;
};

// Runs `onEvent` whenever the widget gets an event of that type (the event
// goes on to the widget as before).
void OnEvent(QWidget* w, QEvent::Type type, std::function<void()> onEvent);

// Runs `onResize` whenever the widget changes size (a child dialog keeping
// its one list over the whole of itself).
void OnResize(QWidget* w, std::function<void()> onResize);

}  // namespace app
