# Puts the style, the WebAssembly module (with its code embedded) and the page's script into the
# page, so that it is one file that loads nothing. Called as
#   cmake -DTEMPLATE=... -DSTYLE=... -DMODULE=... -DPAGE=... -DOUTPUT=... -P inline.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${TEMPLATE} page)
file(READ ${STYLE} style)
file(READ ${MODULE} module)
file(READ ${PAGE} script)
# Inside a <script> element nothing may close it.
foreach(part module script)
  string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()
string(REPLACE "/*@@STYLE@@*/" "${style}" page "${page}")
string(REPLACE "/*@@MODULE@@*/" "${module}" page "${page}")
string(REPLACE "/*@@PAGE@@*/" "${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
