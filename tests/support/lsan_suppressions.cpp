// Leaks that LeakSanitizer must not blame on us: fontconfig keeps what it allocates while
// parsing its configuration (first reached through pango when a dialog measures its font) for
// the life of the process, and glibc keeps the names it builds to find a locale's files
// (newlocale with LOCPATH, in the number format's tests) for the life of the process too.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:argz_add_sep\n";
}
