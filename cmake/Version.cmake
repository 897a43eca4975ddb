# One place for the version: the project version and release date become korva_version.h, which
# every caption, the about texts and --version are built from.
set(KORVA_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/korva_version.h.in ${KORVA_GENERATED_DIR}/korva_version.h
               @ONLY)
