// Leaks that LeakSanitizer must not blame on us: fontconfig keeps what it allocates while
// parsing its configuration (first reached through pango when a dialog measures its font) for
// the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
