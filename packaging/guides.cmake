# The guides in the zip, for Notepad on the players' systems: 使用说明.txt in GBK (code
# page 936), README.txt in UTF-8 with a byte order mark, as it shows the buttons'
# Chinese captions; both with CRLF line ends. Written from the UTF-8 sources at
# configure time, which runs again when a source changes.
set(guide_zh "${CMAKE_CURRENT_BINARY_DIR}/使用说明.txt")
set(guide_en "${CMAKE_CURRENT_BINARY_DIR}/README.txt")
configure_file(guide_zh.txt guide_zh.crlf.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(guide_en.txt guide_en.crlf.txt @ONLY NEWLINE_STYLE CRLF)

find_program(ICONV iconv REQUIRED)
execute_process(COMMAND "${ICONV}" -f UTF-8 -t GBK
  INPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/guide_zh.crlf.txt" OUTPUT_FILE "${guide_zh}"
  RESULT_VARIABLE iconv_status)
if(NOT iconv_status EQUAL 0)
  message(FATAL_ERROR "guide_zh.txt does not convert to GBK (iconv: ${iconv_status})")
endif()

string(ASCII 239 187 191 utf8_bom)
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/utf8_bom.txt" "${utf8_bom}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat
  "${CMAKE_CURRENT_BINARY_DIR}/utf8_bom.txt" "${CMAKE_CURRENT_BINARY_DIR}/guide_en.crlf.txt"
  OUTPUT_FILE "${guide_en}" COMMAND_ERROR_IS_FATAL ANY)

install(FILES "${guide_zh}" "${guide_en}" DESTINATION .)
