quild_fuzzer(fuzz_host_names dos)
