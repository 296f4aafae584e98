# Debian's hardening build flags, as `dpkg-buildflags` gives them with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all, for the program a package installs:
# it reads files that users give it. Stack protector, _FORTIFY_SOURCE's
# checked string, memory and printf calls (GCC's: clang cannot check the
# printf family in C++), format checks as errors, a position-independent
# executable, read-only relocations bound at start; and the stack-clash
# check, which later Debian releases add. Not -fcf-protection: Debian 12's C
# start files carry no IBT/SHSTK note, so the program could not be marked.
# The release preset sets QUORRELIN_HARDEN; the sanitized builds do not (ASan
# and _FORTIFY_SOURCE replace the same calls).
add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat
                    -Werror=format-security)
# _FORTIFY_SOURCE needs an optimised build: without one it only warns.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
add_link_options(-Wl,-z,relro -Wl,-z,now)
