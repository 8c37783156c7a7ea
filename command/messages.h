// Every report the interpreter writes, in DOS's words, in one table. Texts with "%s"
// or "%c" are formats for sayf.
#pragma once

namespace command::messages {

// say adds no line end, so texts that finish a line carry their own CR LF.
constexpr char badCommand[] = "Bad command or file name\r\n";
constexpr char invalidDrive[] = "Invalid drive\r\n";
constexpr char invalidDirectory[] = "Invalid directory\r\n";
constexpr char invalidParameter[] = "Invalid parameter\r\n";
// The argument passed to sayf must fit the format: a string here, a character for notReadyReading.
constexpr char invalidSwitch[] = "Invalid switch - %s\r\n";
constexpr char tooManyParameters[] = "Too many parameters\r\n";
constexpr char requiredParameterMissing[] = "Required parameter missing\r\n";
// commandSet writes this when "=" is missing or comes first.
constexpr char syntaxError[] = "Syntax error\r\n";
constexpr char notReadyReading[] = "Not ready reading drive %c\r\n";

constexpr char fileNotFound[] = "File not found\r\n";
// The texts with a single %s have the form that sayNamed fills in.
constexpr char fileNotFoundNamed[] = "File not found - %s\r\n";
constexpr char accessDeniedNamed[] = "Access denied - %s\r\n";
constexpr char fileCreationError[] = "File creation error\r\n";
constexpr char fileCreationErrorNamed[] = "File creation error - %s\r\n";
constexpr char insufficientDiskSpace[] = "Insufficient disk space\r\n";
constexpr char copiedOntoItself[] = "File cannot be copied onto itself\r\n";
// The count is set to the right in nine columns: 3 gives eight blanks and then "3 file(s) copied".
constexpr char filesCopied[] = "%9d file(s) copied\r\n";
constexpr char duplicateOrNotFound[] = "Duplicate file name or file not found\r\n";
constexpr char unableToCreateDirectory[] = "Unable to create directory\r\n";
constexpr char cannotRemoveDirectory[] = "Invalid path, not directory,\r\nor directory not empty\r\n";
// Ends without CR LF, so the cursor stays behind the question for the answer.
constexpr char deleteAllQuestion[] = "All files in directory will be deleted!\r\nAre you sure (Y/N)?";
constexpr char writeFaultPrinter[] = "Write fault error writing device PRN\r\n";

constexpr char batchFileMissing[] = "Batch file missing\r\n";
constexpr char labelNotFound[] = "Label not found\r\n";
// enterNesting writes this once maxNesting levels are in use.
constexpr char nestedTooDeeply[] = "Interpreters and batch files nested too deeply\r\n";
constexpr char terminateBatchJob[] = "Terminate batch job (Y/N)?";
constexpr char pressAnyKey[] = "Press any key to continue . . .";

constexpr char echoIsOn[] = "ECHO is on\r\n";
constexpr char echoIsOff[] = "ECHO is off\r\n";
// SET, PATH and PROMPT report this with status 1 when setEnvironment fails.
constexpr char outOfEnvironmentSpace[] = "Out of environment space\r\n";
constexpr char noPath[] = "No Path\r\n";
// Has no line end because commandVersion puts the blank lines around it.
constexpr char versionName[] = "QUILD command interpreter version 1.0";
// The letter is 'A' plus the drive number, so drive 2 shows as C.
constexpr char noVolumeLabel[] = " Volume in drive %c has no label\r\n";
constexpr char clockNotOurs[] = "The date and time are the host's; they cannot be changed here\r\n";

}  // namespace command::messages
