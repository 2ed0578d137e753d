/*
 * Records every print request, then takes the next queued PDF path; an empty queue or an empty
 * path cancels with a null job.
 */
#include <kelnui/testing/scriptedprinter.h>

namespace ui::testing {

std::unique_ptr<PrintJob> ScriptedPrinter::Begin(QWidget* owner, const PrintRequest& request) {
  (void)owner;
  requests.push_back(request);
  if (answers.empty())
    return nullptr;
  std::string path = answers.front();
  answers.pop_front();
  if (path.empty())
    return nullptr;
  return BeginPdfJob(path, request);
}

}  // namespace ui::testing
