// The data-only classes and the copy operators of the exported classes.
#include <kelnapi/discvolume.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/kelnproject.h>
#include <kelnapi/toolkitobject.h>
#include <kelnapi/trackindex.h>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// A derived class as the device and volume classes are, to see the owner.
class OwnedObject : public CToolkitObject {
 public:
  // The derived class sets the owner field itself, the way the device and volume classes do.
  explicit OwnedObject(CKELNApi* api) { m_pApi = api; }
  CKELNApi* owner() const { return m_pApi; }
  // Exposes mf_EffectiveMode so the test can see how a requested mode resolves.
  uint16_t effective(uint16_t mode) const { return mf_EffectiveMode(mode); }
};

// A new object starts in command mode 1, and mf_SetCommandMode reports true when it stores a
// value.
TEST(ToolkitObject, StartsWithModeOneAndTheOwnModeStandsFor0x1000) {
  CToolkitObject object;
  EXPECT_EQ(object.mf_GetCommandMode(), 1);
  EXPECT_TRUE(object.mf_SetCommandMode(0x13E));
  EXPECT_EQ(object.mf_GetCommandMode(), 0x13E);

  CKELNApi api;
  OwnedObject owned(&api);
  owned.mf_SetCommandMode(0x14);
  // KELN_MODE_OWN resolves to the object's own stored mode, here 0x14.
  EXPECT_EQ(owned.effective(KELN_MODE_OWN), 0x14);
  // An explicit mode such as 0x10 passes through unchanged.
  EXPECT_EQ(owned.effective(0x10), 0x10);

  // The copy starts with a null owner, so after assignment a shared owner can only come from the
  // copy.
  OwnedObject copy(nullptr);
  copy = owned;
  EXPECT_EQ(copy.owner(), &api) << "a copy shares the owner";
  EXPECT_EQ(copy.mf_GetCommandMode(), 0x14);
}

// mf_SetErrorInfo fills the class, code and extra fields and a non-empty text. It is reached
// through both class names.
TEST(ToolkitObject, ClassLayerErrorsCarryClass3TheCodeAndAText) {
  TKError_t err{};
  CToolkitObject::mf_SetErrorInfo(&err, ERR_EMPTY_FILE_NAME, 0);
  // Unary + turns each field into a promoted prvalue. EXPECT_EQ then never binds a reference to
  // the struct member directly, and char-sized values print as numbers.
  EXPECT_EQ(+err.ErrorClass, TK_CLASS_CLASSLAYER);
  EXPECT_EQ(+err.ErrorCode, ERR_EMPTY_FILE_NAME);
  EXPECT_EQ(+err.ErrorExtra, 0u);
  EXPECT_NE(+err.ErrorText[0], '\0');
  CKELNApi::mf_SetErrorInfo(&err, ERR_DISC_TOO_SMALL, 5);
  EXPECT_EQ(+err.ErrorCode, ERR_DISC_TOO_SMALL);
  EXPECT_EQ(+err.ErrorExtra, 5u);
  // A null error pointer must be accepted without a crash.
  CKELNApi::mf_SetErrorInfo(nullptr, ERR_DISC_TOO_SMALL, 5);  // ignored, no crash
}

TEST(KelnProject, OperationsDoNothingAndFail) {
  CKELNProject project;
  TKError_t err{};
  // ErrorCode is seeded with 9, so the check below proves no operation wrote the error.
  err.ErrorCode = 9;
  EXPECT_FALSE(project.mf_New("a", "b", &err));
  EXPECT_FALSE(project.mf_Open("a", &err));
  EXPECT_FALSE(project.mf_Close(&err));
  EXPECT_FALSE(project.mf_Delete("a", &err));
  EXPECT_EQ(+err.ErrorCode, 9u);
  EXPECT_EQ(project.mf_GetCommandMode(), 1);
  CKELNProject copy;
  copy.mf_SetCommandMode(3);
  // Assignment copies the mode too: 3 is overwritten by the source's 1.
  copy = project;
  EXPECT_EQ(copy.mf_GetCommandMode(), 1);
}

// These checks run at compile time. Being non-polymorphic means none of the classes declares or
// inherits a virtual function.
TEST(PlainClasses, EveryExportedClassHasACopyAssignmentAndNoVirtuals) {
  static_assert(std::is_copy_assignable_v<CToolkitObject>);
  static_assert(std::is_copy_assignable_v<CKELNApi>);
  static_assert(std::is_copy_assignable_v<CKELNProject>);
  static_assert(std::is_copy_assignable_v<CDiscVolume>);
  static_assert(std::is_copy_assignable_v<CTrackIndex>);
  static_assert(!std::is_polymorphic_v<CToolkitObject>);
  static_assert(!std::is_polymorphic_v<CKELNApi>);
  static_assert(!std::is_polymorphic_v<CKELNProject>);
  static_assert(!std::is_polymorphic_v<CDiscVolume>);
  static_assert(!std::is_polymorphic_v<CTrackIndex>);

  CDiscVolume volume;
  CDiscVolume otherVolume;
  otherVolume.mf_SetCommandMode(9);
  // Assignment carries the command mode across, here 9.
  volume = otherVolume;
  EXPECT_EQ(volume.mf_GetCommandMode(), 9);
  CTrackIndex index;
  CTrackIndex otherIndex;
  otherIndex.mf_SetCommandMode(4);
  index = otherIndex;
  EXPECT_EQ(index.mf_GetCommandMode(), 4);
}

}  // namespace
