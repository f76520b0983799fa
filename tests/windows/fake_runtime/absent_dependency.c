/* A DLL that the unloadable client library imports from; it is built into
   a folder of its own, so the loader never finds it. */
__declspec(dllexport) int absent_function(void) { return 0; }
