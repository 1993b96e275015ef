# Compiler and linker settings shared by every target.

if(WIN32)
  # Shipped Windows programs: small, static, ANSI APIs, no MinGW runtime DLLs.
  add_compile_definitions(WINVER=0x0501 _WIN32_WINNT=0x0501 __USE_MINGW_ANSI_STDIO=0)
  add_compile_options(-Os -ffunction-sections)
  add_link_options(-static -Wl,--gc-sections)
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-DNDEBUG")
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-DNDEBUG")
endif()

if(VELD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# veld_program(target): a shipped program; stripped in the Windows build.
function(veld_program target)
  if(WIN32)
    target_link_options(${target} PRIVATE -s)
  endif()
endfunction()

# The installer's code is sized, not timed: no function clones, no inlined copies,
# and each constant in its own section, so that texts of unlinked code go too. No
# shared constructor bodies: without aliases in this object format each object would
# get a private copy of them (std::string from a C string six times).
# VELD_SPEED_FLAGS gives a source back the usual ones (the decoder and the CRC, which
# the install bench times), with zero-filled data left out of the file: per-object data
# sections would store the CRC's 7 KB of start-up tables as file data.
set(VELD_SIZE_FLAGS -Oz -fdata-sections -fno-declone-ctor-dtor -fno-ipa-cp -fno-ipa-sra -fno-inline-small-functions -fno-partial-inlining)
set(VELD_SPEED_FLAGS -Os -fno-data-sections -fipa-cp -fipa-sra -finline-small-functions -fpartial-inlining)

# Code that the installer links is built without exceptions or RTTI (size budget).
function(veld_no_exceptions target)
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  if(WIN32)
    # Nothing unwinds through this code: its unwind tables would be a third of the image.
    target_compile_options(${target} PRIVATE -fno-asynchronous-unwind-tables -fomit-frame-pointer ${VELD_SIZE_FLAGS})
  endif()
endfunction()

# veld_lean_image(target): the installer image's link, trimmed for its size budget.
# Unwind tables go (cmake/drop_unwind_tables.ld); data imported from a DLL without
# dllimport becomes a link error, so the image needs no runtime pseudo-relocations and
# the start-up code that applies them can stay out (installer/win32/lean_startup.cpp).
function(veld_lean_image target)
  if(WIN32)
    set(script ${CMAKE_SOURCE_DIR}/cmake/drop_unwind_tables.ld)
    target_link_options(${target} PRIVATE -Wl,--disable-auto-import -Wl,-T,${script})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
  endif()
endfunction()
