/*
 * Reads and writes the text tags of MP3, Ogg Vorbis, WAV and FLAC files through TagLib.
 * TagFamilyOf picks a family from the container and codec names; the constructor opens the
 * matching TagLib file without reading audio properties, and Read, Set and Save dispatch on
 * whichever file pointer is set. Version 1 means ID3v1 of MP3 only; version 2 means ID3v2, the
 * Vorbis comment or the RIFF INFO chunk. Set changes only the tag in memory; nothing reaches the
 * file until Save.
 */
#include <controls/audio/audiotagfile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/urllinkframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include "tagtext.h"

namespace keln::controls {
namespace {

using detail::FromUtf8;
using detail::ToUtf8;

// The frames, comment fields and INFO chunks that hold the further texts,
// in the order of TagTexts::further. WAV has a place for the copyright only.
const char* const kId3Frames[5] = {"TCOM", "TPUB", "TCOP", "TENC", "WXXX"};
const char* const kXiphFields[5] = {"COMPOSER", "ORGANIZATION", "COPYRIGHT", "ENCODED-BY",
                                    "CONTACT"};
// A null entry has no INFO chunk, and the loops below skip it.
const char* const kInfoChunks[5] = {nullptr, nullptr, "ICOP", nullptr, nullptr};

// The common fields of every tag.
void ReadCommon(const TagLib::Tag& tag, TagTexts& texts) {
  // TagLib gives 0 for a missing year or track.
  texts.title = ToUtf8(tag.title());
  texts.album = ToUtf8(tag.album());
  texts.artist = ToUtf8(tag.artist());
  texts.comment = ToUtf8(tag.comment());
  texts.year = static_cast<int32_t>(tag.year());
  texts.track = static_cast<int32_t>(tag.track());
}

void SetCommon(TagLib::Tag& tag, const TagTexts& texts) {
  // A non-positive track or year is written as 0, TagLib's value for no number.
  tag.setTrack(texts.track > 0 ? static_cast<unsigned>(texts.track) : 0);
  tag.setTitle(FromUtf8(texts.title));
  tag.setArtist(FromUtf8(texts.artist));
  tag.setAlbum(FromUtf8(texts.album));
  tag.setYear(texts.year > 0 ? static_cast<unsigned>(texts.year) : 0);
  tag.setComment(FromUtf8(texts.comment));
}

// The URL is the user link frame without a description; links with one
// belong to someone else and stay as they are.
std::string ReadId3Further(TagLib::ID3v2::Tag& tag, const char* id) {
  if (std::string_view(id) == "WXXX") {
    // An empty description finds only the frame without one.
    auto* url = TagLib::ID3v2::UserUrlLinkFrame::find(&tag, TagLib::String());
    return url ? ToUtf8(url->url()) : std::string();
  }
  // Only the first frame of that ID is read.
  const TagLib::ID3v2::FrameList& frames = tag.frameListMap()[id];
  return frames.isEmpty() ? std::string() : ToUtf8(frames.front()->toString());
}

void SetId3Further(TagLib::ID3v2::Tag& tag, const char* id, const std::string& text) {
  if (std::string_view(id) == "WXXX") {
    // Only the description-less frame is replaced; other user links stay.
    if (auto* old = TagLib::ID3v2::UserUrlLinkFrame::find(&tag, TagLib::String()))
      tag.removeFrame(old);
    if (text.empty())
      return;
    // addFrame hands the frame's ownership to the tag.
    auto* frame = new TagLib::ID3v2::UserUrlLinkFrame(TagLib::String::UTF8);
    frame->setUrl(FromUtf8(text));
    tag.addFrame(frame);
    return;
  }
  // All frames of the ID go, so an empty text clears the field.
  tag.removeFrames(id);
  if (text.empty())
    return;
  auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF8);
  frame->setText(FromUtf8(text));
  tag.addFrame(frame);
}

}  // namespace

