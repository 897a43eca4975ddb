# The hardening Debian asks of packaged programs (dpkg-buildflags with hardening=+all): fortified
# string and memory functions, stack protector and stack clash protection, position-independent
# executables, read-only relocations bound at start. Applied to the optimized configurations only:
# fortify needs optimization, and the sanitizer builds bring their own checks.
if(NOT KORVA_HARDENING OR KORVA_SANITIZE OR KORVA_SANITIZE_THREAD OR KORVA_FUZZ)
    return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(optimized "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options(
    "$<${optimized}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    "$<${optimized}:-fstack-protector-strong;-fstack-clash-protection>"
    "$<${optimized}:-Wformat;-Werror=format-security>")
add_link_options("$<${optimized}:LINKER:-z,relro;LINKER:-z,now>")
unset(optimized)
