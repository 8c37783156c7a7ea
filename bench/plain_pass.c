/* The floor a full scan of a file is measured against: the file read with read() in
 * 1 MiB blocks and every byte of each block looked at once by memchr, for a byte that
 * the phone books never hold. Prints the number of such bytes (0), so the pass can't be
 * left out by the compiler.
 *   plain_pass FILE */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static char block[1 << 20];
    if (argc != 2) {
        fprintf(stderr, "usage: plain_pass FILE\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        perror(argv[1]);
        return 1;
    }
    long found = 0;
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0) {
        const char* at = block;
        const char* end = block + got;
        while ((at = memchr(at, '\x01', (size_t)(end - at))) != NULL) {
            ++found;
            ++at;
        }
    }
    close(fd);
    printf("%ld\n", found);
    return got < 0;
}
