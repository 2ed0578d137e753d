// The command parser and batch files.
#include "enginetest.h"

#include <testsupport/hermetic.h>

#include <algorithm>
#include <atomic>

namespace {

using keln::test::field;
using keln::test::StartedEngine;
using keln::test::writeFile;

TEST(CommandEngine, NamesTheHandleEachWordNeeds) {
  struct Case {
    const char* line;
    int known;
    TKEngine_t kind;
  };
  const Case cases[] = {
      {"WRITECD A", 1, 3},    {"copycd", 1, 3},  {"  SETCDRPARMS X 1", 1, 3}, {"NEWTRK", 1, 2},
      {"READFILE a b", 1, 2}, {"INITCDR", 1, 1}, {"NEWVOL name", 1, 1},       {"WRITETP vol", 1, 4},
      {"\"COPY\" x", 1, 2},   {"", 0, -7},       {"# only a comment", 0, -7}, {"FROBNICATE", 0, -7},
      {"COPYCDX", 0, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TKEngine_t kind = -7;
    EXPECT_EQ(GetCommandEngine(c.line, &kind), c.known);
    EXPECT_EQ(kind, c.kind);
  }
  EXPECT_EQ(GetCommandEngine(nullptr, nullptr), 0);
}

using Commands = StartedEngine;

TEST_F(Commands, LinesFailWithACodeForEachReason) {
  struct Case {
    const char* line;
    TKHandle handle;
    uint32_t code;
    const char* text;
  };
  const Case cases[] = {
      {"FROBNICATE now", 0, TK_ERR_UNKNOWN_COMMAND,
       "Running the command: unknown command word \"FROBNICATE\""},
      {"", 0, TK_ERR_COMMAND_SYNTAX, "no command word"},
      {"   # just a remark", 0, TK_ERR_COMMAND_SYNTAX, "no command word"},
      {"SETCDRPARMS WriteCDRSpeed 16", 0, TK_ERR_BAD_HANDLE,
       "SETCDRPARMS needs an open recorder: none is open (INITCDR opens one)"},
      {"SETCDRPARMS WriteCDRSpeed 16", 0x7777, TK_ERR_BAD_HANDLE,
       "SETCDRPARMS needs an open recorder: the one given is not open"},
      {"deltree \\A", 0, TK_ERR_BAD_HANDLE, "DELTREE needs an open volume"},
      {"INITCDR now", 0, TK_ERR_NO_RECORDER, "INITCDR: no recorder \"now\""},
      {"newvol", 0, TK_ERR_COMMAND_SYNTAX, "NEWVOL: takes a volume name"},
      {"WRITECD Name", 0, TK_ERR_BAD_HANDLE, "WRITECD needs an open recorder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseCommandHandle(c.line, 1, &err, 0, c.handle), 0);
    EXPECT_EQ(field(err.ErrorCode), c.code);
    EXPECT_NE(std::string(err.ErrorText).find(c.text), std::string::npos) << err.ErrorText;
    // The user reads what failed in words, never the entry point's name
    // nor a handle's number.
    EXPECT_EQ(std::string(err.ErrorText).find("ParseCommand"), std::string::npos) << err.ErrorText;
    EXPECT_EQ(std::string(err.ErrorText).find("30583"), std::string::npos) << err.ErrorText;
  }
  EXPECT_EQ(ParseCommand("EXITCDR", 1, &err, nullptr), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_BAD_HANDLE);
  EXPECT_EQ(ParseCommand(nullptr, 1, &err, nullptr), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_COMMAND_SYNTAX);
}

// A device command given the wrong handle once said "(got 30583)": it names
// what it was given instead, by the recorder's drive and model or the
// volume's name, and only the engine log keeps the number.
TEST_F(Commands, AWrongHandleIsNamedInWordsAndItsNumberOnlyLogged) {
  const std::filesystem::path log = keln::test::freshFolder("cmdlog") / "engine.log";
  ASSERT_NE(tk_startlogging(1, &err, log.c_str(), 0), 0) << err.ErrorText;
  const TKHandle closed = tk_initcdr(1, &err, 0);
  ASSERT_NE(closed, 0u) << err.ErrorText;
  ASSERT_NE(tk_exitcdr(1, &err, closed), 0) << err.ErrorText;
  ASSERT_NE(tk_setworkingdir(1, &err, keln::test::freshFolder("cmdvol").c_str()), 0);
  const TKHandle volume = tk_newvol(1, &err, "Album", 0, 0);
  ASSERT_NE(volume, 0u) << err.ErrorText;
  const TKHandle closedVolume = tk_newvol(1, &err, "Gone", 0, 0);
  ASSERT_NE(closedVolume, 0u) << err.ErrorText;
  ASSERT_NE(tk_closevol(1, &err, closedVolume), 0) << err.ErrorText;
  struct Case {
    const char* what;
    TKHandle handle;
    std::string text;
  };
  const Case cases[] = {
      {"a closed recorder", closed,
       "SESSION needs an open recorder: the recorder E: KELN DVD Writer was closed"},
      {"a volume", volume, "SESSION needs an open recorder: the volume Album is not a recorder"},
      {"a closed volume", closedVolume,
       "SESSION needs an open recorder: the volume Gone is not a recorder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseCommandHandle("SESSION", 1, &err, 0, c.handle), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_BAD_HANDLE);
    EXPECT_EQ(std::string(err.ErrorText), "Running the command: " + c.text);
    EXPECT_EQ(std::string(err.ErrorText).find(std::to_string(c.handle)), std::string::npos);
  }
  // The entry points say the same of a volume call on a closed volume.
  EXPECT_EQ(tk_verifyvol(1, &err, closedVolume), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_BAD_HANDLE);
  EXPECT_NE(std::string(err.ErrorText).find("needs an open volume: the volume Gone was closed"),
            std::string::npos)
      << err.ErrorText;
  EXPECT_EQ(tk_exitcdr(1, &err, closed), 0);
  EXPECT_NE(std::string(err.ErrorText)
                .find("needs an open recorder: the recorder E: KELN DVD Writer was closed"),
            std::string::npos)
      << err.ErrorText;
  ASSERT_NE(tk_closevol(1, &err, volume), 0) << err.ErrorText;
  ASSERT_NE(tk_stoplogging(1, &err), 0) << err.ErrorText;
  const std::string logged = keln::test::readFile(log);
  // The number goes to the log, in the user's words.
  EXPECT_NE(logged.find("Running the command: the handle " + std::to_string(closed) +
                        " given was refused"),
            std::string::npos)
      << logged;
  EXPECT_EQ(logged.find("ParseCommandHandle"), std::string::npos) << logged;
}

TEST_F(Commands, ShellLikeLinesAreUnknownWords) {
  for (const char* line : {"!ls", "sh -c ls", "`ls`", "$(ls)", "| ls", "LOADLIBRARY libx.so"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(ParseCommand(line, 1, &err, nullptr), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_UNKNOWN_COMMAND);
  }
}

class Batches : public keln::test::EngineInFolder {
 protected:
  int run(const std::string& text, int automatic = 0) {
    writeFile(dir_ / "run.kbf", text);
    return tk_batch(1, &err, "run.kbf", automatic);
  }
};

TEST_F(Batches, CommentsAndBlankLinesAreSkipped) {
  EXPECT_NE(run("# a batch of nothing\n\n   \n\t# indented comment\r\n"), 0) << err.ErrorText;
}

TEST_F(Batches, AnUnknownWordIsReportedWithItsLineBeforeAnythingRuns) {
  EXPECT_EQ(run("# first line\nINITCDR\n\nBLORP 1 2\n"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_UNKNOWN_COMMAND);
  EXPECT_EQ(std::string(err.ErrorText),
            (dir_ / "run.kbf").string() + " line 4: unknown command word \"BLORP\"");
  // INITCDR in line 2 never ran: nothing was written for it.
  auto lines = keln::test::LineSink::instance().lines();
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "2: INITCDR"), lines.end());
}

TEST_F(Batches, EveryUnknownWordIsReportedAtOnce) {
  EXPECT_EQ(run("FOO\nCOPYCD\nBAR x\n"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_UNKNOWN_COMMAND);
  std::string text = err.ErrorText;
  EXPECT_NE(text.find("line 1: unknown command word \"FOO\""), std::string::npos) << text;
  EXPECT_NE(text.find("line 3: unknown command word \"BAR\""), std::string::npos) << text;
}

// A quote a line opens and never closes made its word run to the line's
// end, so `COPY "a b` copied a file nobody named and the batch ended as one
// that ran: the batch is refused before anything runs, naming the file and
// each such line. A quote closed, or inside a comment, is fine.
TEST_F(Batches, AQuoteLeftOpenIsReportedWithItsLineBeforeAnythingRuns) {
  EXPECT_EQ(run("NEWVOL Quotes\nMKDIR \"Open Folder\nMKDIR \"Closed Folder\"\n"
                "# a \"comment\nMKDIR x\"y\n"),
            0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_COMMAND_SYNTAX);
  const std::string file = (dir_ / "run.kbf").string();
  EXPECT_EQ(std::string(err.ErrorText), file + " line 2: a quote is opened and not closed\n" +
                                            file + " line 5: a quote is opened and not closed");
  auto lines = keln::test::LineSink::instance().lines();
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "1: NEWVOL Quotes"), lines.end())
      << "nothing ran";
  EXPECT_NE(run("NEWVOL Quotes\nNEWTRK 2\nMKDIR \"Closed Folder\" # \"open\nCLOSEVOL\n"), 0)
      << err.ErrorText;
}

// A batch of nothing but unknown words once built every error line only to
// cut the text to the record: the record holds the first lines and the count.
TEST_F(Batches, AFloodOfUnknownWordsFillsTheRecordAndCountsTheRest) {
  std::string text;
  for (int i = 0; i < 200000; ++i)
    text += "W" + std::to_string(i) + "\n";
  EXPECT_EQ(run(text), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_UNKNOWN_COMMAND);
  const std::string record = err.ErrorText;
  EXPECT_EQ(record.rfind("200000 unknown command words\n", 0), 0u) << record.substr(0, 80);
  EXPECT_NE(record.find("line 1: unknown command word \"W0\""), std::string::npos);
  EXPECT_EQ(record.find("line 200000:"), std::string::npos);
}

TEST_F(Batches, AFailingCommandStopsTheBatchNamingItsLine) {
  ASSERT_NE(run("NEWVOL Test\nCLOSEVOL\n"), 0) << err.ErrorText;
  EXPECT_EQ(run("# prepare\nopenvol Test\nMKDIR A\nNEWTRK 2\nMKDIR A\n"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_TRACK);
  EXPECT_EQ(std::string(err.ErrorText),
            (dir_ / "run.kbf").string() + " line 3: Making the folder: no track is selected");
  // What ran before the failing line stays: the volume was opened, and
  // opening it again adopts the volume the engine still holds rather than
  // refusing it.
  const TKHandle v = tk_openvol(1, &err, "Test", 0);
  ASSERT_NE(v, 0u) << err.ErrorText;
  EXPECT_NE(tk_closevol(1, &err, v), 0);
}

// A volume a batch made and had not put a file in when a line failed is
// deleted: left at its name it made the next run of the same batch fail at
// its NEWVOL. A volume the batch made and closed, or put a file in, stays
// with what the batch put there.
TEST_F(Batches, AFailedBatchLeavesNoEmptyVolumeItMade) {
  const std::filesystem::path tree = dir_ / "tree";
  const std::filesystem::path file = dir_ / "a.txt";
  writeFile(file, "a");
  const std::string half =
      "NEWVOL Half\nNEWTRK 26\nCOPYTREE \"" + tree.string() + "\" Data\nCLOSEVOL\n";
  keln::test::LineSink::instance().clear();
  EXPECT_EQ(run("NEWVOL Whole\nNEWTRK 2\nCLOSEVOL\nNEWVOL Filled\nNEWTRK 2\nCOPY \"" +
                file.string() + "\"\n" + half),
            0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_HOST_PATH) << err.ErrorText;
  EXPECT_NE(std::string(err.ErrorText).find("line 9:"), std::string::npos) << err.ErrorText;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Whole.VOL"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Filled.VOL"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Half.VOL"));
  const auto lines = keln::test::LineSink::instance().lines();
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "Volume deleted: " + (dir_ / "Half.VOL").string()),
      lines.end());
  // Once the folder is there, the batch's volume is made afresh.
  std::filesystem::create_directories(tree);
  writeFile(tree / "b.txt", "b");
  EXPECT_NE(run(half), 0) << err.ErrorText;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Half.VOL"));
}

// Every TRKPARM and VOLPARM word sets its field of a packed record; under
// the sanitizer build a reference bound to such a field is reported.
TEST_F(Batches, EveryTrackAndVolumeParameterWordSetsItsField) {
  ASSERT_NE(run("NEWVOL Params\nNEWTRK 2\n"
                "TRKPARM VOLUMEID VOL\nTRKPARM SYSTEMID SYS\nTRKPARM PUBLISHERID PUB\n"
                "TRKPARM PREPARERID PREP\nTRKPARM APPLICATIONID APP\nTRKPARM HANDLING 2\n"
                "TRKPARM ROCKRIDGE ON\nTRKPARM NESTING 7\nTRKPARM FILEMODE 640\n"
                "TRKPARM DIRMODE 750\nTRKPARM UID 1001\nTRKPARM GID 1002\n"
                "VOLPARM WRITEMETHOD 2\nVOLPARM MCN 1234567890123\n"),
            0)
      << err.ErrorText;
  const TKHandle v = tk_openvol(1, &err, "Params", 0);
  ASSERT_NE(v, 0u) << err.ErrorText;
  TrackParams_t p{};
  ASSERT_NE(tk_seltrk(1, &err, v, 1, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_gettrackparms(1, &err, v, &p), 0) << err.ErrorText;
  EXPECT_STREQ(p.VolumeIdentifier, "VOL");
  EXPECT_STREQ(p.ApplicationIdentifier, "APP");
  EXPECT_EQ(field(p.IsoJolietHandling), 2u);
  EXPECT_EQ(field(p.AddRockRidgeInfo), 1u);
  EXPECT_EQ(field(p.MaxDirNestingLevel), 7u);
  EXPECT_EQ(field(p.DefaultFileMode), 0640u);
  EXPECT_EQ(field(p.DefaultDirMode), 0750u);
  EXPECT_EQ(field(p.DefaultUID), 1001u);
  EXPECT_EQ(field(p.DefaultGID), 1002u);
  CurVolumeParamsEx_t vp{};
  ASSERT_NE(tk_getvolparms_ex(1, &err, v, &vp), 0) << err.ErrorText;
  EXPECT_EQ(field(vp.WriteMethod), 2u);
  EXPECT_STREQ(vp.MediaCatalogCode, "1234567890123");
  EXPECT_NE(tk_closevol(1, &err, v), 0);
}

TEST_F(Batches, AMissingFileOrNameFails) {
  EXPECT_EQ(tk_batch(1, &err, "absent.kbf", 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_BATCH_FILE);
  EXPECT_EQ(tk_batch(1, &err, "", 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(tk_batch(1, &err, dir_.c_str(), 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_BATCH_FILE);
}

std::atomic<int> g_interrupt{0};

TEST(BatchInterrupt, TheUserCanStopABatchBetweenLines) {
  SUserFunc callbacks{};
  callbacks.GetUserInterrupt = [](void*) { return g_interrupt.load(); };
  TKError_t err{};
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0);
  auto dir = keln::test::freshFolder("interrupt");
  writeFile(dir / "run.kbf", "# x\nINITCDR\n");
  g_interrupt = 1;
  EXPECT_EQ(tk_batch(1, &err, (dir / "run.kbf").c_str(), 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INTERRUPTED);
  EXPECT_NE(std::string(err.ErrorText).find("line 2"), std::string::npos);
  g_interrupt = 0;
  ExitKelnToolkit();
}

}  // namespace
