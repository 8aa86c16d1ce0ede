// DOS error numbers: the one error vocabulary that platform services report.
// Every errno is mapped to one of these in platform/dos_error.cpp and nowhere else.
#pragma once
#include <cstdint>

namespace tagset::platform {

using DosError = uint16_t;

namespace dos {
inline constexpr DosError kOk = 0;
inline constexpr DosError kInvalidFunction = 1;
inline constexpr DosError kFileNotFound = 2;
inline constexpr DosError kPathNotFound = 3;
inline constexpr DosError kTooManyOpenFiles = 4;
inline constexpr DosError kAccessDenied = 5;
inline constexpr DosError kInvalidHandle = 6;
inline constexpr DosError kMemoryCorrupted = 7;
inline constexpr DosError kInsufficientMemory = 8;
inline constexpr DosError kInvalidFormat = 11;
inline constexpr DosError kInvalidAccess = 12;
inline constexpr DosError kInvalidData = 13;
inline constexpr DosError kInvalidDrive = 15;
inline constexpr DosError kNotSameDevice = 17;
inline constexpr DosError kNoMoreFiles = 18;
// Extended-error numbers (reported beside a plain error, see FileSystem::extended_error).
inline constexpr DosError kSharingViolation = 32;
inline constexpr DosError kLockViolation = 33;
// This system's own extended errors beside access denied (5), numbers DOS never gave:
// a name the program chose that is a link (a symbolic link, or a second name of a file
// that would be written), and one that is no plain file (a FIFO, a device, a socket).
// Neither is ever opened: what lies behind the name could be anyone's.
inline constexpr DosError kLinkRefused = 96;
inline constexpr DosError kNotPlainFile = 97;
// The disk (or the user's quota) has no room left: DOS 4's "insufficient disk space".
inline constexpr DosError kDiskFull = 39;
// Device errors, as the critical-error handler sees them (0 to 12).
inline constexpr DosError kDeviceWriteProtect = 0;
inline constexpr DosError kDeviceNotReady = 2;
inline constexpr DosError kDeviceCrcError = 4;
inline constexpr DosError kDeviceSectorNotFound = 8;
inline constexpr DosError kDeviceWriteFault = 10;
inline constexpr DosError kDeviceGeneralFailure = 12;
inline constexpr DosError kDeviceOutOfPaper = 9;

// True for the extended errors of a name refused as a link or as no plain file.
inline bool is_refused_name(DosError extended) { return extended == kLinkRefused || extended == kNotPlainFile; }
}  // namespace dos

// The DOS error number for a POSIX errno value.
DosError dos_error_from_errno(int err);

}  // namespace tagset::platform
