#pragma once
// Everything the program keeps in its settings file, by concern.
#include <app/devicesettings.h>
#include <app/gensettings.h>
#include <app/guisettings.h>
#include <app/languagesetting.h>
#include <app/profilehelpers.h>
#include <app/tapesettings.h>
