// Creating projects with a scripted wizard over the real engine, saving
// them on close and opening them again.
#include <project/model/tests/docfixture.h>

#include <resource/commands.h>

#include <filesystem>
#include <fstream>

#include <project/model/projectrules.h>
#include <project/model/volumenames.h>

namespace project::test {
namespace {

namespace fs = std::filesystem;

struct KindRow {
  const char* name;
  int32_t type;
  uint32_t capacity;
  std::vector<int32_t> trackTypes;
  int32_t mediumClass;
  int32_t reopenedType;
};

class CreateEachKind : public DocTest, public ::testing::WithParamInterface<KindRow> {};

TEST_P(CreateEachKind, MadeSavedOnCloseAndReopened) {
  const KindRow& row = GetParam();
  const fs::path folder = keln::test::freshFolder("projects");
  const std::string path = NewProject(Choices(row.type, folder.string(), "Holiday", row.capacity));
  EXPECT_EQ(path, (folder / "Holiday.VOL").string());
  EXPECT_TRUE(host.open);
  EXPECT_EQ(doc->DocumentProjectType(), row.type);

  doc->RefreshProject(true);
  ASSERT_EQ(doc->GetTrackCount(), row.trackTypes.size());
  for (size_t i = 0; i < row.trackTypes.size(); ++i)
    EXPECT_EQ(doc->GetTrackType(static_cast<int>(i + 1)), row.trackTypes[i]) << i + 1;
  EXPECT_EQ(host.mediaClass, row.mediumClass);

  doc->CloseVolume(host.projectType);
  EXPECT_TRUE(ui_.asked.empty()) << BoxTexts().front();
  EXPECT_FALSE(host.open);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(MainEnabled());

  host.projectType = kProjectOpening;
  ASSERT_TRUE(MakeDoc().OpenProjectFile(path));
  doc->RefreshProject(false);
  // The medium decides before the type, so even the first refresh of a
  // reopened DVD volume does not make it a CD project.
  EXPECT_EQ(host.projectType, row.reopenedType);
  EXPECT_EQ(host.mediaClass, row.mediumClass);
  EXPECT_EQ(doc->GetTrackCount(), row.trackTypes.size());
  EXPECT_STREQ(doc->GetVolumeName(), "Holiday");
  EXPECT_EQ(doc->GetVolumePath(), JoinFolder(folder.string(), "Holiday"));
  doc->CloseVolume(host.projectType);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CreateEachKind,
    ::testing::Values(KindRow{"data_cd", 12, 0, {2}, MEDIUM_CD, 12},
                      KindRow{"mixed_mode", 50, 0, {2, 200}, MEDIUM_CD, 50},
                      KindRow{"dvd_iso_dual_layer", 3, 4173824, {2}, MEDIUM_DVD, 3},
                      KindRow{"dvd_udf", 1, 2298496, {40}, MEDIUM_DVD, 1},
                      KindRow{"bluray", 90, 0, {40}, MEDIUM_BD, 90},
                      KindRow{"hddvd", 80, 0, {40}, MEDIUM_HDDVD, 80},
                      KindRow{"audio_cd", 20, 0, {}, MEDIUM_CD, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocTest, MixedModeAudioTrackHasTheCdPause) {
  NewProject(Choices(50, work.string(), "Mixed"));
  ASSERT_EQ(doc->GetTrackCount(), 2);
  TKError_t err{};
  ASSERT_TRUE(doc->TrackImage()->mf_Open(2, &err)) << err.ErrorText;
  TrackParams_t params{};
  ASSERT_TRUE(doc->TrackImage()->mf_GetParams(&params, &err));
  EXPECT_EQ(Value(params.PauseFrames), 150);
  ASSERT_TRUE(doc->TrackImage()->mf_Open(1, &err));
  ASSERT_TRUE(doc->TrackImage()->mf_GetParams(&params, &err));
  EXPECT_STREQ(params.VolumeIdentifier, "Mixed");
  // Outside the volume the track type is unknown, never read past the record.
  for (int outside : {0, -1, 3, 99, 100, 1000})
    EXPECT_EQ(doc->GetTrackType(outside), 0) << outside;
  doc->CloseVolume(host.projectType);
}

TEST_F(DocTest, AudioProjectWritesTheWizardsWriteMethod) {
  NewProjectChoices c = Choices(20, work.string(), "Songs");
  c.discAtOnce = true;
  NewProject(c);
  EXPECT_EQ(doc->GetVolumeWriteMethod(), 1u);
  doc->CloseVolume(host.projectType);
}

TEST_F(DocTest, DvdCapacityNamesADualLayerMedium) {
  NewProject(Choices(3, work.string(), "Big", 4173824));
  CurVolumeInfo_t info{};
  TKError_t err{};
  ASSERT_TRUE(doc->Session()->mf_GetInfo(&info, &err, KELN_MODE_OWN));
  EXPECT_TRUE(info.VolumeFlags & 0x800) << info.VolumeFlags;
  EXPECT_EQ(Value(info.MaxSize), 4173824u);
  doc->CloseVolume(host.projectType);
}

TEST_F(DocTest, CancelledWizardMakesNothing) {
  dialogs.newProject = [](int32_t) { return std::optional<NewProjectChoices>(); };
  host.projectType = 12;
  std::string path = "left over";
  EXPECT_FALSE(MakeDoc().NewProject(path));
  EXPECT_EQ(path, "");
  EXPECT_FALSE(host.open);
  EXPECT_TRUE(fs::is_empty(work));
  EXPECT_TRUE(ui_.asked.empty());
}

TEST_F(DocTest, PacketProjectWithoutARecorderIsRefusedBeforeAnythingIsMade) {
  for (int method : {1, 2}) {
    NewProjectChoices c = Choices(1, work.string(), "Packets");
    c.trackMethod = method;
    dialogs.newProject = [c](int32_t) { return std::optional<NewProjectChoices>(c); };
    std::string path;
    EXPECT_FALSE(MakeDoc().NewProject(path));
    EXPECT_EQ(path, "");
    ASSERT_EQ(ui_.asked.size(), 1u);
    EXPECT_EQ(ui_.asked[0].caption, "New Volume");
    EXPECT_EQ(ui_.asked[0].text, "Recorder is locked, cannot create a new image");
    ui_.asked.clear();
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_TRUE(MainEnabled());
  }
  EXPECT_EQ(host.locks, 2);
}

TEST_F(DocTest, FailedCreateIsReportedWithTheEnginesText) {
  NewProject(Choices(12, work.string(), "Twice"));
  doc->CloseVolume(host.projectType);
  // The engine refuses to make a volume over an existing file.
  dialogs.newProject = [this](int32_t) {
    return std::optional<NewProjectChoices>(Choices(12, work.string(), "Twice"));
  };
  std::string path = "left over";
  EXPECT_FALSE(MakeDoc().NewProject(path));
  // Nothing was made, so nothing is named for the caller to delete: the
  // existing project of that name is not this attempt's.
  EXPECT_EQ(path, "");
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_NE(ui_.asked[0].text.find("Twice"), std::string::npos) << ui_.asked[0].text;
  EXPECT_FALSE(host.open);
  EXPECT_TRUE(MainEnabled());
}

TEST_F(DocTest, VideoProjectsWithoutWizard) {
  ASSERT_TRUE(MakeDoc().NewVideoProject(true, work.string(), "Film.VOL", "4171712"));
  EXPECT_EQ(host.projectType, 6);
  EXPECT_FALSE(doc->VideoTSImportArmed());
  doc->RefreshProject(false);
  EXPECT_EQ(doc->GetTrackType(1), 25);
  EXPECT_EQ(host.projectType, 6);

  // A two-layer DVD-Video project reminds of its layer break before it
  // closes; the property sheet opens on that page.
  bool layerPage = false;
  doc->Dialogs().volumeProperties = [&](CDiscSession*, bool first) { layerPage = first; };
  ui_.answers = {ui::IDYES};
  EXPECT_TRUE(doc->RemindLayerBreak());
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].caption, "Layer Break");
  EXPECT_TRUE(layerPage);
  doc->CloseVolume(host.projectType);

  ASSERT_TRUE(MakeDoc().NewVideoProject(false, work.string(), "Clip.VOL", "0"));
  EXPECT_EQ(host.projectType, 70);
  EXPECT_TRUE(doc->VideoTSImportArmed());
  doc->CloseVolume(host.projectType);
}

// The menu's Volume Properties and the project bar's Settings button open
// the volume sheet on the first page; the button is refused for a disc
// image opened as a project.
TEST_F(DocTest, VolumePropertiesCommandsOpenTheSheet) {
  NewProject(Choices(12, work.string(), "Settings"));
  std::vector<bool> opened;
  doc->Dialogs().volumeProperties = [&](CDiscSession* session, bool first) {
    EXPECT_EQ(session, doc->Session());
    opened.push_back(first);
  };
  const std::vector<ui::CmdTarget*> chain = {doc.get()};
  for (int id : {res::ID_PROJECT_VOLUME_PROPERTIES, res::ID_PROJECT_SETTINGS}) {
    EXPECT_TRUE(ui::QueryChain(chain, id).enabled) << id;
    EXPECT_TRUE(ui::DispatchChain(chain, id)) << id;
  }
  EXPECT_EQ(opened, (std::vector<bool>{false, false}));
  for (int32_t image : {100, 250}) {
    host.projectType = image;
    EXPECT_FALSE(ui::QueryChain(chain, res::ID_PROJECT_SETTINGS).enabled) << image;
  }
}

TEST_F(DocTest, FixedPacketVolumeTakesTheNextFreeName) {
  std::ofstream(work / "FPW001.vol") << "taken";
  ASSERT_TRUE(MakeDoc().NewFixedPacketVolume());
  EXPECT_TRUE(fs::exists(work / "FPW002.VOL") || fs::exists(work / "FPW002.vol"));
  doc->RefreshProject(false);
  EXPECT_EQ(doc->GetTrackType(1), 40);
  // A second one while the first is open is refused.
  EXPECT_FALSE(doc->NewFixedPacketVolume());
  doc->CloseVolume(host.projectType);
}

}  // namespace
}  // namespace project::test
