#pragma once
// CPrefDiscLabelPage: the Disc Label page of the preferences: the seven
// identifiers of the volume descriptor that new projects start from, each
// at most 129 bytes of UTF-8 (its field holds 130 with the terminator).
#include <kelntk32/records.h>

#include <array>
#include <string>

#include <app/dialogs/kelnpropertypage.h>

namespace project {

class CPrefDiscLabelPage : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_PREF_DISC_LABEL
  static constexpr int kFieldCount = 7;

  CPrefDiscLabelPage();

  void LoadSettings(const GenParams_t& p);
  // A field the user left alone is not rewritten.
  void StoreSettings(GenParams_t& p) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  // In the order of the store: system, publisher, data preparer,
  // application, copyright file, abstract file, bibliographic file.
  std::array<std::string, kFieldCount> ids_;
  std::array<std::string, kFieldCount> loaded_;
};

}  // namespace project
