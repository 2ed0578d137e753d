/*
 * Runs one converter operation as a background job and turns its result into the job's outcome.
 * The work gets a converter and a progress adapter, both made on the job's thread: the adapter
 * passes the percent on as the job's total percent and answers cancel from the job's context. The
 * converter's last status becomes the outcome's code for every outcome. The three Start functions
 * capture their arguments by value, so the work keeps no reference to the caller's strings.
 */
#include <audio/conversionjob.h>

#include <app/jobs/jobcontext.h>

namespace audio {

namespace {

// The conversion's side of the job: its percent and its cancel.
class JobConversionProgress final : public ConversionProgress {
 public:
  explicit JobConversionProgress(app::JobContext& context) : context_(context) {}
  void SetPercent(int32_t percent) override { context_.SetTotalPercent(percent); }
  bool CancelRequested() const override { return context_.CancelRequested(); }

 private:
  app::JobContext& context_;
};

}  // namespace

std::unique_ptr<app::BackgroundJob> StartConversionJob(ConversionWork work) {
  auto job = std::make_unique<app::BackgroundJob>();
  // The work is moved into the job's lambda; `work` is empty afterwards.
  const bool started = job->Start([work = std::move(work)](app::JobContext& context) {
    CAudioFileConverter converter;
    JobConversionProgress progress(context);
    // Any nonzero result succeeds, even when a cancel came after the last block.
    const int result = work(converter, progress);
    const AudioStatus status = converter.LastStatus();
    // Stored as int32_t so that ConversionStatus can cast it back.
    const auto code = static_cast<int32_t>(status);
    if (result)
      return app::JobOutcome{app::JobState::Succeeded, code, {}, {}};
    // A zero result counts as Cancelled only when the converter says so; a failure that happens
    // while a cancel is pending stays a Failure.
    if (status == AudioStatus::Cancelled)
      return app::JobOutcome::Cancelled(code);
    return app::JobOutcome::Failure(code);
  });
  return started ? std::move(job) : nullptr;
}

std::unique_ptr<app::BackgroundJob> StartCDWaveConversion(const std::string& source,
                                                          const std::string& output) {
  return StartConversionJob([source, output](CAudioFileConverter& c, ConversionProgress& p) {
    return c.ConvertToCDWave(p, source, output);
  });
}

std::unique_ptr<app::BackgroundJob> StartEncoding(const std::string& source,
                                                  const std::string& output,
                                                  const AudioEncodingSettings_t& settings) {
  return StartConversionJob(
      [source, output, settings](CAudioFileConverter& c, ConversionProgress& p) {
        return c.EncodeFile(p, source, output, settings);
      });
}

std::unique_ptr<app::BackgroundJob> StartWMAConversion(const std::string& source,
                                                       const std::string& output,
                                                       int32_t wmaProfile) {
  return StartConversionJob(
      [source, output, wmaProfile](CAudioFileConverter& c, ConversionProgress& p) {
        return c.ConvertToWMA(p, source, output, wmaProfile);
      });
}

AudioStatus ConversionStatus(const app::JobStatus& status) {
  // Undoes the cast made when the job ended; the code means an AudioStatus only for jobs started
  // by StartConversionJob.
  return static_cast<AudioStatus>(status.code);
}

}  // namespace audio
