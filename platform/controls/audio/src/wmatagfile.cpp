#include <controls/audio/wmatagfile.h>
#include <taglib/asffile.h>
#include <taglib/asftag.h>

#include "tagtext.h"

namespace keln::controls {
namespace {

using detail::FromUtf8;
using detail::ToUtf8;

// Attributes outside the file's content description, and the member of
// WmaAttributes each one holds.
struct Extended {
  const char* name;
  std::string WmaAttributes::*field;
};
const Extended kExtended[] = {
    {"WM/AlbumTitle", &WmaAttributes::album},    {"WM/Genre", &WmaAttributes::genre},
    {"WM/Year", &WmaAttributes::yearText},       {"WM/TrackNumber", &WmaAttributes::trackText},
    {"WM/Composer", &WmaAttributes::composer},   {"WM/Publisher", &WmaAttributes::publisher},
    {"WM/EncodedBy", &WmaAttributes::encodedBy}, {"WM/PromotionURL", &WmaAttributes::url},
};

// Uses only the first value of an attribute. Numeric types become decimal text, and any other type
// gives empty text.
std::string AttributeText(const TagLib::ASF::Tag& tag, const char* name) {
  if (!tag.contains(name))
    return {};
  const TagLib::ASF::AttributeList& list = tag.attribute(name);
  if (list.isEmpty())
    return {};
  const TagLib::ASF::Attribute& value = list.front();
  switch (value.type()) {
    case TagLib::ASF::Attribute::UnicodeType:
      return ToUtf8(value.toString());
    case TagLib::ASF::Attribute::DWordType:
      return std::to_string(value.toUInt());
    case TagLib::ASF::Attribute::QWordType:
      return std::to_string(value.toULongLong());
    case TagLib::ASF::Attribute::WordType:
      return std::to_string(value.toUShort());
    default:
      return {};
  }
}

}  // namespace

struct WmaTagFile::Impl {
  std::unique_ptr<TagLib::ASF::File> file;
};

WmaTagFile::WmaTagFile(const std::string& path) : d_(std::make_unique<Impl>()) {
  // The false skips reading audio properties, since only tags are needed.
  d_->file = std::make_unique<TagLib::ASF::File>(path.c_str(), false);
}

WmaTagFile::~WmaTagFile() = default;

bool WmaTagFile::IsValid() const {
  return d_->file->isValid() && d_->file->tag();
}

WmaAttributes WmaTagFile::Read() const {
  WmaAttributes a;
  if (!IsValid())
    return a;
  const TagLib::ASF::Tag& tag = *d_->file->tag();
  a.title = ToUtf8(tag.title());
  a.artist = ToUtf8(tag.artist());
  a.description = ToUtf8(tag.comment());
  a.copyright = ToUtf8(tag.copyright());
  for (const Extended& e : kExtended)
    a.*e.field = AttributeText(tag, e.name);
  return a;
}

void WmaTagFile::Set(const WmaAttributes& a) {
  if (!IsValid())
    return;
  TagLib::ASF::Tag& tag = *d_->file->tag();
  tag.setTitle(FromUtf8(a.title));
  tag.setArtist(FromUtf8(a.artist));
  tag.setComment(FromUtf8(a.description));
  tag.setCopyright(FromUtf8(a.copyright));
  // Each attribute is removed first, so an empty field deletes it instead of storing an empty
  // string. Values are always written back as Unicode text, so a WM/TrackNumber read as the number
  // 7 is stored as the text "7".
  for (const Extended& e : kExtended) {
    tag.removeItem(e.name);
    if (!(a.*e.field).empty())
      tag.setAttribute(e.name, TagLib::ASF::Attribute(FromUtf8(a.*e.field)));
  }
}

bool WmaTagFile::Save() {
  return IsValid() && d_->file->save();
}

}  // namespace keln::controls
