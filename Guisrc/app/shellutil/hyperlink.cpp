/*
 * Makes a dialog's label an anchor that opens the url externally. Controls that are not a QLabel
 * are left untouched.
 */
#include <app/shellutil/hyperlink.h>

#include <QLabel>

namespace app {

void SetHyperlink(ui::Dialog& dialog, int id, const std::string& text, const std::string& url) {
  auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(id));
  if (!label)
    return;
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::TextBrowserInteraction);
  label->setOpenExternalLinks(true);
  // Both parts are escaped, so quotes or angle brackets cannot break the markup.
  label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                     .arg(QString::fromStdString(url).toHtmlEscaped(),
                          QString::fromStdString(text).toHtmlEscaped()));
}

}  // namespace app
