#pragma once
// libisofs's header, with what it expects to be included before it, and its
// own copy of the burn source layout (the image's output stream), since the
// image writers do not go through libburn.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>

#ifndef LIBISOFS_WITHOUT_LIBBURN
#define LIBISOFS_WITHOUT_LIBBURN 1
#endif
#include <libisofs/libisofs.h>
