// Qt's libraries are not built for ThreadSanitizer. While a window paints,
// Qt hands memory between its own worker threads (image conversion in
// parts) through locks the sanitizer cannot see, which it would report as
// races inside Qt. The allocations and locks that Qt's libraries make
// themselves are therefore left out; every line of the program's own code,
// its threads and its locks are still checked. Read by the sanitizer at
// start-up; without it the function is never called.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so.6\n"
         "called_from_lib:libQt6Gui.so.6\n"
         "called_from_lib:libQt6Widgets.so.6\n";
}
