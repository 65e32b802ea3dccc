# Run by the install step: installs the DLLs that the given modules import,
# and those that these import in turn, as far as they lie in the given folder
# (Qt's bin, which holds MinGW's run time too); an import not found there is
# Windows' own. Names are matched ignoring case, as Windows does.
#   TAUFWERK_OBJDUMP   MinGW's objdump
#   TAUFWERK_MODULES   the program and the plugins Qt loads
#   TAUFWERK_DLL_DIR   the folder the DLLs come from
cmake_policy(VERSION 3.25)
file(GLOB candidates "${TAUFWERK_DLL_DIR}/*.dll")
foreach(candidate ${candidates})
  get_filename_component(name "${candidate}" NAME)
  string(TOLOWER "${name}" name)
  set("dll_${name}" "${candidate}")
endforeach()

set(pending ${TAUFWERK_MODULES})
set(shipped "")
while(pending)
  list(POP_FRONT pending module)
  execute_process(COMMAND "${TAUFWERK_OBJDUMP}" -p "${module}"
                  OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  foreach(import ${imports})
    string(REGEX REPLACE "^DLL Name: *" "" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" name)
    set(dll "${dll_${name}}")
    if(dll AND NOT dll IN_LIST shipped)
      list(APPEND shipped "${dll}")
      list(APPEND pending "${dll}")
    endif()
  endforeach()
endwhile()
file(INSTALL ${shipped} DESTINATION "${CMAKE_INSTALL_PREFIX}")