TagFamily TagFamilyOf(std::string_view container, std::string_view codec) {
  if (container == "mp3")  // MPEG audio of layers I to III, whatever the layer
    return TagFamily::Id3;
  if (container == "asf")
    return TagFamily::Asf;
  // Ogg files of any other codec get no family.
  if (container == "ogg" && codec.substr(0, 6) == "vorbis")
    return TagFamily::Xiph;
  if (container == "wav")
    return TagFamily::RiffInfo;
  if (container == "flac")
    return TagFamily::Flac;
  return TagFamily::None;
}

std::string Id3v1GenreName(int32_t genreIndex) {
  // kNoId3v1Genre is the first index past the list, so it and anything beyond give an empty name.
  if (genreIndex < 0 || genreIndex >= kNoId3v1Genre)
    return {};
  return ToUtf8(TagLib::ID3v1::genre(genreIndex));
}

// The constructor sets at most one of the four file pointers, chosen by the family.
struct AudioTagFile::Impl {
  TagFamily family = TagFamily::None;
  std::unique_ptr<TagLib::MPEG::File> mpeg;
  std::unique_ptr<TagLib::Ogg::Vorbis::File> vorbis;
  std::unique_ptr<TagLib::RIFF::WAV::File> wave;
  std::unique_ptr<TagLib::FLAC::File> flac;

  // The Vorbis comment of an Ogg Vorbis or FLAC file; a FLAC file without
  // one gets one only when `create`.
  TagLib::Ogg::XiphComment* Xiph(bool create) const {
    if (vorbis)
      return vorbis->tag();
    if (flac && (create || flac->hasXiphComment()))
      return flac->xiphComment(create);
    return nullptr;
  }
};

AudioTagFile::AudioTagFile(const std::string& path, TagFamily family)
    : d_(std::make_unique<Impl>()) {
  d_->family = family;
  switch (family) {
    case TagFamily::Id3:
      // false: audio properties are not read, as only tags are needed.
      d_->mpeg = std::make_unique<TagLib::MPEG::File>(path.c_str(), false);
      break;
    case TagFamily::Xiph:
      d_->vorbis = std::make_unique<TagLib::Ogg::Vorbis::File>(path.c_str(), false);
      break;
    case TagFamily::RiffInfo:
      d_->wave = std::make_unique<TagLib::RIFF::WAV::File>(path.c_str(), false);
      break;
    case TagFamily::Flac:
      d_->flac = std::make_unique<TagLib::FLAC::File>(path.c_str(), false);
      break;
    default:
      break;
  }
}

AudioTagFile::~AudioTagFile() = default;

bool AudioTagFile::IsValid() const {
  if (d_->mpeg)
    return d_->mpeg->isValid();
  // A Vorbis file also needs its comment to count as valid.
  if (d_->vorbis)
    return d_->vorbis->isValid() && d_->vorbis->tag();
  if (d_->wave)
    return d_->wave->isValid();
  if (d_->flac)
    return d_->flac->isValid();
  return false;
}

