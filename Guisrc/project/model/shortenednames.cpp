/*
 * Builds and shows the notice of names the engine will shorten. ConfirmShortenedNames fetches the
 * names from the engine, and ShortenedNamesList turns them into at most ten lines, cutting long
 * paths in the middle through elided. questionOf picks the closing question from the kind of
 * write.
 */
#include <project/model/shortenednames.h>

#include <kelnapi/kelnapi.h>
#include <kelnaw32/utf8.h>

#include <vector>

#include <app/common/apptexts.h>
#include <project/model/projectmodelids.h>

namespace project {

namespace {

// Paths longer than this many characters are cut in their middle.
constexpr std::size_t kShownPathChars = 60;

// The first and last `keep` characters of `text` around an ellipsis.
std::string elided(const std::string& text, std::size_t keep) {
  std::vector<std::size_t> starts;
  // Records where each UTF-8 character begins, so the cut falls between characters and never
  // inside a multi-byte one.
  for (std::size_t pos = 0; pos < text.size();) {
    starts.push_back(pos);
    keln::utf8Next(text, pos);
  }
  // With keep at 30, a path of 61 characters stays whole, while one of 62 keeps its first 30 and
  // last 30 around the ellipsis.
  if (starts.size() <= 2 * keep + 1)
    return text;
  return text.substr(0, starts[keep]) + "\u2026" + text.substr(starts[starts.size() - keep]);
}

int questionOf(NamesWrite write) {
  switch (write) {
    case NamesWrite::Disc:
      return IDS_NAMES_SHORTENED_DISC;
    case NamesWrite::DdpSet:
      return IDS_NAMES_SHORTENED_DDP;
    case NamesWrite::Tape:
      return IDS_NAMES_SHORTENED_TAPE;
    case NamesWrite::Images:
      return IDS_NAMES_SHORTENED_IMAGES;
    case NamesWrite::TrackImage:
      break;
  }
  return IDS_NAMES_SHORTENED_TRACK_IMAGE;
}

}  // namespace

std::string ShortenedNamesList(const std::string& lines, uint32_t count, const std::string& more,
                               std::size_t shown) {
  static const std::string kJoliet = " (Joliet: ";
  std::string out;
  std::size_t listed = 0;
  for (std::size_t pos = 0; pos < lines.size() && listed < shown;) {
    std::size_t end = lines.find('\n', pos);
    if (end == std::string::npos)
      end = lines.size();
    std::string line = lines.substr(pos, end - pos);
    pos = end + 1;
    // Blank lines are skipped and do not count toward the number shown.
    if (line.empty())
      continue;
    // rfind splits at the last marker, so a path that itself contains the marker text stays with
    // the path part.
    const std::size_t at = line.rfind(kJoliet);
    if (at != std::string::npos)
      line = elided(line.substr(0, at), kShownPathChars / 2) + line.substr(at);
    out += line + "\n";
    ++listed;
  }
  if (count > listed) {
    std::string rest = more;
    // Only the first "%s" is replaced; for example, a count of 15 with 10 listed puts 5 there.
    if (const std::size_t at = rest.find("%s"); at != std::string::npos)
      rest.replace(at, 2, std::to_string(count - listed));
    out += rest + "\n";
  }
  return out;
}

bool ConfirmShortenedNames(DocumentUI& ui, CKELNApi& api, const std::string& volumeName,
                           NamesWrite write, int track) {
  std::string lines;
  uint32_t count = 0;
  TKError_t err{};
  // If the engine call fails or reports no names, the write goes ahead without any notice.
  if (!api.mf_ShortenedNames(volumeName.c_str(), &lines, &count, &err, track) || count == 0)
    return true;
  const std::string list = ShortenedNamesList(lines, count, app::UiText(IDS_NAMES_SHORTENED_MORE));
  // The list goes in last: a "%s" in a file name stays as it is.
  const std::string text =
      app::FillText(app::UiText(IDS_NAMES_SHORTENED), list) + "\n" + app::UiText(questionOf(write));
  return ui.ShowMessage(
             {text, {}, ui::MB_OKCANCEL | ui::MB_ICONINFORMATION, {Owner::MainWindow}}) == ui::IDOK;
}

}  // namespace project
