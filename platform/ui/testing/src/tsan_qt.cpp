// Qt's libraries are not built for ThreadSanitizer. While a window paints,
// Qt hands memory between its own worker threads (image conversion in
// parts) through locks the sanitizer cannot see, which it would report as
// races inside Qt. The same goes for GLib, whose event loop Qt's threads
// run: its slice allocator passes blocks from one thread's cache to
// another's under GLib's own futex locks. The allocations and locks that
// these libraries make themselves are therefore left out; every line of the
// program's own code, its threads and its locks are still checked. Read by
// the sanitizer at start-up; without it the function is never called.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so.6\n"
         "called_from_lib:libQt6Gui.so.6\n"
         "called_from_lib:libQt6Widgets.so.6\n"
         "called_from_lib:libglib-2.0.so.0\n";
}
