#pragma once
// A scripted printer service for headless tests: the print dialog answers
// from a queue, each answer a PDF file the document is written to (through
// Qt's printer in PDF mode, as a user's "print to file" would) or an empty
// text for Cancel. ScopedPrinter installs it for one test.
#include <kelnui/printer.h>

#include <deque>
#include <string>
#include <vector>

namespace ui::testing {

class ScriptedPrinter : public PrinterService {
 public:
  std::unique_ptr<PrintJob> Begin(QWidget* owner, const PrintRequest& request) override;
  // The PDF files chosen, in order; an empty entry, or none left, cancels.
  std::deque<std::string> answers;
  std::vector<PrintRequest> requests;
};

class ScopedPrinter : public ScriptedPrinter {
 public:
  ScopedPrinter() : saved_(SetPrinterService(this)) {}
  ~ScopedPrinter() override { SetPrinterService(saved_); }
  ScopedPrinter(const ScopedPrinter&) = delete;
  ScopedPrinter& operator=(const ScopedPrinter&) = delete;

 private:
  PrinterService* saved_;
};

}  // namespace ui::testing