bool AudioTagFile::Read(int version, TagTexts& texts) const {
  // Cleared first, so fields a tag lacks read as empty.
  texts = TagTexts{};
  if (!IsValid())
    return false;
  // Version 1 exists only for MP3; other formats fall to the check below and return false.
  if (d_->mpeg && version == 1) {
    const TagLib::ID3v1::Tag* tag = d_->mpeg->hasID3v1Tag() ? d_->mpeg->ID3v1Tag() : nullptr;
    if (!tag)
      return false;
    ReadCommon(*tag, texts);
    texts.genreIndex = static_cast<int32_t>(tag->genreNumber());
    return true;
  }
  if (version != 2)
    return false;
  if (d_->mpeg) {
    TagLib::ID3v2::Tag* tag = d_->mpeg->hasID3v2Tag() ? d_->mpeg->ID3v2Tag() : nullptr;
    if (!tag)
      return false;
    ReadCommon(*tag, texts);
    texts.genre = ToUtf8(tag->genre());
    for (size_t i = 0; i < texts.further.size(); ++i)
      texts.further[i] = ReadId3Further(*tag, kId3Frames[i]);
    return true;
  }
  if (d_->vorbis || d_->flac) {
    const TagLib::Ogg::XiphComment* tag = d_->Xiph(false);
    if (!tag)
      return false;
    ReadCommon(*tag, texts);
    texts.genre = ToUtf8(tag->genre());
    const TagLib::Ogg::FieldListMap& fields = tag->fieldListMap();
    for (size_t i = 0; i < texts.further.size(); ++i) {
      // Only the first value of each field is kept.
      auto it = fields.find(kXiphFields[i]);
      if (it != fields.end() && !it->second.isEmpty())
        texts.further[i] = ToUtf8(it->second.front());
    }
    // A comment with no fields counts as no tag.
    return !tag->isEmpty();
  }
  if (d_->wave) {
    if (!d_->wave->hasInfoTag())
      return false;
    const TagLib::RIFF::Info::Tag* tag = d_->wave->InfoTag();
    ReadCommon(*tag, texts);
    texts.genre = ToUtf8(tag->genre());
    for (size_t i = 0; i < texts.further.size(); ++i)
      if (kInfoChunks[i])
        texts.further[i] = ToUtf8(tag->fieldText(kInfoChunks[i]));
    return true;
  }
  return false;
}

void AudioTagFile::Set(int version, const TagTexts& texts) {
  if (!IsValid())
    return;
  if (d_->mpeg && version == 1) {
    TagLib::ID3v1::Tag* tag = d_->mpeg->ID3v1Tag(true);
    SetCommon(*tag, texts);
    // An index outside the list is stored as kNoId3v1Genre.
    tag->setGenreNumber(static_cast<unsigned>(
        texts.genreIndex >= 0 && texts.genreIndex < kNoId3v1Genre ? texts.genreIndex
                                                                  : kNoId3v1Genre));
    return;
  }
  if (version != 2)
    return;
  if (d_->mpeg) {
    TagLib::ID3v2::Tag* tag = d_->mpeg->ID3v2Tag(true);
    SetCommon(*tag, texts);
    tag->setGenre(FromUtf8(texts.genre));
    for (size_t i = 0; i < texts.further.size(); ++i)
      SetId3Further(*tag, kId3Frames[i], texts.further[i]);
  } else if (d_->vorbis || d_->flac) {
    // Creates a Vorbis comment in a FLAC file that has none.
    TagLib::Ogg::XiphComment* tag = d_->Xiph(true);
    SetCommon(*tag, texts);
    tag->setGenre(FromUtf8(texts.genre));
    for (size_t i = 0; i < texts.further.size(); ++i) {
      // Removing first drops every earlier value, so an empty text clears the field.
      tag->removeFields(kXiphFields[i]);
      if (!texts.further[i].empty())
        tag->addField(kXiphFields[i], FromUtf8(texts.further[i]));
    }
  } else if (d_->wave) {
    TagLib::RIFF::Info::Tag* tag = d_->wave->InfoTag();
    SetCommon(*tag, texts);
    tag->setGenre(FromUtf8(texts.genre));
    for (size_t i = 0; i < texts.further.size(); ++i)
      if (kInfoChunks[i])
        tag->setFieldText(kInfoChunks[i], FromUtf8(texts.further[i]));
  }
}

bool AudioTagFile::Save() {
  if (!IsValid())
    return false;
  if (d_->mpeg)
    // Each version keeps its own values: version 1 is not filled from version 2.
    return d_->mpeg->save(TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2,
                          TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate);
  if (d_->vorbis)
    return d_->vorbis->save();
  if (d_->flac)
    return d_->flac->save();
  // Only the INFO chunk is written; StripNone keeps the file's other tags.
  if (d_->wave)
    return d_->wave->save(TagLib::RIFF::WAV::File::Info, TagLib::File::StripNone);
  return false;
}

}  // namespace keln::controls
