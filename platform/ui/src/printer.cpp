// Printing through Qt's printer: the desktop's print dialog, or PDF mode.
// A PDF file goes through the writer of the user's files: Qt's printer
// writes a temporary file beside it, which takes the file's name only when
// the document ended well.
#include <kelnui/printer.h>

#include <kelnaw32/userfile.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {

namespace {

class QtPrintJob : public PrintJob {
 public:
  explicit QtPrintJob(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
  ~QtPrintJob() override {
    if (painter_.isActive()) {
      printer_->abort();
      painter_.end();
    }
    // PDF mode writes what it has when the painter ends: a dropped document
    // leaves its temporary file, which goes here, and the user's file as it
    // was.
  }

  // A PDF file is written to a temporary file beside `existing`'s target.
  bool Start(keln::Existing existing) {
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
      const std::string target = printer_->outputFileName().toStdString();
      if (target.empty() || !file_.open(target, existing))
        return false;
      printer_->setOutputFileName(QString::fromStdString(file_.temporaryPath().string()));
    }
    return painter_.begin(printer_.get());
  }
  QPainter& Painter() override { return painter_; }
  [[nodiscard]] bool NewPage() override { return printer_->newPage(); }
  [[nodiscard]] bool End() override {
    if (!painter_.isActive())
      return false;
    bool ended = painter_.end();
    ended = ended && printer_->printerState() != QPrinter::Error &&
            printer_->printerState() != QPrinter::Aborted;
    if (!file_.isOpen())
      return ended;
    if (!ended) {
      file_.abandon();
      return false;
    }
    return file_.commit();
  }

 private:
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  keln::UserFile file_;
};

std::unique_ptr<PrintJob> Start(std::unique_ptr<QPrinter> printer, keln::Existing existing) {
  auto job = std::make_unique<QtPrintJob>(std::move(printer));
  if (!job->Start(existing))
    return nullptr;
  return job;
}

class DesktopPrinters : public PrinterService {
 public:
  std::unique_ptr<PrintJob> Begin(QWidget* owner, const PrintRequest& request) override {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QString::fromStdString(request.documentName));
    QPrintDialog dialog(printer.get(), owner);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
      return nullptr;
    // The dialog itself asks before it lets a file that exists be printed
    // into: one there now is one the user agreed to replace.
    const bool taken =
        printer->outputFormat() == QPrinter::PdfFormat &&
        keln::nameUse(printer->outputFileName().toStdString()) != keln::NameUse::Free;
    return Start(std::move(printer), taken ? keln::Existing::Replace : keln::Existing::Keep);
  }
};

DesktopPrinters& Desktop() {
  static DesktopPrinters desktop;
  return desktop;
}

PrinterService* g_service = nullptr;

}  // namespace

PrinterService& Printers() {
  return g_service ? *g_service : Desktop();
}

PrinterService* SetPrinterService(PrinterService* service) {
  PrinterService* previous = &Printers();
  g_service = service;
  return previous == &Desktop() ? nullptr : previous;
}

std::unique_ptr<PrintJob> BeginPdfJob(const std::string& path, const PrintRequest& request,
                                      bool replace) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  printer->setDocName(QString::fromStdString(request.documentName));
  printer->setCreator(QString::fromStdString(request.documentName));
  printer->setFullPage(true);
  printer->setPageLayout(QPageLayout(QPageSize(request.pageSizeMm, QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  return Start(std::move(printer), replace ? keln::Existing::Replace : keln::Existing::Keep);
}

}  // namespace ui
