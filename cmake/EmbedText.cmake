# Turns a text file into a C++ raw string literal body (used for the RSA public key).
if(EXISTS "${IN}")
  file(READ "${IN}" content)
else()
  set(content "")
endif()
file(WRITE "${OUT}" "R\"mattresskey(${content})mattresskey\"\n")
