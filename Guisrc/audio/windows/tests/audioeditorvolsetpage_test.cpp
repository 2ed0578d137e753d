// The editor's settings page over fake mixers: each group drives its own
// mixer, list rows carry their device's index, the volume slider stands
// upside down.
#include <audio/audioids.h>
#include <audio/windows/audioeditorvolsetpage.h>
#include <controls/audio/testing/fakesoundmixer.h>
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>

#include <QSlider>

namespace audio {
namespace {

using keln::controls::testing::FakeSoundMixer;

FakeSoundMixer ThreeCards() {
  return FakeSoundMixer(
      {{"Card A", {{"Master"}, {"PCM"}}}, {"Card B", {}}, {"Card C", {{"Capture"}}}});
}

TEST(AudioEditorVolSetPage, EachGroupDrivesItsOwnMixerByDeviceIndex) {
  FakeSoundMixer playback = ThreeCards();
  FakeSoundMixer recording = ThreeCards();
  playback.devices[0].lines[0].levels = {65535, 65535};
  ui::testing::ScopedServices services;
  CAudioEditorPropSheet sheet(playback, recording);
  services.modal.any = [&](ui::Dialog& d) {
    auto& page = static_cast<CAudioEditorVolSetPage&>(*sheet.GetPage(0));
    EXPECT_EQ(page.Combo(IDC_VOLSET_PLAY_DEVICE).GetCount(), 3);
    ui::ComboBox rec = page.Combo(IDC_VOLSET_REC_DEVICE);
    ASSERT_EQ(rec.GetCount(), 2);  // Card B has no lines; Card C's one line counts
    EXPECT_EQ(rec.GetLBText(1), "Card C");
    EXPECT_EQ(page.Combo(IDC_VOLSET_PLAY_CONTROL).GetCount(), 2);
    EXPECT_EQ(page.Slider(IDC_VOLSET_PLAY_VOLUME).GetPos(), 0);  // full volume at the top

    rec.SetCurSel(1);
    page.Command(IDC_VOLSET_REC_DEVICE, ui::CBN_SELCHANGE);
    EXPECT_EQ(recording.CurrentDevice(), 2);
    EXPECT_EQ(playback.CurrentDevice(), 0);  // the other group's mixer stays

    page.Scroll(IDC_VOLSET_PLAY_VOLUME, 65535, true);  // thumb at the bottom
    EXPECT_EQ(playback.Volume(), 0);
    page.Scroll(IDC_VOLSET_PLAY_VOLUME, 0, true);
    page.Scroll(IDC_VOLSET_PLAY_BALANCE, 100, false);
    EXPECT_EQ(playback.devices[0].lines[0].levels, (keln::controls::StereoLevels{0, 65535}));
    EXPECT_EQ(recording.devices[0].lines[0].levels, (keln::controls::StereoLevels{65535, 65535}));
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(sheet.DoModal(), ui::IDOK);
}

// The sliders once showed no tick marks: the volume's every 10922 steps,
// the balance's every 50.
TEST(AudioEditorVolSetPage, TheSlidersShowTheirTicks) {
  FakeSoundMixer playback = ThreeCards();
  FakeSoundMixer recording = ThreeCards();
  ui::testing::ScopedServices services;
  CAudioEditorPropSheet sheet(playback, recording);
  services.modal.any = [&](ui::Dialog& d) {
    auto& page = static_cast<CAudioEditorVolSetPage&>(*sheet.GetPage(0));
    const struct {
      int id;
      int interval;
    } sliders[] = {{IDC_VOLSET_PLAY_VOLUME, 10922},
                   {IDC_VOLSET_REC_VOLUME, 10922},
                   {IDC_VOLSET_PLAY_BALANCE, 50},
                   {IDC_VOLSET_REC_BALANCE, 50}};
    for (const auto& s : sliders) {
      auto* slider = qobject_cast<QSlider*>(page.GetDlgItem(s.id));
      ASSERT_NE(slider, nullptr) << s.id;
      EXPECT_NE(slider->tickPosition(), QSlider::NoTicks) << s.id;
      EXPECT_EQ(slider->tickInterval(), s.interval) << s.id;
    }
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(sheet.DoModal(), ui::IDOK);
}

TEST(AudioEditorVolSetPage, WithoutSoundCardsTheListsAreEmptyAndDisabled) {
  FakeSoundMixer playback, recording;
  ui::testing::ScopedServices services;
  CAudioEditorPropSheet sheet(playback, recording);
  services.modal.any = [&](ui::Dialog& d) {
    auto& page = static_cast<CAudioEditorVolSetPage&>(*sheet.GetPage(0));
    for (int id : {IDC_VOLSET_PLAY_DEVICE, IDC_VOLSET_PLAY_CONTROL, IDC_VOLSET_REC_DEVICE}) {
      EXPECT_EQ(page.Combo(id).GetCount(), 0) << id;
      EXPECT_FALSE(page.IsDlgItemEnabled(id)) << id;
    }
    page.Scroll(IDC_VOLSET_PLAY_VOLUME, 100, true);  // nothing to set, nothing breaks
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(sheet.DoModal(), ui::IDOK);
}

}  // namespace
}  // namespace audio
