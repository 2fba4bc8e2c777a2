# Warnings are errors nowhere but are kept at zero everywhere.
function(tarvosil_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
