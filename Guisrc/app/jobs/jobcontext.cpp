/*
 * Implements the work's side of a job by writing straight into its BackgroundJob's private
 * members. Numbers are relaxed atomic stores, the item and status texts are set under textLock_,
 * and the cancel flag is read with acquire. Status reads these members on the owner's side.
 */
#include <app/jobs/jobcontext.h>

#include <mutex>

#include <app/jobs/backgroundjob.h>

namespace app {

bool JobContext::CancelRequested() const {
  // Pairs with the release store in BackgroundJob::Cancel.
  return job_.cancel_.load(std::memory_order_acquire);
}

void JobContext::ReportStopping() {
  job_.stopping_.store(true, std::memory_order_relaxed);
}

void JobContext::SetPhase(int32_t phase) {
  job_.phase_.store(phase, std::memory_order_relaxed);
}

void JobContext::SetTotalPercent(int32_t percent) {
  job_.totalPercent_.store(percent, std::memory_order_relaxed);
}

void JobContext::SetItemPercent(int32_t percent) {
  job_.itemPercent_.store(percent, std::memory_order_relaxed);
}

void JobContext::SetItem(int32_t item, int32_t count, const std::string& name) {
  // The three item fields are set under one lock, so a snapshot never pairs an item number with
  // another item's name or count.
  std::lock_guard<std::mutex> hold(job_.textLock_);
  job_.item_ = item;
  job_.itemCount_ = count;
  job_.itemName_ = name;
}

void JobContext::SetStatusText(const std::string& text) {
  // The lock is needed because Status copies this string on another thread.
  std::lock_guard<std::mutex> hold(job_.textLock_);
  job_.statusText_ = text;
}

void JobContext::SetBufferFill(int32_t percent) {
  job_.bufferFill_.store(percent, std::memory_order_relaxed);
}

void JobContext::SetSpeed(int32_t speed) {
  job_.speed_.store(speed, std::memory_order_relaxed);
}

}  // namespace app
