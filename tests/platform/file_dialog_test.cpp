// The open and save file dialogs, answered with real key input on the headless backend, over
// a folder of files written for each test.
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "plat/dialog.h"
#include "plat/filedialog.h"
#include "plat/fs.h"
#include "TempDir.h"

namespace {

using namespace plat;

// A key as the script gives it: a virtual key, or Shift held for the next one.
struct K {
    std::uint32_t vk;
};
// A marker, not a key press of its own: script swallows it and holds Shift around the key that
// follows.
const K shift{Key::Shift};

// Each test queues its keys with script first and then calls the dialog, which returns after it
// has closed, so nothing can be typed once the call has begun. The base fixture supplies backend
// and pump.
class FileDialogs : public wmtest::Controls {
protected:
    void SetUp() override {
        Controls::SetUp();
        // Two texts, one bitmap and a sub folder give the listings a known order that the scripted
        // Down keys count on.
        dir.write("alpha.txt", "a");
        dir.write("beta.txt", "b");
        dir.write("gamma.bmp", "g");
        dir.write("sub/inner.txt", "i");
        folder = libraryPath(dir.path());
    }
    void TearDown() override {
        // Dialog state is reset first, while the base fixture is still set up.
        resetDialogs();
        Controls::TearDown();
    }
    // Queues the keys, pressed and released in order a few milliseconds apart, for the
    // dialog (and the boxes it opens) to read as it runs.
    void script(const std::vector<K>& keys) {
        // Time advances by 5 per event: a plain key goes down at now + 5 and up at now + 10, while
        // a shifted one takes four events, so the key after it starts at now + 25.
        Ticks at = backend.now();
        auto press = [&](std::uint32_t vk, bool down) {
            backend.injectKeyAt(at += 5, nullptr, vk, down);
        };
        bool held = false;
        for (const K& k : keys) {
            if (k.vk == Key::Shift) {
                held = true;
                continue;
            }
            if (held)
                press(Key::Shift, true);
            press(k.vk, true);
            press(k.vk, false);
            if (held)
                press(Key::Shift, false);
            // The marker covers one key; a second shifted key needs a marker of its own.
            held = false;
        }
    }
    // Typing lower-case names, digits and dots.
    static std::vector<K> typed(const std::string& text) {
        // A letter's virtual key is its upper-case code, and without Shift the field receives it
        // in lower case. Digits already equal their virtual keys. The star is Shift with 8, as on
        // a US keyboard.
        std::vector<K> out;
        for (char c : text) {
            if (c == '.')
                out.push_back({Key::Period});
            else if (c == '*')
                out.insert(out.end(), {shift, {'8'}});
            else if (c >= 'a' && c <= 'z')
                out.push_back({static_cast<std::uint32_t>(c - 'a' + 'A')});
            else
                out.push_back({static_cast<std::uint32_t>(c)});
        }
        return out;
    }
    FileDialogParams params(std::uint32_t flags) {
        FileDialogParams p;
        p.initialDir = folder;
        p.flags = flags;
        return p;
    }
    std::string in(const std::string& name) const { return folder + "\\" + name; }

