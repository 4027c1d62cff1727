# Compiles HtmlRefusals.cpp with each REFUSAL: the escaped one must compile, every unescaped one
# must be refused by the compiler.
# cmake -DCOMPILER=... -DPAGES=src/server/pages -DSOURCE=HtmlRefusals.cpp -P html_refusals.cmake
foreach(refusal RANGE 0 5)
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${PAGES} -DREFUSAL=${refusal} ${SOURCE}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(refusal EQUAL 0 AND NOT result EQUAL 0)
    message(FATAL_ERROR "the escaped text does not compile:\n${output}")
  elseif(NOT refusal EQUAL 0 AND result EQUAL 0)
    message(FATAL_ERROR "unescaped text ${refusal} compiles")
  endif()
endforeach()
