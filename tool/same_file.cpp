#include "same_file.hpp"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace kelvorn::tool {

#ifdef _WIN32

namespace {

// A file on disk: its volume and index, which name it as a device and
// inode do.
bool disk_file(int descriptor, BY_HANDLE_FILE_INFORMATION &info)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle, &info) != 0 && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

bool is_standard_output(std::FILE *in)
{
    BY_HANDLE_FILE_INFORMATION out_info{};
    BY_HANDLE_FILE_INFORMATION in_info{};
    // The index comes in two halves, and both must match along with the volume.
    return disk_file(_fileno(stdout), out_info) && disk_file(_fileno(in), in_info) &&
           in_info.dwVolumeSerialNumber == out_info.dwVolumeSerialNumber &&
           in_info.nFileIndexHigh == out_info.nFileIndexHigh && in_info.nFileIndexLow == out_info.nFileIndexLow;
}

#else

bool is_standard_output(std::FILE *in)
{
    struct stat out_info {};
    struct stat in_info {};
    // A file or a FIFO, not a terminal, which is both as a matter of course.
    return fstat(fileno(stdout), &out_info) == 0 && (S_ISREG(out_info.st_mode) || S_ISFIFO(out_info.st_mode)) &&
           fstat(fileno(in), &in_info) == 0 && in_info.st_dev == out_info.st_dev && in_info.st_ino == out_info.st_ino;
}

#endif

}  // namespace kelvorn::tool
