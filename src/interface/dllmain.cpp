// The DLL's entry point. The library has nothing to set up or release, and no
// C runtime start-up code runs before or around it.

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
