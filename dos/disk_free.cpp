// Free space in DOS's figures. Callers multiply the three factors in 32 bits, so the
// product is held at 2 GiB - 32 KiB (65535 clusters of 64 sectors of 512 bytes) and a
// large host disk reads as a full-sized DOS drive instead of wrapping to a small one.
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>

#include "dos/drive_table.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace dos {

namespace {

constexpr long long bytesPerCluster = 512LL * 64;
constexpr long long capBytes = 65535LL * bytesPerCluster;

// Factors whose product is exactly bytes (bytes <= capBytes): clusters of 512-byte
// sectors when they divide it, else single-byte clusters.
void exactFactors(long long bytes, DiskFree& out) {
    for (std::uint32_t sectors = 64; sectors >= 1; sectors /= 2) {
        long long cluster = 512LL * sectors;
        if (bytes % cluster == 0 && bytes / cluster <= 65535) {
            out.bytesPerSector = 512;
            out.sectorsPerCluster = sectors;
            out.availClusters = static_cast<std::uint32_t>(bytes / cluster);
            return;
        }
    }
    out.bytesPerSector = 1;
    out.sectorsPerCluster = 1;
    out.availClusters = static_cast<std::uint32_t>(bytes);
}

}  // namespace

int getDiskFree(int drive, DiskFree* out) {
    if (!out) return -1;
    int d = drive == 0 ? getDrive() : drive - 1;
    if (!awaitDrive(d)) return -1;
    const DriveEntry& entry = *driveEntry(d);

    struct statvfs fs;
    if (::statvfs(entry.root.c_str(), &fs) != 0) return -1;
    long long unit = static_cast<long long>(fs.f_frsize ? fs.f_frsize : fs.f_bsize);
    // Compared in blocks first, so that no product of host figures can overflow.
    auto bytesOf = [unit](unsigned long long blocks) {
        unsigned long long limit = static_cast<unsigned long long>(capBytes / unit) + 1;
        return blocks >= limit ? capBytes : std::min(capBytes, static_cast<long long>(blocks) * unit);
    };
    long long hostFree = bytesOf(fs.f_bavail);
    long long hostTotal = bytesOf(fs.f_blocks);

    DiskFree result{};
    if (entry.freeBytes >= 0) {
        exactFactors(std::min(entry.freeBytes, capBytes), result);
    } else {
        result.bytesPerSector = 512;
        result.sectorsPerCluster = 64;
        result.availClusters = static_cast<std::uint32_t>(hostFree / bytesPerCluster);
    }
    long long cluster = static_cast<long long>(result.bytesPerSector) * result.sectorsPerCluster;
    long long total = std::max(hostTotal / cluster, static_cast<long long>(result.availClusters));
    result.totalClusters = static_cast<std::uint32_t>(std::min<long long>(total, capBytes / cluster));
    *out = result;
    return 0;
}

}  // namespace dos
