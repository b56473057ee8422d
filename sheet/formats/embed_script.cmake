# Makes a script a string of the program: writes a header with the script of SCRIPT, without
# the comment at its head, as the string_view NAME, in a raw string literal. Called as
#   cmake -DSCRIPT=... -DNAME=... -DOUTPUT=... -P embed_script.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${SCRIPT} script)
# The comment at the file's head is for its readers, not for every page: it goes.
string(REGEX REPLACE "^(//[^\n]*\n)+" "" script "${script}")
string(FIND "${script}" ")js\"" end)
if(NOT end EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} holds the end of its literal")
endif()
file(WRITE ${OUTPUT}.new "// Made by the build from ${SCRIPT}; edit that file.
#pragma once

#include <string_view>

namespace aufgaben {

inline constexpr std::string_view ${NAME} = R\"js(${script})js\";

}  // namespace aufgaben
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
