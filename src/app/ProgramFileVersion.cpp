// The version the program file carries inside it, read by the updater from the file itself: a
// marker file beside the program can be lost, the program cannot lose this. Compiled into each
// program file, not into a library.

#if !defined(TARVIX_VERSION_MAJOR) || !defined(TARVIX_VERSION_MINOR) || !defined(TARVIX_VERSION_REVISION)
#error "The build gives the program's version (TARVIX_VERSION_MAJOR, _MINOR, _REVISION) from the project's."
#endif

#define TARVIX_TEXT_OF(x) #x
#define TARVIX_TEXT(x) TARVIX_TEXT_OF(x)

extern "C" __attribute__((used)) const char tarvixProgramFileVersion[] =
    "TARVIX-VERSIUNE-PROGRAM=" TARVIX_TEXT(TARVIX_VERSION_MAJOR) "." TARVIX_TEXT(TARVIX_VERSION_MINOR) "." TARVIX_TEXT(
        TARVIX_VERSION_REVISION);
