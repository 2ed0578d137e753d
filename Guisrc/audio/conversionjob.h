#pragma once
// Conversions as background jobs, for a window that shows their progress
// and offers Cancel: the window polls the job's status on its timer and
// cancels the job; the conversion checks the request before every block.
// The converter is made on the job's thread and stays there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <app/jobs/backgroundjob.h>
#include <app/jobs/jobstatus.h>
#include <audio/audiofileconverter.h>
#include <audio/audiorecords.h>
#include <audio/conversionprogress.h>

namespace audio {

// The work of one conversion: an operation of `converter` reporting to
// `progress`; it gives the operation's result (1 done, 0 failed or
// cancelled).
using ConversionWork =
    std::function<int(CAudioFileConverter& converter, ConversionProgress& progress)>;

// Starts `work` as a job. The conversion's percent is the job's total
// percent. The job succeeds when the operation gives 1, ends Cancelled when
// it stopped at the job's cancel and fails otherwise; its code is the
// converter's AudioStatus (ConversionStatus). Null when no thread can be
// made.
std::unique_ptr<app::BackgroundJob> StartConversionJob(ConversionWork work);

std::unique_ptr<app::BackgroundJob> StartCDWaveConversion(const std::string& source,
                                                          const std::string& output);
std::unique_ptr<app::BackgroundJob> StartEncoding(const std::string& source,
                                                  const std::string& output,
                                                  const AudioEncodingSettings_t& settings);
std::unique_ptr<app::BackgroundJob> StartWMAConversion(const std::string& source,
                                                       const std::string& output,
                                                       int32_t wmaProfile);

// Why a conversion job ended as it did.
AudioStatus ConversionStatus(const app::JobStatus& status);

}  // namespace audio
