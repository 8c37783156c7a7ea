quild_fuzzer(fuzz_key_decoder dos)
