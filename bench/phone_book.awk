# A default-layout phone book of n entries for the benchmarks: ten CR LF lines an
# entry, about 80 bytes, no name holding the texts the benchmarks search for.
#   awk -v n=1000000 -f bench/phone_book.awk > BOOK.PBK
BEGIN {
    split("Miller Baker Carter Dawson Ellis Foster Grant Hughes Irwin Jordan", last, " ");
    split("Anna Bert Carla Dirk Edna Fritz Greta Hans Ines Jonas", first, " ");
    for (i = 0; i < n; i++) {
        printf "%s%d\r\n%s\r\n%d Elm St\r\nOakdale\r\nOH\r\n%05d\r\nUSA\r\n555-%04d\r\n555-%04d\r\nn\r\n",
            last[i % 10 + 1], i, first[int(i / 10) % 10 + 1], i % 9999, i % 100000,
            i % 10000, (i * 7) % 10000;
    }
}
