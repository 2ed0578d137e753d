// The server's texts taken apart: replies whole and within bounds, each
// told apart by the command it follows, passive replies only with six
// numbers in range, folders between quotes, machine listing lines, listings
// within bounds.
#include <controls/ftp/ftpreplies.h>
#include <gtest/gtest.h>

namespace keln::controls::test {
namespace {

// A reply ends on a line that starts with the first line's code and then a space, or on that code
// alone: "230x", "150 not the end" and a further "230-" line all leave the five-line case open. A
// line with no separator after its digits, or with a code the assembler does not accept, makes it
// NotFtp.
TEST(FtpRepliesTest, AReplyEndsOnlyAtItsOwnCodeAndASpace) {
  // `last` is the state after the final line is added; `code` is only checked when that state is
  // Done.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    FtpReplyAssembler::State last;
    int code;
  };
  const Case cases[] = {
      {"one line", {"220 Ready"}, FtpReplyAssembler::State::Done, 220},
      {"the code alone", {"200"}, FtpReplyAssembler::State::Done, 200},
      {"lines with digits inside",
       {"230-Welcome", "230x", "150 not the end", "230-still not", "230 Logged in"},
       FtpReplyAssembler::State::Done,
       230},
      {"not FTP", {"HTTP/1.0 200 OK"}, FtpReplyAssembler::State::NotFtp, 0},
      {"a code out of range", {"999 what"}, FtpReplyAssembler::State::NotFtp, 0},
      {"no separator", {"220Ready"}, FtpReplyAssembler::State::NotFtp, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FtpReplyAssembler reply;
    FtpReplyAssembler::State state = FtpReplyAssembler::State::More;
    // Every line is fed, and only the state after the last one is compared.
    for (const auto& line : c.lines)
      state = reply.Add(line);
    EXPECT_EQ(state, c.last);
    // Only a finished reply has a code. Its lastLine is the closing line, e.g. "230 Logged in",
    // not the "230-Welcome" it began with.
    if (state == FtpReplyAssembler::State::Done) {
      EXPECT_EQ(reply.Reply().code, c.code);
      EXPECT_EQ(reply.Reply().lastLine, c.lines.back());
    }
  }
  // A multi-line reply that never ends is cut at its bound.
  FtpReplyAssembler endless;
  // The "220-" opening keeps the reply open, so each "220-again" that follows only adds to it.
  FtpReplyAssembler::State state = endless.Add("220-Hello");
  size_t lines = 1;
  // The line count, checked against a byte bound, only keeps this loop finite. Each added line
  // carries several bytes, so the assembler is expected to report TooLong long before the count
  // reaches the bound.
  while (state == FtpReplyAssembler::State::More && lines < kFtpMaxReplyBytes) {
    state = endless.Add("220-again");
    ++lines;
  }
  EXPECT_EQ(state, FtpReplyAssembler::State::TooLong);

  // With a bound of 8, a line of exactly 8 bytes before its CRLF is still taken, without the CRLF.
  // The following 9 bytes, which have no line end yet, already exceed the bound, so TooLong comes
  // without waiting for more input.
  FtpLineSplitter split(8);
  split.Append("12345678\r\n123456789");
  std::string line;
  EXPECT_EQ(split.Take(line), FtpLineSplitter::Next::Line);
  EXPECT_EQ(line, "12345678");
  EXPECT_EQ(split.Take(line), FtpLineSplitter::Next::TooLong);
}

// A reply that no such command gets is out of turn: an extra "226" read as
// the answer to SIZE or RNFR, or a "332" taken for a login, would make the
// client act on the answer to another command.
TEST(FtpRepliesTest, AReplyAnswersOnlyTheCommandsThatGetIt) {
  // Each case pairs the command last sent with a reply code and the class that code must get after
  // it.
  struct Case {
    const char* name;
    FtpCommand command;
    int code;
    FtpAnswer answer;
  };
  // The same code is judged by the command: 226 is Positive after TransferStart or TransferEnd but
  // OutOfTurn after User or Size; 350 is Positive only after RenameFrom; 257 is taken after
  // MakeDir and after CurrentDir. A 1xx code is Preliminary where the command allows one, and 600
  // is OutOfTurn.
  const Case cases[] = {
      {"a greeting", FtpCommand::Greeting, 220, FtpAnswer::Positive},
      {"wait before the greeting", FtpCommand::Greeting, 120, FtpAnswer::Preliminary},
      {"a busy server", FtpCommand::Greeting, 421, FtpAnswer::Negative},
      {"logged in at once", FtpCommand::User, 230, FtpAnswer::Positive},
      {"a password asked", FtpCommand::User, 331, FtpAnswer::Positive},
      {"an account asked", FtpCommand::User, 332, FtpAnswer::Positive},
      {"a transfer's end after USER", FtpCommand::User, 226, FtpAnswer::OutOfTurn},
      {"a password refused", FtpCommand::Pass, 530, FtpAnswer::Negative},
      {"a size", FtpCommand::Size, 213, FtpAnswer::Positive},
      {"an extra transfer end after SIZE", FtpCommand::Size, 226, FtpAnswer::OutOfTurn},
      {"a size after RNFR", FtpCommand::RenameFrom, 213, FtpAnswer::OutOfTurn},
      {"ready for RNTO", FtpCommand::RenameFrom, 350, FtpAnswer::Positive},
      {"a rename done", FtpCommand::RenameTo, 250, FtpAnswer::Positive},
      {"ready for RNTO after RNTO", FtpCommand::RenameTo, 350, FtpAnswer::OutOfTurn},
      {"a file deleted", FtpCommand::Delete, 250, FtpAnswer::Positive},
      {"a file deleted, in other words", FtpCommand::Delete, 200, FtpAnswer::Positive},
      {"a rename's answer after DELE", FtpCommand::Delete, 350, FtpAnswer::OutOfTurn},
      {"a folder made", FtpCommand::MakeDir, 257, FtpAnswer::Positive},
      {"the folder", FtpCommand::CurrentDir, 257, FtpAnswer::Positive},
      {"a folder changed after PWD", FtpCommand::CurrentDir, 250, FtpAnswer::OutOfTurn},
      {"passive mode", FtpCommand::Passive, 227, FtpAnswer::Positive},
      {"a transfer starts", FtpCommand::TransferStart, 150, FtpAnswer::Preliminary},
      {"a transfer of nothing", FtpCommand::TransferStart, 226, FtpAnswer::Positive},
      {"a transfer's end", FtpCommand::TransferEnd, 226, FtpAnswer::Positive},
      {"a transfer broken", FtpCommand::TransferEnd, 426, FtpAnswer::Negative},
      {"a passive reply after a transfer", FtpCommand::TransferEnd, 227, FtpAnswer::OutOfTurn},
      {"a code past the classes", FtpCommand::Type, 600, FtpAnswer::OutOfTurn},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyFtpReply(c.command, c.code), c.answer) << c.name;
}

// The port is the fifth number times 256 plus the sixth: (127,0,0,1,4,1) gives 4*256+1 = 1025, and
// 255,255 gives 65535. Spaces after the commas and an "=" in place of the parenthesis are
// accepted. Refused: fewer than six numbers, any number over 255, port 0, a leading-zero "0001",
// an empty number, a 229 reply, or no numbers at all.
TEST(FtpRepliesTest, PassiveRepliesGiveAPortOnlyFromSixNumbersInRange) {
  const std::pair<const char*, int> cases[] = {
      {"227 Entering Passive Mode (127,0,0,1,4,1).", 1025},
      {"227 =10,0,0,2,255,255", 65535},
      {"227 Entering Passive Mode (127, 0, 0, 1, 0, 21)", 21},
      {"227 Entering Passive Mode (1,2).", -1},
      {"227 Entering Passive Mode (999,0,0,1,4,1).", -1},
      {"227 Entering Passive Mode (127,0,0,1,256,1).", -1},
      {"227 Entering Passive Mode (127,0,0,1,0,0).", -1},
      {"227 Entering Passive Mode (127,0,0,1,0001,1).", -1},
      {"227 Entering Passive Mode (127,0,0,1,4,).", -1},
      {"229 Entering Extended Passive Mode (|||6446|)", -1},
      {"227", -1},
  };
  // A port of -1 marks a reply that must be refused; `parsed` is only compared when parsing
  // succeeds.
  for (const auto& [reply, port] : cases) {
    uint16_t parsed = 0;
    EXPECT_EQ(ParseFtpPassiveReply(reply, parsed), port >= 0) << reply;
    if (port >= 0) {
      EXPECT_EQ(parsed, port) << reply;
    }
  }
}

// A 257 reply names its folder between quotes, and a doubled quote inside stands for one, so "/say
// ""hi""" gives /say "hi". No quotes, an unclosed quote, or a code other than 257 is refused.
TEST(FtpRepliesTest, FolderRepliesAndMachineListingLines) {
  const std::pair<const char*, const char*> folders[] = {
      {"257 \"/a b\" is current", "/a b"},
      {"257 \"/say \"\"hi\"\"\" created", "/say \"hi\""},
      {"257 /no/quotes", nullptr},
      {"257 \"/unended", nullptr},
      {"250 \"/x\"", nullptr},
  };
  for (const auto& [reply, folder] : folders) {
    std::string parsed;
    EXPECT_EQ(ParseFtpFolderReply(reply, parsed), folder != nullptr) << reply;
    if (folder) {
      EXPECT_EQ(parsed, folder) << reply;
    }
  }

  struct Entry {
    const char* line;
    bool ok;
    bool skip;
    const char* name;
    bool folder;
    bool sizeKnown;
    uint64_t size;
  };
  // Fact names match without regard to case ("Type=Dir"). The name is everything after "; " and
  // keeps its inner double space. A size past 32 bits, 5000000000, is kept. A negative or
  // overflowing size still parses, but with sizeKnown false. The cdir and pdir entries parse and
  // are flagged skip. A line with no facts, or with an empty name, is refused.
  const Entry entries[] = {
      {"type=file;size=5000000000;modify=20240101000000; IMAGE.DAT", true, false, "IMAGE.DAT",
       false, true, 5000000000ull},
      {"Type=Dir;Perm=el; SIDEALAYER0", true, false, "SIDEALAYER0", true, false, 0},
      {"type=file;size=12; name with  spaces", true, false, "name with  spaces", false, true, 12},
      {"type=file;size=-1; odd", true, false, "odd", false, false, 0},
      {"type=file;size=99999999999999999999999; odd", true, false, "odd", false, false, 0},
      {"type=cdir; .", true, true, ".", false, false, 0},
      {"type=pdir; ..", true, true, "..", false, false, 0},
      {"nofacts", false, false, "", false, false, 0},
      {"type=file; ", false, false, "", false, false, 0},
  };
  for (const Entry& e : entries) {
    FtpListEntry parsed;
    bool skip = false;
    // ASSERT, so the fields below are only read from a line that parsed.
    ASSERT_EQ(ParseFtpMlsdLine(e.line, parsed, skip), e.ok) << e.line;
    if (!e.ok)
      continue;
    EXPECT_EQ(skip, e.skip) << e.line;
    EXPECT_EQ(parsed.name, e.name) << e.line;
    EXPECT_EQ(parsed.folder, e.folder) << e.line;
    EXPECT_EQ(parsed.sizeKnown, e.sizeKnown) << e.line;
    EXPECT_EQ(parsed.size, e.size) << e.line;
  }
}

// CRLF and a bare LF both end a line, empty lines are dropped, and a last line with no ending is
// kept. One byte over kFtpMaxListingLineBytes in a single line is refused as ListingTooLarge.
TEST(FtpRepliesTest, AListingPastItsBoundsIsRefused) {
  std::vector<std::string> lines;
  EXPECT_EQ(SplitFtpListing("a\r\n\r\nb c\nlast", lines), FtpStatus::Ok);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b c", "last"}));
  EXPECT_EQ(SplitFtpListing(std::string(kFtpMaxListingLineBytes + 1, 'x'), lines),
            FtpStatus::ListingTooLarge);
  std::string many;
  // The <= produces kFtpMaxListingEntries + 1 lines, one past the entry bound.
  for (size_t i = 0; i <= kFtpMaxListingEntries; ++i)
    many += "n\n";
  EXPECT_EQ(SplitFtpListing(many, lines), FtpStatus::ListingTooLarge);
}

}  // namespace
}  // namespace keln::controls::test
