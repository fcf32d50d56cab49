// The main window on fakes, for the tests of everything that plugs into it.
//
//   AppHarness h;            // fakes, a temporary documents folder, the context
//   h.fake.clipboard.text = "...";
//   TForm1& form = h.CreateForm(); // TForm1 with FormCreate run (not shown)
//
// or derive a test fixture from AppFixture, whose SetUp does the same and whose
// `form` is ready in every test.
//
// What the context holds:
// - platform: the fakes of `fake` (clipboard, message boxes, save dialog, ...);
//   the documents folder answers with the temporary `docs` folder;
// - ExeDir: the build's bin folder, where the shipped files are copied;
// - PrefsDir: docs + "kivo_Prefs/", made by MakePrefsDir, empty at the start;
// - imgSpec and textDiag: read from PrefsDir or ExeDir as at start-up. While the
//   build ships no ImgSpec.txt, a plain test picture set is written into PrefsDir
//   first (WriteTestTheme), so the window always has a board to draw.
#pragma once

#include "app/appcontext.h"
#include "app/tform1.h"
#include "platform/fakes/fakeplatform.h"
#include "tests/support/testsupport.h"
#include "ui_tform1.h"

#include <QEvent>
#include <QPoint>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kivo::test {

// The build's bin folder, ending in "/".
std::string TestExeDir();

// Writes ImgSpec.txt, a 296 x 304 board picture with a8 at (20, 24) and a piece
// sheet of 32-pixel cells (each cell one flat colour) into a folder.
void WriteTestTheme(const std::string& folder);

class AppHarness {
public:
    AppHarness();
    virtual ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // Creates the window and runs its creation handler; the window stays hidden.
    TForm1& CreateForm();
    // Shows the window and waits until it is exposed and active (for focus, key
    // and shortcut tests).
    void ShowAndActivate();
    // Sends a mouse event at `p` (client coordinates) to the client area, as the
    // pointer would.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = {});
    // A point inside a square (client coordinates), off its corners: where the
    // pointer goes to reach it, whichever way the board is seen.
    QPoint OnSquare(const char* name);

    TForm1& Form() { return *form; }
    Ui::TForm1& Controls() { return *form->Controls(); }
    const std::string& PrefsDir() const { return ctx.PrefsDir; }

    FakePlatform fake;
    TempDir docs; // the documents folder
    AppContext ctx;
    std::unique_ptr<TForm1> form;
};

// Puts a whole position in place through the editor, as one edit; the window shows
// it as it shows any edit.
inline void Load(TForm1& form, const LnrBrdT& brd, const FenPnlState& pnl) {
    form.GetEditor().Load(PositionSnapshot{brd, pnl});
}

class AppFixture : public ::testing::Test, public AppHarness {
protected:
    void SetUp() override { CreateForm(); }
};

} // namespace kivo::test
