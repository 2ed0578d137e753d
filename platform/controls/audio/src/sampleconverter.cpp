/*
 * Wraps a libswresample context. Setup builds and initialises it and records the input layout,
 * format and rate, so Takes can tell whether new input still fits the context without a rebuild.
 * Room and Convert pass straight through to the library, and Clear frees the context and resets
 * what was recorded.
 */
#include "sampleconverter.h"

extern "C" {
#include <libswresample/swresample.h>
}

namespace keln::controls::detail {

SampleConverter::~SampleConverter() {
  Clear();
}

void SampleConverter::Clear() {
  swr_free(&context_);
  av_channel_layout_uninit(&inLayout_);
  inFormat_ = AV_SAMPLE_FMT_NONE;
  inRate_ = outRate_ = 0;
}

bool SampleConverter::Setup(const AVChannelLayout& inLayout, AVSampleFormat inFormat, int inRate,
                            const AVChannelLayout& outLayout, AVSampleFormat outFormat,
                            int outRate) {
  // Any earlier context goes first, so a failed Setup leaves nothing from the old one.
  Clear();
  // The library's 5.1 interface takes the layouts without const.
  if (swr_alloc_set_opts2(&context_, const_cast<AVChannelLayout*>(&outLayout), outFormat, outRate,
                          const_cast<AVChannelLayout*>(&inLayout), inFormat, inRate, 0,
                          nullptr) < 0 ||
      swr_init(context_) < 0 || av_channel_layout_copy(&inLayout_, &inLayout) < 0) {
    // Whichever step fails, the converter ends up cleared and IsSetUp is false.
    Clear();
    return false;
  }
  inFormat_ = inFormat;
  inRate_ = inRate;
  outRate_ = outRate;
  return true;
}

bool SampleConverter::Takes(const AVChannelLayout& layout, AVSampleFormat format, int rate) const {
  return context_ && format == inFormat_ && rate == inRate_ &&
         av_channel_layout_compare(&layout, &inLayout_) == 0;
}

int SampleConverter::Room(int inUnits) const {
  return swr_get_out_samples(context_, inUnits);
}

int SampleConverter::Convert(uint8_t* const* out, int room, const uint8_t* const* in, int inUnits) {
  // The const_casts only match the library's parameter types.
  return swr_convert(context_, const_cast<uint8_t**>(out), room, const_cast<const uint8_t**>(in),
                     inUnits);
}

}  // namespace keln::controls::detail
