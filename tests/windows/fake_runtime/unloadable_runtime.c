/* A client library that is present and carries a runtime version, but
   cannot be loaded: its import from absent_dependency.dll cannot be met. */
__declspec(dllimport) int absent_function(void);
__declspec(dllexport) int uses_the_absent_function(void) { return absent_function(); }
