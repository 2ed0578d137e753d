#pragma once
// The product information the about box and the product-information
// dialog show: fixed settings of the build, never taken from input.
#include <string>

namespace app {

inline constexpr char kRightsNotice[] =
    "Copyright (C) 1996-2024 KELN Software. GNU GPL 2 or later.";
inline constexpr char kAudioCodingCredit[] =
    "MPEG Layer-3 audio coding technology is used under licence; the encoder is LAME.";
inline constexpr char kDdpCredit[] =
    "DDP (Disc Description Protocol) is a format for delivering disc masters to replication "
    "plants; its name is a trademark of its owner.";

// Addresses of the links: https, fixed here.
inline constexpr char kHomePageUrl[] = "https://keln.example/";
inline constexpr char kUpdatePageUrl[] = "https://keln.example/updates";
inline constexpr char kProductPageUrl[] = "https://keln.example/products";
inline constexpr char kDevKitPageUrl[] = "https://keln.example/toolkits";

inline constexpr char kUpdateLinkText[] = "Check for product updates";
inline constexpr char kProductGroupTitle[] = "KELN products";
inline constexpr char kProductList[] =
    "KELN Studio: premastering and recording\nKELN Copy: disc copying\nKELN DDP: DDP delivery";
inline constexpr char kDevKitIntro[] = "The disc toolkit behind KELN is available for developers:";
inline constexpr char kDevKitList[] = "KELN disc toolkit\nKELN SCSI pass-through layer";

// The build suffix of the version: the build number.
inline constexpr int kBuildNumber = 7;

// "Build 8.01.7, <date> (<time>)", the date and time as the compiler
// writes them.
std::string BuildLine(const std::string& version, int buildNumber, const std::string& date,
                      const std::string& time);

}  // namespace app
