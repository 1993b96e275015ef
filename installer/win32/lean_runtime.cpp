// The few pieces of the C++ runtime the installer uses, without the exception runtime
// that libstdc++'s own versions bring along (about 250 KB of the image): std::string,
// allocation on malloc, the library's "throw" helpers ending the process (the installer has no
// exceptions to throw), and the guards of function-local statics.
#include <windows.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <bits/functexcept.h>
#include <new>
#include <string>

// The library's own copy of std::string is built with exceptions; this one is not, and
// the linker takes it first.
template class std::basic_string<char>;

namespace std {
void __throw_bad_alloc() { abort(); }
void __throw_logic_error(const char*) { abort(); }
void __throw_length_error(const char*) { abort(); }
void __throw_out_of_range(const char*) { abort(); }
void __throw_out_of_range_fmt(const char*, ...) { abort(); }
void __throw_invalid_argument(const char*) { abort(); }
void __throw_bad_function_call() { abort(); }
void __throw_bad_array_new_length() { abort(); }
}  // namespace std

void* operator new(size_t size) {
  void* block = malloc(size ? size : 1);
  if (block == nullptr) abort();
  return block;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }

// A guard: byte 0 is set once the static is made; the word at byte 4 is a lock held by
// the one thread that makes it.
namespace {
volatile LONG* guardLock(long long* guard) { return reinterpret_cast<volatile LONG*>(reinterpret_cast<char*>(guard) + 4); }
bool guardDone(long long* guard) { return *reinterpret_cast<volatile char*>(guard) != 0; }
}  // namespace

extern "C" int __cxa_guard_acquire(long long* guard) {
  if (guardDone(guard)) return 0;
  while (InterlockedCompareExchange(guardLock(guard), 1, 0) != 0) Sleep(0);
  if (guardDone(guard)) {
    InterlockedExchange(guardLock(guard), 0);
    return 0;
  }
  return 1;
}

extern "C" void __cxa_guard_release(long long* guard) {
  *reinterpret_cast<volatile char*>(guard) = 1;
  InterlockedExchange(guardLock(guard), 0);
}

extern "C" void __cxa_guard_abort(long long* guard) { InterlockedExchange(guardLock(guard), 0); }

// Thread-local variables (the archive engine keeps its per-thread state in one): each
// variable gets a Windows TLS slot on first use and each thread its block, zeroed or
// copied from the variable's initial bytes. The compiler's own support would bring a
// whole threads library along. Blocks live until the process ends: the installer runs
// three threads.
namespace {
struct EmulatedTls {
  size_t size;
  size_t align;
  volatile LONG slot;  // TLS index + 1; 0 before the first use
  const void* initial;
};
}  // namespace

extern "C" void* __emutls_get_address(EmulatedTls* variable) {
  if (variable->slot == 0) {
    DWORD index = TlsAlloc();
    if (index == TLS_OUT_OF_INDEXES) abort();
    if (InterlockedCompareExchange(&variable->slot, static_cast<LONG>(index + 1), 0) != 0) TlsFree(index);
  }
  DWORD index = static_cast<DWORD>(variable->slot - 1);
  void* block = TlsGetValue(index);
  if (block != nullptr) return block;
  size_t align = variable->align > sizeof(void*) ? variable->align : sizeof(void*);
  char* raw = static_cast<char*>(calloc(1, variable->size + align));
  if (raw == nullptr) abort();
  block = raw + (align - reinterpret_cast<uintptr_t>(raw) % align) % align;
  if (variable->initial != nullptr) memcpy(block, variable->initial, variable->size);
  TlsSetValue(index, block);
  return block;
}
