// Flag helpers of the small runtime.
#include <kelnaw32/kelnaw32.h>

#include <sys/stat.h>

// If any bit of srcMask is set in src, every dstMask bit is set in *dst; otherwise they are all
// cleared. The other bits of *dst are kept.
void tc_flag_to_flag(uint32_t* dst, uint32_t dstMask, uint32_t src, uint32_t srcMask) {
  if (!dst)
    return;
  if (src & srcMask)
    *dst |= dstMask;
  else
    *dst &= ~dstMask;
}

void tc_flag_to_bool(int* out, uint32_t flags, uint32_t mask) {
  if (out)
    *out = (flags & mask) ? 1 : 0;
}

void tc_bool_to_flag(uint32_t* flags, uint32_t mask, int value) {
  if (!flags)
    return;
  if (value)
    *flags |= mask;
  else
    *flags &= ~mask;
}

namespace {
char typeChar(uint32_t mode) {
  switch (mode & S_IFMT) {
    case S_IFDIR:
      return 'd';
    case S_IFLNK:
      return 'l';
    case S_IFCHR:
      return 'c';
    case S_IFBLK:
      return 'b';
    case S_IFIFO:
      return 'p';
    case S_IFSOCK:
      return 's';
    default:
      return '-';
  }
}

// The execute position of one class, with its special bit folded in so that
// the text reads back to the same mode.
char execChar(bool exec, bool special, char withExec, char withoutExec) {
  if (special)
    return exec ? withExec : withoutExec;
  return exec ? 'x' : '-';
}
}  // namespace

// Writes ls-style text of 10 characters plus a NUL, so out must hold 11 bytes. For example,
// 0104755 (a regular file with setuid) gives "-rwsr-xr-x".
void tc_mode_to_string(uint32_t mode, char* out) {
  if (!out)
    return;
  out[0] = typeChar(mode);
  out[1] = (mode & 0400) ? 'r' : '-';
  out[2] = (mode & 0200) ? 'w' : '-';
  out[3] = execChar(mode & 0100, mode & 04000, 's', 'S');
  out[4] = (mode & 040) ? 'r' : '-';
  out[5] = (mode & 020) ? 'w' : '-';
  // A setgid bit without group execute shows as 'l', not 'S'.
  out[6] = execChar(mode & 010, mode & 02000, 's', 'l');
  out[7] = (mode & 04) ? 'r' : '-';
  out[8] = (mode & 02) ? 'w' : '-';
  // The sticky bit shows as 't' with others' execute and as 'T' without it.
  out[9] = execChar(mode & 01, mode & 01000, 't', 'T');
  out[10] = '\0';
}
