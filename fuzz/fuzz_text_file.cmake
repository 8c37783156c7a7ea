quild_fuzzer(fuzz_text_file dos)
