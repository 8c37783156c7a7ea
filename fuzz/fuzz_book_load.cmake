quild_fuzzer(fuzz_book_load rndl_lib)
