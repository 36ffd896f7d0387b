#pragma once
// The open and save file dialogs: a dialog of the dialog manager, run in the one modal loop,
// that lists the folders and the files of a folder through a filter and lets the user type a
// name. Paths are the library's (plat/fs.h: "C:\dir\name").
//
// Its items, in tab order: the name edit, the file list, the folder list (".." first, to go
// up), the filter combo box, OK and Cancel. Picking a file puts its name in the edit; Enter on
// a folder, or a double click, opens it; OK takes the name typed: a folder opens, a name with
// '*' or '?' becomes the filter, anything else is the answer (relative to the folder shown).
// Esc, Close and Cancel answer a cancel.
//
// A backend that reports no one to answer (the headless backend with no scripted input to
// come) shows no dialog: its title goes to the backend's messageBox record and the answer is
// a cancel.
//
// User-interface thread only.
#include <cstdint>
#include <string>

#include "plat/msg.h"

namespace plat {

namespace FileFlag {
inline constexpr std::uint32_t OverwritePrompt = 0x00000002; // save: ask before replacing a file
inline constexpr std::uint32_t HideReadOnly = 0x00000004;    // no read-only check box (none here)
inline constexpr std::uint32_t NoChangeDir = 0x00000008;   // the working directory is never changed
inline constexpr std::uint32_t PathMustExist = 0x00000800; // the answer's folder must exist
inline constexpr std::uint32_t FileMustExist = 0x00001000; // open: the answer must exist
} // namespace FileFlag

// Why a dialog answered no file (fileDialogError); 0 when the user cancelled.
namespace FileDialogError {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t DialogFailure = 0xFFFF; // the dialog could not be made
inline constexpr std::uint32_t BufferTooSmall =
    0x3003; // the path chosen is longer than maxFile - 1
} // namespace FileDialogError

struct FileDialogParams {
    Window owner = nullptr;
    // Description and pattern pairs, each ending in a zero, the list ending in one more zero
    // ("Bitmaps\0*.bmp;*.dib\0\0"); a pattern may list several, separated by ';'. Null: every
    // file.
    const char* filter = nullptr;
    int filterIndex = 1; // 1 for the first pair; answered as the pair in use at the end
    // In: the name to start with (may be a full path); out: the full path chosen.
    std::string file;
    std::size_t maxFile = 260; // the room for the path, its terminator included
    std::string initialDir;    // empty: the working directory
    std::string title;         // empty: "Open" or "Save As"
    std::uint32_t flags = 0;
};

// Answer true with params.file set when the user chose a file.
bool getOpenFileName(FileDialogParams& params);
bool getSaveFileName(FileDialogParams& params);

// Why the last dialog answered false (FileDialogError).
std::uint32_t fileDialogError();

} // namespace plat
