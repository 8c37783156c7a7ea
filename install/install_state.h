// The installer's working values for one run, shared by its steps.
#pragma once

// The product's name as the installer's texts show it.
inline constexpr const char* productName = "RONDELLA";

inline constexpr int subdirLimit = 40;    // characters of the installation subdirectory
inline constexpr int batchDirLimit = 60;  // characters of the batch directory field

struct InstallState {
    int sourceDrive = 0;  // 0 = A: the diskette the installer was started from
    int targetDrive = 0;
    // As the user entered it; "\" stands for the root.
    char installSubdir[subdirLimit + 1] = "\\QUILD";
    // Target letter, ":" and the subdirectory, e.g. C:\QUILD.
    char destinationPath[2 + subdirLimit + 1] = "";
    // Ends with "\" once set. One more than the field: a full field gets its "\" added.
    char batchDir[batchDirLimit + 2] = "";
    bool noAutoexec = false;  // C:\AUTOEXEC.BAT is missing: no batch files
    int filesNotCopied = 0;   // copies the command interpreter did not make
};

// The drive's letter as every text shows it.
inline char driveLetter(int drive) { return static_cast<char>('A' + drive); }
