#pragma once
// Settings files in the Windows profile form: "[section]" lines and "key=value" lines.
// Section and key names compare without regard to ASCII case; names and values are trimmed of
// blanks and tabs; CR LF and LF line ends are both read. File names go through ResolvePath, and
// a bare name ("kv.ini") means the current folder.
#include <cstdint>

// Copies the value of `key` in `section` (or `def`, "" when null, less trailing blanks, when the
// file, section or key is missing) into `out`, cut to size - 1 bytes and ended with NUL. A value
// in matching quotes loses them. Returns the number of bytes copied, NUL not counted.
// With a null key: the section's key names, each ended with NUL, and a final NUL.
// With a null section: the section names in the same form. When such a list does not fit, it is
// cut, ended with two NULs, and size - 2 is returned.
uint32_t GetPrivateProfileString(const char* section, const char* key, const char* def, char* out, uint32_t size,
                                 const char* file);

// The value as a decimal number (leading blanks and a sign allowed; reading stops at the first
// other character, so "12ab" gives 12 and "ab" gives 0). `def` when the key is missing or empty.
uint32_t GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);

// What stopped a change to a settings file: the file itself (read-only, immutable, another
// account's, unreadable, a folder in its place), its folder (one the account may not write or
// change, or a read-only disk), no space left on the disk, or another failure (errno says which).
enum class ProfileBlock { kNone, kFile, kFolder, kNoSpace, kOther };

// Sets `key` in `section` to `value`, creating the file, the section or the key as needed; every
// other byte of the file stays as it was. A null value deletes the key, a null key the whole
// section, a null section does nothing. A value is cut at its first CR or LF, so that it can never
// add lines of its own. Returns false when the file cannot be read or written; errno then says
// why, and `blocked` (when given) what stopped the change.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file,
                               ProfileBlock* blocked = nullptr);

// Whether a change to the file could be written, found out without writing it: the file is
// opened for writing (nothing is written, so its bytes, inode, links and time stay) and the
// folder a change goes through (that of the file a symbolic link names) must take a new file
// of its size. A missing file counts as writable when its folder is. False (errno says why)
// otherwise: a read-only or full disk, a folder the program may not write, a file it may not
// write (read-only, immutable, another account's), a folder in the file's place. Every change
// refuses the same files, and is written whole to a new file renamed over the old.
bool ProfileFileWritable(const char* file);

// The same under the names with the byte-text suffix.
inline uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* def, char* out,
                                         uint32_t size, const char* file) {
    return GetPrivateProfileString(section, key, def, out, size, file);
}
inline uint32_t GetPrivateProfileIntA(const char* section, const char* key, int def, const char* file) {
    return GetPrivateProfileInt(section, key, def, file);
}
inline bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
    return WritePrivateProfileString(section, key, value, file);
}
