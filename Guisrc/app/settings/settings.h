#pragma once
// Everything the program keeps in its settings file, by concern.
#include <app/settings/devicesettings.h>
#include <app/settings/gensettings.h>
#include <app/settings/guisettings.h>
#include <app/settings/languagesetting.h>
#include <app/settings/profilehelpers.h>
#include <app/settings/tapesettings.h>

namespace app {}  // namespace app
