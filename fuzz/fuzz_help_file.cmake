quild_fuzzer(fuzz_help_file help_lib)
