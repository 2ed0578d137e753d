// Printing through Qt's printer: the desktop's print dialog, or PDF mode.
#include <kelnui/printer.h>

#include <QFile>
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
      // PDF mode writes what it has when the painter ends: a dropped
      // document must not look like a printed one.
      if (printer_->outputFormat() == QPrinter::PdfFormat)
        QFile::remove(printer_->outputFileName());
    }
  }

  bool Start() { return painter_.begin(printer_.get()); }
  QPainter& Painter() override { return painter_; }
  bool NewPage() override { return printer_->newPage(); }
  bool End() override {
    if (!painter_.isActive())
      return false;
    bool ended = painter_.end();
    return ended && printer_->printerState() != QPrinter::Error &&
           printer_->printerState() != QPrinter::Aborted;
  }

 private:
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
};

std::unique_ptr<PrintJob> Start(std::unique_ptr<QPrinter> printer) {
  auto job = std::make_unique<QtPrintJob>(std::move(printer));
  if (!job->Start())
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
    return Start(std::move(printer));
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

std::unique_ptr<PrintJob> BeginPdfJob(const std::string& path, const PrintRequest& request) {
  // Qt's printer only warns when it cannot make the file; find out first.
  {
    QFile probe(QString::fromStdString(path));
    if (!probe.open(QIODevice::WriteOnly))
      return nullptr;
  }
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  printer->setDocName(QString::fromStdString(request.documentName));
  printer->setCreator(QString::fromStdString(request.documentName));
  printer->setFullPage(true);
  printer->setPageLayout(QPageLayout(QPageSize(request.pageSizeMm, QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  return Start(std::move(printer));
}

}  // namespace ui
