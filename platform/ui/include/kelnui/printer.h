#pragma once
// Printing: a document of pages painted with a QPainter, on the printer the
// user chooses in the desktop's print dialog or into a PDF file. The
// painter's coordinates are the device's pixels with (0, 0) at the top left
// of the printable area (of the page, for a PDF file); the device's
// resolution says how many pixels make an inch. Tests install a scripted
// service (kelnui/testing/scriptedprinter.h) that answers the dialog.
#include <QSizeF>

#include <memory>
#include <string>

class QPainter;
class QWidget;

namespace ui {

struct PrintRequest {
  // The job's name in the printer's queue, the PDF file's title.
  std::string documentName;
  // The page of a PDF file, in millimetres; a printer keeps its paper.
  QSizeF pageSizeMm;
};

// One document being printed. It ends with End (the pages go out) or, when
// dropped without End, is aborted.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // The painter of the current page; valid until End.
  virtual QPainter& Painter() = 0;
  // Starts the next page; false when the printer refused it.
  [[nodiscard]] virtual bool NewPage() = 0;
  // Finishes the document; false when it could not be printed or written.
  [[nodiscard]] virtual bool End() = 0;
};

class PrinterService {
 public:
  virtual ~PrinterService() = default;
  // Shows the print dialog over `owner` (no page range, no selection; the
  // printer does copies and collation; printing to a PDF file allowed) and
  // starts the document on the chosen printer: null when the user cancelled
  // or the printer could not start.
  virtual std::unique_ptr<PrintJob> Begin(QWidget* owner, const PrintRequest& request) = 0;
};

// The service in force: the desktop's print dialog unless a test installed
// another.
PrinterService& Printers();
// Installs `service` (null: the real one) and answers the one it replaces.
PrinterService* SetPrinterService(PrinterService* service);

// Starts a document written to the PDF file `path` through Qt's printer in
// PDF mode, without a dialog: pages of the request's size, no margins. A
// file at `path` is replaced (when the document ends well) only with
// `replace`, the user's word, and never through a link. Null when the file
// cannot be started.
std::unique_ptr<PrintJob> BeginPdfJob(const std::string& path, const PrintRequest& request,
                                      bool replace = false);

}  // namespace ui
