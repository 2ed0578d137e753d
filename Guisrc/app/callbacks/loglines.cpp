#include <app/callbacks/loglines.h>

namespace app {

void LogLineWriter::AddLogLine(QListWidget* box, const std::string& text, bool temporary) {
  if (!box)
    return;
  if (lastTemporary_ && temporaryIn_ && temporaryIn_->count() > 0) {
    delete temporaryIn_->takeItem(temporaryIn_->count() - 1);
  }
  while (box->count() >= kMaxLines)
    delete box->takeItem(0);
  auto* item = new QListWidgetItem(QString::fromStdString(text), box);
  box->scrollToItem(item, QAbstractItemView::PositionAtTop);
  box->repaint();  // now: lines arrive while the GUI thread is inside an engine call
  lastTemporary_ = temporary;
  temporaryIn_ = temporary ? box : nullptr;
}

void LogLineWriter::AddPlainLine(QListWidget* box, const std::string& text) {
  if (box)
    box->addItem(QString::fromStdString(text));
}

}  // namespace app