    TempDir dir;
    std::string folder;
};

// The left side is taken by value and extended, so shared constants such as tab stay unchanged
// through a chain like tab + down + enter.
std::vector<K> operator+(std::vector<K> a, const std::vector<K>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<K> enter{{Key::Return}};
const std::vector<K> tab{{Key::Tab}};
const std::vector<K> down{{Key::Down}};
const std::vector<K> esc{{Key::Escape}};

constexpr std::uint32_t openFlags = FileFlag::HideReadOnly | FileFlag::NoChangeDir |
                                    FileFlag::PathMustExist | FileFlag::FileMustExist;
// FileMustExist is left out, since a save may name a new file.
constexpr std::uint32_t saveFlags =
    FileFlag::HideReadOnly | FileFlag::NoChangeDir | FileFlag::PathMustExist;

// Pairs of a shown text and its patterns, each ended by a null, with an empty string closing the
// list. Pairs are numbered from 1, so Bitmaps is filter 2.
const char textsAndBitmaps[] = "Texts\0*.txt\0Bitmaps\0*.bmp;*.dib\0\0";

TEST_F(FileDialogs, TheKeyboardChoosesAFileToOpen) {
    struct Case {
        const char* name;
        const char* filter;
        std::vector<K> keys;
        std::string answer; // relative to the folder
        int filterIndex;
    };
    const std::vector<K> shiftTab{shift, {Key::Tab}};
    // Focus starts in the name field; one Tab reaches the files, two the folders, three the filter
    // box. The first Down in the file list lands on alpha.txt, while the folder list starts on
    // "..", so one Down lands on sub and Enter alone goes up. With the Texts filter the third Down
    // has nowhere to go and stays on beta.txt; unfiltered it would reach gamma.bmp.
    const Case cases[] = {
        {"a typed name", nullptr, typed("beta.txt") + enter, "beta.txt", 1},
        {"the file list: Tab, Down, Enter", nullptr, tab + down + enter, "alpha.txt", 1},
        {"the second file", nullptr, tab + down + down + enter, "beta.txt", 1},
        {"a sub folder typed, then a file there", nullptr,
         typed("sub") + enter + typed("inner.txt") + enter, "sub\\inner.txt", 1},
        {"Enter on a folder of the folder list opens it", nullptr,
         tab + tab + down + enter + shiftTab + down + enter, "sub\\inner.txt", 1},
        {"up again through ..", nullptr,
         typed("sub") + enter + tab + tab + enter + shiftTab + down + enter, "alpha.txt", 1},
        {"the filter lists only its files", textsAndBitmaps, tab + down + down + down + enter,
         "beta.txt", 1},
        {"another filter from the combo box", textsAndBitmaps,
         tab + tab + tab + down + shiftTab + shiftTab + down + enter, "gamma.bmp", 2},
        {"a typed pattern filters the list", nullptr, typed("*.bmp") + enter + tab + down + enter,
         "gamma.bmp", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets fresh parameters, because a successful call writes its answer into file
        // and filterIndex.
        FileDialogParams p = params(openFlags);
        p.filter = c.filter;
        script(c.keys);
        ASSERT_TRUE(getOpenFileName(p));
        EXPECT_EQ(p.file, in(c.answer));
        EXPECT_EQ(p.filterIndex, c.filterIndex);
        EXPECT_EQ(fileDialogError(), FileDialogError::None);
        pump();
    }
}

TEST_F(FileDialogs, CancelAnswersNoFileAndNoError) {
    // Five Tabs from the name field reach the Cancel button.
    const std::vector<K> ways[] = {esc, tab + tab + tab + tab + tab + enter};
    for (const std::vector<K>& keys : ways) {
        FileDialogParams p = params(openFlags);
        // With a starting name set, a cancelled dialog that wrote to file would be noticed.
        p.file = "alpha.txt";
        script(keys);
        EXPECT_FALSE(getOpenFileName(p));
        EXPECT_EQ(fileDialogError(), FileDialogError::None);
        EXPECT_EQ(p.file, "alpha.txt") << "the name is left as it was";
        pump();
    }
}

TEST_F(FileDialogs, AMissingFileIsRefusedWhenItMustExist) {
    // The box says so (Enter closes it), the dialog stays, and a good name is then taken.
    FileDialogParams p = params(openFlags);
    // The first Enter submits the missing name, the second closes the box. The next name has to
    // replace the refused text: added to it, the answer could not be alpha.txt.
    script(typed("nothere.txt") + enter + enter + typed("alpha.txt") + enter);
    ASSERT_TRUE(getOpenFileName(p));
    EXPECT_EQ(p.file, in("alpha.txt"));
    // Without the flag the name is taken as it is.
    FileDialogParams q = params(FileFlag::PathMustExist);
    script(typed("nothere.txt") + enter);
    ASSERT_TRUE(getOpenFileName(q));
    EXPECT_EQ(q.file, in("nothere.txt"));
    // A box that finds no input is recorded in this list, as WithNoOneToAnswerNothingIsChosen
    // shows, so an empty list means the script answered them.
    EXPECT_TRUE(backend.messageBoxes().empty()) << "every box was shown and answered";
}

TEST_F(FileDialogs, SavingOverAFileAsksFirst) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::vector<K> keys;
        bool chosen;
    };
    // In the first case the second Enter takes the question's default button, No, and Esc is then
    // needed to end the dialog. In the second the Y key alone answers Yes.
    const Case cases[] = {
        {"Enter on the question is No: the dialog stays", saveFlags | FileFlag::OverwritePrompt,
         typed("alpha.txt") + enter + enter + esc, false},
        {"Yes replaces", saveFlags | FileFlag::OverwritePrompt,
         typed("alpha.txt") + enter + typed("y"), true},
        {"without the prompt nothing is asked", saveFlags, typed("alpha.txt") + enter, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogParams p = params(c.flags);
        script(c.keys);
        EXPECT_EQ(getSaveFileName(p), c.chosen);
        if (c.chosen)
            EXPECT_EQ(p.file, in("alpha.txt"));
        pump();
    }
    // A new name needs no question.
    FileDialogParams p = params(saveFlags | FileFlag::OverwritePrompt);
    // The starting name already fills the field, so Enter alone accepts it.
    p.file = "new.txt";
    script(enter);
    ASSERT_TRUE(getSaveFileName(p));
    EXPECT_EQ(p.file, in("new.txt"));
    EXPECT_TRUE(backend.messageBoxes().empty()) << "every box was shown and answered";
}

TEST_F(FileDialogs, TheFolderOfTheNameMustExist) {
    FileDialogParams p = params(saveFlags);
    // 0xDC is the virtual key of the backslash on a US keyboard; typed has no mapping for that
    // character. The first Enter submits nofolder\x.txt and the second closes the box.
    script(typed("nofolder") + std::vector<K>{{0xDC}} + typed("x.txt") + enter + enter + esc);
    EXPECT_FALSE(getSaveFileName(p)) << "the box said so, and Esc then cancelled";
    EXPECT_TRUE(backend.messageBoxes().empty()) << "the box was shown and answered";
}

TEST_F(FileDialogs, AStartingNameWithAFolderOpensThatFolder) {
    FileDialogParams p = params(openFlags);
    p.file = in("sub\\inner.txt");
    script(enter);
    ASSERT_TRUE(getOpenFileName(p));
    EXPECT_EQ(p.file, in("sub\\inner.txt"));
}

TEST_F(FileDialogs, APathLongerThanTheRoomIsRefused) {
    FileDialogParams p = params(openFlags);
    p.maxFile = in("alpha.txt").size(); // one short: the terminator has no room
    script(typed("alpha.txt") + enter);
    // This answers false just as a cancel does; fileDialogError is what tells the two apart.
    EXPECT_FALSE(getOpenFileName(p));
    EXPECT_EQ(fileDialogError(), FileDialogError::BufferTooSmall);
}

TEST_F(FileDialogs, WithNoOneToAnswerNothingIsChosen) {
    FileDialogParams p = params(openFlags);
    p.title = "Pick";
    // No key is queued, so instead of waiting for input the call leaves a recorded message box
    // bearing the dialog's title.
    EXPECT_FALSE(getOpenFileName(p));
    EXPECT_EQ(fileDialogError(), FileDialogError::None);
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    EXPECT_EQ(backend.messageBoxes()[0].title, "Pick");
}

TEST_F(FileDialogs, TheDialogShowsTheFolderAndItsFiles) {
    // The timer callback is a plain function without captures, so it hands its findings to the
    // test through statics.
    static std::vector<std::string> files, folders;
    static std::string shownFolder, title;
    struct Hook {
        // Runs inside the dialog's own message loop while getSaveFileName has not yet returned.
        // The timer is killed first so that it cannot fire again.
        static void fire(TimerId id, Ticks) {
            killTimer(id);
            Window d = findWindow(dialogClassName);
            title = windowText(d);
            std::vector<Window> lists;
            enumChildWindows(d, [&](Window w) {
                if (windowClassName(w) == "LISTBOX" || windowClassName(w) == "ListBox" ||
                    windowClassName(w) == "listbox")
                    lists.push_back(w);
                return true;
            });
            auto read = [](Window l, std::vector<std::string>& out) {
                out.clear();
                const int n = static_cast<int>(sendMessage(l, ListMsg::GetCount, 0, 0));
                for (int i = 0; i < n; ++i) {
                    // The list writes the text into this buffer and answers its length; the resize
                    // then cuts the rest, so "sub" leaves 3 of the 256 characters.
                    std::string s(256, '\0');
                    s.resize(static_cast<std::size_t>(
                        sendMessage(l, ListMsg::GetText, static_cast<WParam>(i),
                                    reinterpret_cast<LParam>(s.data()))));
                    out.push_back(s);
                }
            };
            // The file list is expected to be enumerated before the folder list. With another
            // number of lists both vectors stay empty and the checks below fail.
            if (lists.size() == 2) {
                read(lists[0], files);
                read(lists[1], folders);
            }
            enumChildWindows(d, [&](Window w) {
                if (windowText(w).rfind("C:", 0) == 0)
                    shownFolder = windowText(w);
                return true;
            });
            endDialog(d, DialogId::Cancel);
        }
    };
    setTimer(10, &Hook::fire);
    // A key queued a second ahead gives the dialog input to wait for, and would close it if the
    // hook did not.
    backend.injectKeyAt(backend.now() + 1000, nullptr, Key::Escape, true);
    FileDialogParams p = params(saveFlags);
    EXPECT_FALSE(getSaveFileName(p));
    EXPECT_EQ(title, "Save As");
    EXPECT_EQ(files, (std::vector<std::string>{"alpha.txt", "beta.txt", "gamma.bmp"}));
    EXPECT_EQ(folders, (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(shownFolder, folder);
}

} // namespace
