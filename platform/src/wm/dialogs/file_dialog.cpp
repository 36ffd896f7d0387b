// The open and save file dialogs as dialogs of the dialog manager: the folder and file lists,
// the filter, and the checks made before a name is taken.
#include "plat/filedialog.h"

#include <string_view>
#include <vector>

#include "plat/backend.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/fs.h"
#include "plat/input.h"
#include "plat/msgbox.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "wm/dialogs/dialog_state.h"

namespace plat {

namespace {

// Runs one modal dialog for both opening and saving, and hands back a checked full path.
// getOpenFileName and getSaveFileName call run, which builds a FileDialog on its stack and passes
// its address through dialogBox to fileDialogProc; the procedure keeps that pointer in the
// dialog's User slot. Each change of folder, filter or typed pattern ends in fill, which rebuilds
// both lists. A name becomes the answer in takeName alone, and run copies it to the caller's
// parameters only after OK and a length check. The error variable below is reset at the start of
// each run, so it describes the latest call.
std::uint32_t g_lastError = FileDialogError::None;

constexpr int idName = 1152;
constexpr int idFiles = 1120;
constexpr int idFolders = 1121;
constexpr int idFolderPath = 1088;
constexpr int idFilter = 1136;
// Shared by the three captions, which are never looked up by id.
constexpr int idNoItem = 0xFFFF;

// One entry of the filter box: the text shown, and the wildcard patterns of which a file name has
// to match one.
struct Filter {
    std::string description;
    std::vector<std::string> patterns;
};

// Reads pairs of null-terminated strings, description then patterns, until an empty string.
// "Bitmaps\0*.bmp;*.dib\0\0" gives one filter with the patterns "*.bmp" and "*.dib". The list
// returned is never empty, even for a null buffer, and FileDialog::patterns relies on that when it
// indexes filters.
std::vector<Filter> filtersOf(const char* buffer) {
    std::vector<Filter> out;
    for (const char* at = buffer; at && *at;) {
        Filter f;
        f.description = at;
        at += f.description.size() + 1;
        if (!*at)
            break; // a description without its pattern ends the list
        const std::string patterns = at;
        at += patterns.size() + 1;
        std::size_t from = 0;
        for (;;) {
            // With "*.bmp;*.dib" the first semicolon is at 5, so the piece is "*.bmp" and the
            // search goes on from 6. The last piece has no semicolon: npos as the length takes the
            // rest of the string. Empty pieces, as from ";;", are dropped.
            const std::size_t semi = patterns.find(';', from);
            std::string p = patterns.substr(from, semi == std::string::npos ? semi : semi - from);
            if (!p.empty())
                f.patterns.push_back(p);
            if (semi == std::string::npos)
                break;
            from = semi + 1;
        }
        out.push_back(f);
    }
    if (out.empty())
        out.push_back(Filter{"All Files", {"*.*"}});
    return out;
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// "C:\..." or "C:/..."; a name beginning with a separator starts at the root of drive C.
bool isAbsolute(const std::string& name) {
    return (name.size() >= 3 && name[1] == ':' && isSeparator(name[2])) ||
           (!name.empty() && isSeparator(name[0]));
}

// Puts a name below a folder unless the name is absolute, in which case the folder is ignored. The
// result may still hold "..", "." or '/', so callers that keep or test the path pass it through
// normalised.
std::string join(const std::string& dir, const std::string& name) {
    // An absolute name of one character, "\", is fine here: index 1 of a std::string of length 1
    // reads its terminating null, which is not ':', so the result is "C:\".
    if (isAbsolute(name))
        return name[1] == ':' ? name : "C:" + name;
    // Only a root such as "C:\" keeps its trailing separator after normalised; adding another
    // would give "C:\\name".
    if (!dir.empty() && isSeparator(dir.back()))
        return dir + name;
    return dir + "\\" + name;
}

// Takes "." and ".." nodes out, and turns '/' into '\'; "C:\a\..\b" -> "C:\b".
std::string normalised(const std::string& path) {
    // The first two characters are taken as the drive without a check, and the scan starts behind
    // them, so the path has to begin with a drive, as "C:".
    std::string drive = path.substr(0, 2);
    std::vector<std::string> nodes;
    std::string node;
    // Ends the node collected so far. A ".." at the root has nothing to remove and is dropped:
    // "C:\..\b" becomes "C:\b". Empty nodes, from doubled or trailing separators, vanish as well.
    auto flush = [&] {
        if (node == "..") {
            if (!nodes.empty())
                nodes.pop_back();
        } else if (!node.empty() && node != ".") {
            nodes.push_back(node);
        }
        node.clear();
    };
    for (std::size_t i = 2; i < path.size(); ++i) {
        if (isSeparator(path[i]))
            flush();
        else
            node += path[i];
    }
    // The last node has no separator after it, so the loop alone would lose it.
    flush();
    std::string out = drive + "\\";
    for (std::size_t i = 0; i < nodes.size(); ++i)
        out += (i ? "\\" : "") + nodes[i];
    return out;
}

// The folder above a path, with the root as its own parent. In "C:\a\b" the last separator is at 4
// and the result is "C:\a"; in "C:\a" it is at 2, and the separator is kept to give "C:\" rather
// than "C:".
std::string parentOf(const std::string& path) {
    std::size_t sep = path.find_last_of("\\/");
    if (sep == std::string::npos || sep <= 2)
        return path.substr(0, 2) + "\\";
    return path.substr(0, sep);
}

// False both for a path that can't be queried and for a file; isFile is likewise false for a
// missing path, so the two are not opposites.
bool isDirectory(const std::string& path) {
    FileStatus st;
    return fileStatus(path, st) && st.isDirectory;
}

bool isFile(const std::string& path) {
    FileStatus st;
    return fileStatus(path, st) && !st.isDirectory;
}

bool hasWildCard(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// The state of one run. It refers to the caller's parameters rather than copying them, and lives
// on run's stack while dialogBox is active.
struct FileDialog {
    FileDialog(FileDialogParams& p, bool s) : params(p), save(s), filters(filtersOf(p.filter)) {}

    FileDialogParams& params;
    bool save;
    std::vector<Filter> filters;
    // Index into filters, counted from 0, while params.filterIndex counts from 1.
    std::size_t filter = 0;
    std::vector<std::string> typedPatterns; // a pattern typed in the name edit, while it holds
    std::string folder;
    // The full path accepted by takeName; it means something only when the dialog ended with OK.
    std::string answer;
    Window dialog = nullptr;

    // A typed pattern overrides the chosen filter until another choice in the filter box clears
    // it.
    const std::vector<std::string>& patterns() const {
        return typedPatterns.empty() ? filters[filter].patterns : typedPatterns;
    }
};

LResult send(Window dialog, int id, std::uint32_t msg, WParam w = 0, LParam l = 0) {
    return sendMessage(dlgItem(dialog, id), msg, w, l);
}

// Passes the string's own buffer, so the string has to outlive the call that uses the result. That
// holds for sendMessage, which returns after the message is handled.
LParam text(const std::string& s) {
    return reinterpret_cast<LParam>(s.c_str());
}

// Asks for the length first, then gives the list a buffer one character longer for the terminating
// null, which the final resize cuts off again. An index the list refuses gives an empty string.
std::string listText(Window list, int index) {
    LResult n = sendMessage(list, ListMsg::GetTextLen, static_cast<WParam>(index), 0);
    if (n < 0)
        return std::string();
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    sendMessage(list, ListMsg::GetText, static_cast<WParam>(index),
                reinterpret_cast<LParam>(s.data()));
    s.resize(static_cast<std::size_t>(n));
    return s;
}

// Fills both lists from the folder shown.
void fill(FileDialog& d) {
    Window files = dlgItem(d.dialog, idFiles);
    Window folders = dlgItem(d.dialog, idFolders);
    sendMessage(files, ListMsg::ResetContent, 0, 0);
    sendMessage(folders, ListMsg::ResetContent, 0, 0);
    setWindowText(dlgItem(d.dialog, idFolderPath), d.folder);
    std::vector<DirEntry> entries;
    // Everything in the folder is read and the patterns are applied below, because folders have to
    // be listed whatever the filter is.
    findFiles(join(d.folder, "*"), entries);
    for (const DirEntry& e : entries) {
        if (e.isDirectory) {
            // "." would only reopen the same folder. ".." stays in the list as the way up;
            // normalised resolves it when it is opened.
            if (e.name != ".")
                sendMessage(folders, ListMsg::AddString, 0, text(e.name));
            continue;
        }
        for (const std::string& p : d.patterns()) {
            if (wildCardMatch(e.name, p)) {
                sendMessage(files, ListMsg::AddString, 0, text(e.name));
                // A name matching two patterns is listed once.
                break;
            }
        }
    }
    sendMessage(folders, ListMsg::SetCurSel, 0, 0);
}

// The one place where the folder changes. It is stored normalised, so that later joins start from
// a path with a drive and without "..".
void openFolder(FileDialog& d, const std::string& folder) {
    d.folder = normalised(folder);
    fill(d);
}

// The name edit again, its text selected, so the next try replaces it.
void backToName(FileDialog& d) {
    wm::dialogs::focusItem(d.dialog, dlgItem(d.dialog, idName));
}

void complain(FileDialog& d, const std::string& message) {
    messageBox(d.dialog, message, windowText(d.dialog), MsgBox::Ok | MsgBox::IconExclamation);
    backToName(d);
}

// OK with the name typed: a folder to open, a filter, or the answer after its checks. Answers
// whether the dialog ends.
bool takeName(FileDialog& d) {
    std::string name = windowText(dlgItem(d.dialog, idName));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(0, 1);
    // Nothing but spaces: the dialog stays open without a message.
    if (name.empty())
        return false;
    // All tests below use the full path, so a name typed relative to the folder shown and an
    // absolute one are treated alike.
    const std::string path = normalised(join(d.folder, name));
    // Wildcards are tested before the disk is asked, since such a name is a filter and not a file.
    // "sub\*.txt" typed in "C:\a" sets the pattern "*.txt" and opens "C:\a\sub". The pattern must
    // be set before openFolder, whose fill uses it.
    if (hasWildCard(name)) {
        d.typedPatterns = {path.substr(path.find_last_of('\\') + 1)};
        openFolder(d, parentOf(path));
        return false;
    }
    if (isDirectory(path)) {
        setWindowText(dlgItem(d.dialog, idName), "");
        openFolder(d, path);
        return false;
    }
    const std::uint32_t flags = d.params.flags;
    // Either flag asks for an existing folder. This comes before the file test, so a wrong folder
    // is reported as such and not as a missing file.
    if ((flags & (FileFlag::PathMustExist | FileFlag::FileMustExist)) &&
        !isDirectory(parentOf(path))) {
        complain(d, path + "\nThe folder does not exist.\nCheck the path and try again.");
        return false;
    }
    const bool exists = isFile(path);
    // FileMustExist asks for the file itself only when opening; a save may name a new one.
    if (!d.save && (flags & FileFlag::FileMustExist) && !exists) {
        complain(d, path + "\nFile not found.\nCheck the file name and try again.");
        return false;
    }
    if (d.save && (flags & FileFlag::OverwritePrompt) && exists) {
        // Replacing is the choice that loses data: No is the default.
        if (messageBox(d.dialog, path + " already exists.\nDo you want to replace it?",
                       windowText(d.dialog),
                       MsgBox::YesNo | MsgBox::IconExclamation | MsgBox::DefButton2) !=
            DialogId::Yes) {
            backToName(d);
            return false;
        }
    }
    d.answer = path;
    return true;
}

std::intptr_t fileDialogProc(Window dialog, std::uint32_t m, WParam wp, LParam lp) {
    // Null until InitDialog has stored the pointer, which is why Command tests it first.
    auto* d = reinterpret_cast<FileDialog*>(windowLong(dialog, DialogLong::User));
    switch (m) {
    case Msg::InitDialog: {
        d = reinterpret_cast<FileDialog*>(lp);
        setWindowLong(dialog, DialogLong::User, lp);
        d->dialog = dialog;
        for (const Filter& f : d->filters)
            send(dialog, idFilter, ComboMsg::AddString, 0, text(f.description));
        send(dialog, idFilter, ComboMsg::SetCurSel, d->filter);
        // Leaves room for the terminating null: a maxFile of 260 allows 259 characters. This
        // limits the text typed, not the full path made from it, so run checks the length again.
        send(dialog, idName, EditMsg::LimitText, d->params.maxFile > 1 ? d->params.maxFile - 1 : 0);
        // A starting name with a folder in it opens that folder.
        std::string start = d->params.file;
        std::string folder =
            d->params.initialDir.empty() ? currentDirectory() : d->params.initialDir;
        if (start.find_first_of("\\/") != std::string::npos) {
            const std::string full = normalised(join(folder, start));
            folder = parentOf(full);
            start = full.substr(full.find_last_of('\\') + 1);
        }
        // A starting folder that is missing, or is a file, gives way to the current directory,
        // while the starting name is kept.
        if (!isDirectory(folder))
            folder = currentDirectory();
        setWindowText(dlgItem(dialog, idName), start);
        openFolder(*d, folder);
        return 1; // the focus goes to the name edit, the first tab stop
    }
    case Msg::Command: {
        if (!d)
            return 0;
        const int id = static_cast<int>(wp & 0xFFFF);
        const int code = static_cast<int>((wp >> 16) & 0xFFFF);
        if (id == DialogId::Ok) {
            // With the focus in the folder list, OK opens the selected folder instead of taking
            // the name. The dialog stays open even if nothing is selected.
            Window focus = focusWindow();
            if (focus == dlgItem(dialog, idFolders)) {
                LResult at = sendMessage(focus, ListMsg::GetCurSel, 0, 0);
                if (at >= 0)
                    openFolder(*d, join(d->folder, listText(focus, static_cast<int>(at))));
                return 1;
            }
            if (takeName(*d))
                endDialog(dialog, DialogId::Ok);
            return 1;
        }
        if (id == DialogId::Cancel) {
            endDialog(dialog, DialogId::Cancel);
            return 1;
        }
        if (id == idFiles && (code == ListNote::SelChange || code == ListNote::DoubleClicked)) {
            Window files = dlgItem(dialog, idFiles);
            LResult at = sendMessage(files, ListMsg::GetCurSel, 0, 0);
            if (at >= 0) {
                // The name goes into the edit first because takeName reads it from there; a double
                // click thus passes the same checks as a typed name.
                setWindowText(dlgItem(dialog, idName), listText(files, static_cast<int>(at)));
                if (code == ListNote::DoubleClicked && takeName(*d))
                    endDialog(dialog, DialogId::Ok);
            }
            return 1;
        }
        if (id == idFolders && code == ListNote::DoubleClicked) {
            Window folders = dlgItem(dialog, idFolders);
            LResult at = sendMessage(folders, ListMsg::GetCurSel, 0, 0);
            if (at >= 0)
                openFolder(*d, join(d->folder, listText(folders, static_cast<int>(at))));
            return 1;
        }
        if (id == idFilter && code == ComboNote::SelChange) {
            LResult at = send(dialog, idFilter, ComboMsg::GetCurSel);
            // The selection becomes an index into filters, so it is checked against both ends
            // before it is kept.
            if (at >= 0 && static_cast<std::size_t>(at) < d->filters.size()) {
                d->filter = static_cast<std::size_t>(at);
                d->typedPatterns.clear();
                fill(*d);
            }
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// Dialog units; the font's base units make them pixels.
const DialogItemResource kItems[] = {
    {"STATIC", "File &name:", idNoItem, Style::Visible | StaticStyle::Left, 0, 7, 6, 118, 9},
    {"EDIT", "", idName,
     Style::Visible | Style::Border | Style::TabStop | Style::Group | EditStyle::AutoHScroll, 0, 7,
     16, 118, 12},
    {"LISTBOX", "", idFiles,
     Style::Visible | Style::Border | Style::VScroll | Style::TabStop | Style::Group |
         ListStyle::Notify | ListStyle::Sort | ListStyle::NoIntegralHeight,
     0, 7, 32, 118, 92},
    {"STATIC", "&Folders:", idNoItem, Style::Visible | StaticStyle::Left, 0, 133, 6, 90, 9},
    {"STATIC", "", idFolderPath, Style::Visible | StaticStyle::Left | StaticStyle::NoPrefix, 0, 133,
     16, 142, 9},
    {"LISTBOX", "", idFolders,
     Style::Visible | Style::Border | Style::VScroll | Style::TabStop | Style::Group |
         ListStyle::Notify | ListStyle::NoIntegralHeight,
     0, 133, 32, 90, 92},
    {"STATIC", "Files of &type:", idNoItem, Style::Visible | StaticStyle::Left, 0, 7, 130, 118, 9},
    {"COMBOBOX", "", idFilter,
     Style::Visible | Style::TabStop | Style::Group | ComboStyle::DropDownList, 0, 7, 140, 118, 60},
    {"BUTTON", "OK", DialogId::Ok,
     Style::Visible | Style::TabStop | Style::Group | ButtonStyle::DefPushButton, 0, 231, 32, 44,
     14},
    {"BUTTON", "Cancel", DialogId::Cancel,
     Style::Visible | Style::TabStop | ButtonStyle::PushButton, 0, 231, 50, 44, 14},
};

bool run(FileDialogParams& params, bool save) {
    g_lastError = FileDialogError::None;
    const std::string title = params.title.empty() ? (save ? "Save As" : "Open") : params.title;
    Backend* b = backend();
    if (!b) {
        g_lastError = FileDialogError::DialogFailure;
        return false;
    }
    // This is no failure: the result is false with the error left at None, the same as after a
    // cancel.
    if (!b->canAnswerBoxes()) {
        // No one to choose: nothing is chosen.
        b->messageBox(title, "A file was asked for; none was chosen.");
        return false;
    }

    FileDialog d(params, save);
    // An index outside 1 to the number of filters leaves the first filter chosen.
    if (params.filterIndex >= 1 && static_cast<std::size_t>(params.filterIndex) <= d.filters.size())
        d.filter = static_cast<std::size_t>(params.filterIndex - 1);

    DialogResource t{0,
                     Style::Popup | Style::Caption | Style::SysMenu | DialogStyle::ModalFrame |
                         DialogStyle::SetFont | DialogStyle::Center | Style::Visible,
                     0,
                     0,
                     0,
                     282,
                     162,
                     title.c_str(),
                     "MS Sans Serif",
                     8,
                     {kItems, kItems + sizeof kItems / sizeof kItems[0]}};
    const std::intptr_t code =
        dialogBox(nullptr, t, params.owner, fileDialogProc, reinterpret_cast<LParam>(&d));
    // A negative code means the dialog could not be run; any other code but OK counts as a cancel
    // and sets no error.
    if (code < 0) {
        g_lastError = FileDialogError::DialogFailure;
        return false;
    }
    if (code != DialogId::Ok)
        return false;
    // The null counts too: "C:\a.txt" has 8 characters and needs a maxFile of 9. On failure the
    // caller's file and filterIndex stay as they were.
    if (d.answer.size() + 1 > params.maxFile) {
        g_lastError = FileDialogError::BufferTooSmall;
        return false;
    }
    params.file = d.answer;
    params.filterIndex = static_cast<int>(d.filter) + 1;
    return true;
}

} // namespace

bool getOpenFileName(FileDialogParams& params) {
    return run(params, false);
}

bool getSaveFileName(FileDialogParams& params) {
    return run(params, true);
}

// Tells a cancel from a failure after a false result: None for the cancel.
std::uint32_t fileDialogError() {
    return g_lastError;
}

} // namespace plat
