# Writes a message file of fixed-length records (781 characters and a line end) from
# a source of "number|text|cause|action" lines.
#   cmake -DIN=tpc.txt -DOUT=tpc.msg -P make_msg.cmake
file(STRINGS ${IN} lines)
set(out "")
foreach(line IN LISTS lines)
  string(LENGTH "${line}" len)
  if(len GREATER 781)
    message(FATAL_ERROR "record longer than 781 characters: ${line}")
  endif()
  math(EXPR pad "781 - ${len}")
  string(REPEAT " " ${pad} blanks)
  string(APPEND out "${line}${blanks}\n")
endforeach()
file(WRITE ${OUT} "${out}")
