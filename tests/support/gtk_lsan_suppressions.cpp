// Leaks that LeakSanitizer must not blame on us: fontconfig keeps its configuration, and GLib
// a few blocks of its main context, for the life of the process and never free them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libglib-2.0.so\n";
}
