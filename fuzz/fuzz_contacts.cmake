quild_fuzzer(fuzz_contacts rndl_lib)
