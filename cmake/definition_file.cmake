# Writes a module-definition file from an object compiled for the target,
# so that the export list comes from what the compiler made, not from
# reading source text:
#  - MARKED: the lines the object holds after the marker
#    "kelvorn-definition:" (src/interface/definition.cpp writes them from
#    the registry), in their order;
#  - else the object's external functions whose names begin with PREFIX, in
#    the order it defines them, each as its symbol names it (on 32-bit
#    Windows with its argument size, _name@8), without the leading
#    underscore of a 32-bit C name; LIBRARY names the DLL.
# The file is rewritten only when its text changes, so that the library is
# linked again only then.
#   cmake -DOBJECT=file.obj -DOUTPUT=file.def -DMARKED=ON -P definition_file.cmake
#   cmake -DOBJECT=file.obj -DOUTPUT=file.def -DNM=nm -DPREFIX=kelvorn_ -DLIBRARY=x.dll
#         -P definition_file.cmake
string(ASCII 59 semicolon)
set(text "${semicolon} Made by the build from the object ${OBJECT_NAME}.\n")
if(MARKED)
  file(STRINGS "${OBJECT}" lines REGEX "kelvorn-definition:")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.*kelvorn-definition:" "" line "${line}")
    string(APPEND text "${line}\n")
  endforeach()
else()
  execute_process(COMMAND "${NM}" -g --defined-only -p "${OBJECT}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND text "LIBRARY \"${LIBRARY}\"\nEXPORTS\n")
  string(REGEX MATCHALL " T _?${PREFIX}[A-Za-z0-9_@]+" lines "${symbols}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^ T _?" "" line "${line}")
    string(APPEND text "    ${line}\n")
  endforeach()
endif()
if(NOT lines)
  message(FATAL_ERROR "${OBJECT} gives no exports")
endif()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${text}")
