// Start-up pieces of the C runtime that the installer has no use for, replaced by
// empty ones so that the linker leaves the originals out of the image (about 3 KB with
// their messages and the printing they import).

// Runtime pseudo-relocations patch references to data that a DLL exports when the
// code did not ask for it through dllimport. The installer is linked with
// --disable-auto-import, which makes such a reference a link error, so the list is
// empty; a run that finds entries anyway stops rather than use unpatched addresses.
#include <stdlib.h>

extern "C" char __RUNTIME_PSEUDO_RELOC_LIST__[];
extern "C" char __RUNTIME_PSEUDO_RELOC_LIST_END__[];

extern "C" void _pei386_runtime_relocator() {
  // Read through volatile: the compiler would take two symbols for two distinct objects.
  char* volatile begin = __RUNTIME_PSEUDO_RELOC_LIST__;
  char* volatile end = __RUNTIME_PSEUDO_RELOC_LIST_END__;
  if (begin != end) abort();
}

// The thread callback that runs destructors of thread keys: only a threads library
// registers keys, and the installer links none (if one came in, its registration
// would bring the original callback along and the link would fail on two definitions).
extern "C" int __mingw_TLScallback(void*, unsigned long, void*) { return 1; }

// Called by the C library on a math error to print it: the installer calls no math
// functions, and a window program has no console to print to.
extern "C" int _matherr(void*) { return 0; }
