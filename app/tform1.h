// The main window: the board and the piece box painted on its client area, the
// settings panel, the command buttons and the main menu. Each design method is a
// member here; their bodies live in the tform1_*.cpp file of their subject.
#pragma once

#include "app/appcontext.h"
#include "boardview/geometry.h"
#include "editor/editor.h"
#include "game/game.h"

#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QMimeData;
class QToolBar;

namespace Ui {
class TForm1;
}

namespace kivo {

class BoardFocus;
class RecentFiles;
struct GameInfo;
class Canvas;
class ClientArea;
class PieceBoxView;
class StatusLine;
class StatusMoves;

// The window shows the editor core (editor/editor.h): every user action becomes
// one of the editor's commands, and the window draws, fills in the panel, the
// counts, the status line and the menus from what the editor says changed.
class TForm1 : public QMainWindow, private EditorObserver {
    Q_OBJECT

public:
    explicit TForm1(AppContext& ctx, QWidget* parent = nullptr);
    ~TForm1() override;

    // Runs the creation handler; the application calls it once, before show().
    void FormCreate();
    // Sets the size of the client area (the window without its menu bar and frame).
    void SetClientSize(int width, int height);

    // --- Board array (tform1.cpp) ---
    // Counts the pieces of each colour and shows the two counts above the piece box.
    void CountAndShowPcNumbers();

    // --- Position settings (tform1_panel.cpp) ---
    // Initialises the linear board (LnrBrd): the initial arrangement, White to move,
    // all castling rights, no marks.
    void InitLnrBrd();
    // Clears the linear board: no pieces, no side to move, no castling rights.
    void ClrLnrBrd();
    void BtnIniArryClick(); // the initial-arrangement button (初期配置)
    void BtnClrClick();     // the clear-the-board button (盤面クリア)
    // Shows the editor's settings in the panel's controls: values and mark colours.
    void SyncPanel();
    // The number fields lose the input focus: leading zeros go.
    void EdHalfMoveExit();
    void Ed1stMoveNumExit();
    // A mouse button goes down on a control: its mark goes (on a side-to-move
    // button, the marks of both).
    void EdEnPssnTgtMouseDown();
    void ChBoxCstlWtKMouseDown();
    void ChBoxCstlWtQMouseDown();
    void ChBoxCstlBkKMouseDown();
    void ChBoxCstlBkQMouseDown();
    void RBtnBkToMoveMouseDown();

    // --- FEN writer and reader, text diagram (tform1_fen.cpp) ---
    // FEN to buffer: FenBuff holds the whole FEN line, wrapped in BefFEN and AftFEN.
    void FEN2Buff();
    void BBtnCopyFENClick(); // the copy-FEN-only button (FENのみをコピー)
    void BtnFENPasteClick(); // the paste-FEN button (FENを貼り付け)
    // The paste logic on a given text (the paste command and the restore share it).
    void PasteFENText(const std::string& cp932);
    // Copies the text diagram (TxtDia) and the FEN; append keeps the clipboard's text before them.
    void CopyTxtDiaFEN(bool append);
    // The release on the copy-both button: with Shift held, the copy appends.
    void BitBtnCopyBothMouseUp(Qt::KeyboardModifiers modifiers);
    void miCopyTxtDiaFENClick(); // the menu item that copies the text diagram and the FEN
    void miWithNumClick();       // the menu item that turns the counts line (WithNum) on or off
    void mMiscClick();           // the その他 menu opens: its check mark shows WithNum

    // --- Status line (tform1_status.cpp) ---
    // Shows the FEN and the warnings of the position as it stands; runs after every
    // change of the board or the settings.
    void UpdateStatusLine();
    // The View menu's status-bar item: shows or hides the line, remembered in
    // Options.dta; the client area keeps its size.
    void miStatusBarClick();
    // After a copy or a saved picture: the warnings flash when there are any.
    void FlashStatusWarnings();
    StatusLine* Status() const { return status_; }
    // 編集 → FENを入力… (Ctrl+L): the input focus into the status line's FEN, all of
    // it selected; the line shown for it when hidden.
    void miEnterFENClick();
    // Enter in the status line's FEN: the text read as a paste of it is read. Once
    // the position changed the field shows its FEN; else the text stays to be mended.
    void EnterFenText(const std::string& cp932);

    // --- Geometry and drawing (tform1_board.cpp) ---
    // Adjusts the window size to the board picture and the location of the piece
    // counts, the piece box's caption and the settings panel to the piece box.
    void AdjustWdnwSizeAndLocOfPcsCount();
    void InnerDrawBrd(); // composes the board picture from LnrBrd, without showing it
    void DrawTheBrd();   // draws the board: follows every change of LnrBrd
    void DrawPcsBox();   // draws the piece box
    void FormPaint();    // brings the canvas up to date after the window was covered
    // Turns the board to be seen from Black's side or back (menu 表示, Ctrl+R).
    void miFlipBoardClick();
    bool Flipped() const { return ctx_.imgSpec.geo.Flipped; }
    // Screens with two device pixels to a pixel: the canvas gets its twin at twice
    // the resolution, drawn from the set's twin pictures. The client area asks for
    // it when it is shown at such a ratio; the twin is made soon after, outside the
    // painting, and not while a piece is dragged. A set whose twin cannot be read
    // says so once and is shown enlarged.
    void AskForTwinCanvas();
    void UseTwinCanvas();

    // --- Drag-and-drop editing (tform1_drag.cpp) ---
    void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void FormMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void SavePixels(int x, int y); // keeps the window pixels where the dragged piece goes
    void RevertPixels();           // puts them back
    void DrawDragging();           // draws the dragged piece over them
    // Ends a drag in progress as if the piece were put back where it came from: a
    // piece lifted off the board stands there again, one from the piece box
    // vanishes; the settings stay. Nothing happens when no drag is in progress.
    void EndDragPuttingBack();

    // --- The board by keyboard (tform1_keys.cpp) ---
    // The board's focus widget: the square cursor, the editing keys and what a
    // screen reader finds on the board; the piece box's named pieces.
    BoardFocus* Board() const { return board_; }
    PieceBoxView* PieceBox() const { return box_; }
    // A FEN letter typed: the piece goes on the cursor's square as a drop from the
    // piece box does.
    void KeyPutPiece(PieceCode pc);
    // Delete or Backspace: the cursor's piece is taken off as a drag off the board.
    void KeyEmptySquare();
    // Space or Enter: picks up the cursor's piece, or drops the piece picked up on
    // the cursor's square as a drag from its square does; Ctrl held at either key
    // leaves the piece on its square as well (a copy).
    void KeyPickOrDrop(bool ctrl);
    // Escape: the piece picked up stays where it is; a mouse drag is put back.
    void KeyCancel();
    // S and C: the cursor's piece changes its kind or its colour, as Shift-click
    // and Alt-click do.
    void KeyChangeKind();
    void KeyChangeColour();
    void miKeyBoardClick(); // the menu item that gives the board the keyboard focus
    // 駒リストをコピー: the position as a piece list on the clipboard.
    void miCopyPieceListClick();

    // --- Undo and redo (tform1_history.cpp) ---
    void miUndoClick();
    void miRedoClick();
    // The position now: the board, the nine settings and the seven marks.
    const PositionSnapshot& Snapshot() const { return editor_.Position(); }
    const EditorHistory& History() const { return editor_.History(); }

    // --- Moves (tform1_moves.cpp) ---
    // 編集 → 指し手を入力… (Ctrl+M): the input focus into the status line's move
    // field, the line shown for it when hidden.
    void miEnterMoveClick();
    // Enter in the move field: the move played, or the refusal shown beside it.
    void EnterMove(const std::string& cp932);
    // Escape in the move field: the focus goes back to the board.
    void LeaveMoveInput();
    // 編集 → 指し手をコピー: the last move as a mail gives it ("23... Rxe4 (5854)").
    void miCopyMoveClick();
    // The option that makes a drag recognised as a move count it (remembered).
    void miMoveCountersClick();
    StatusMoves* Moves() const { return moves_; }

    // --- Game files (tform1_gamefile.cpp) ---
    // ファイル → 開く… (Ctrl+O): asks first when the game of the window's file has
    // changed, then reads the file chosen.
    void miOpenClick();
    // 上書き保存: the game into the window's file (名前を付けて保存 when it has none).
    void miSaveClick();
    // 名前を付けて保存…: the game into a file chosen in the save dialog.
    void miSaveAsClick();
    // 対局情報…: White, Black, the event and the date of the game, in a dialog.
    void miGameInfoClick();
    // Reads a game file: a .fen file, or a text with no game, as a paste of its text;
    // any other file as PGN, its first game. A file that cannot be read is reported
    // (naming it and what is wrong) and changes nothing; false then. Does not ask
    // about the game shown: the callers do (MayDiscardGame).
    bool OpenGameFile(const std::string& nativePath);
    // Writes the game as PGN (UTF-8) through the atomic writer; the window's file is
    // that file from then on. False (reported) when the file could not be written.
    bool SaveGameFile(const std::string& nativePath);
    // The game of the window's file changed since it was read or saved: asks
    // whether to save it (保存 / 破棄 / キャンセル, cancel the default). True when
    // the game may go: nothing to ask, saved, or discarded.
    bool MayDiscardGame();
    // The game of the window's file changed since it was read or saved.
    bool GameModified() const;
    // The window's file, native; empty: none.
    const std::string& GameFile() const { return gameFile_; }
    // The tags of the dialog, for the game kept; an empty value takes the tag's
    // unknown value.
    void SetGameInfo(const GameInfo& info);
    GameInfo CurrentGameInfo() const;
    // What a drop on the window brings: a local file opens as 開く opens it (asking
    // first when the game changed), else text is read as a paste of the text. Runs
    // once the drop has ended, so that the drag's source is not kept waiting.
    void Drop(const QMimeData& data);
    static bool AcceptsDrop(const QMimeData& data);
    // Text dropped on the board: read as a paste of the text.
    void DropText(const std::string& cp932);
    // The recent files' list, for the menu and the tests.
    RecentFiles& Recent() { return *recent_; }
    QMenu* RecentMenu() const { return mRecent_; }
    // --- The kept game (tform1_game.cpp) ---
    // 表示 → 最初の局面, 前の手, 次の手, 最後の局面 (Alt+Home, Alt+←, Alt+→, Alt+End):
    // the board shows another position of the kept game. No undo step of its own:
    // an edit after it is one, which undo takes back to the position stepped to.
    void miFirstPosClick();
    void miPrevMoveClick();
    void miNextMoveClick();
    void miLastPosClick();
    // 編集 → 棋譜をコピー (PGN): the kept game as a PGN game on the clipboard.
    void miCopyPgnClick();
    // The kept game beside LastEditing.dta, in LastGame.pgn: stored with the
    // position, and given back at start-up to the position restored when it is the
    // one its moves lead to.
    void WriteLastGame();
    void ReadLastGame();

    // --- Start-up, shutdown and files (tform1.cpp, tform1_files.cpp) ---
    // The close handler: asks first when the game of the window's file changed
    // (MayDiscardGame; cancelling keeps the window), then ends a drag
    // (EndDragPuttingBack) and stores the position.
    // When storing fails, a box says what could not be written, where and why, and
    // offers to close without storing; false (the box's default) cancels the closing.
    bool FormClose();
    // The text that says the position could not be stored: the file and the reason.
    std::string StoreFailureText(const std::string& reason) const;
    // Ends a drag in progress and stores the position, then the kept game, as a
    // close and the end of the session do. Nothing when both were stored, else the
    // StoreFailureText of the position's failure or GameStoreFailureText of the game's.
    std::optional<std::string> StorePosition();
    // The text that says the kept game could not be stored: the file and the reason.
    std::string GameStoreFailureText(const std::string& reason) const;
    void miQuitClick();
    // Remembers a choice in Options.dta. When it cannot be stored the choice holds
    // for this run and the failure is reported (thrown), once for a run of them.
    void RememberOption(std::string_view name, std::string_view value);
    void WriteLastEditing(); // stores the position in LastEditing.dta
    void ReadLastEditing();  // restores it from there at start-up
    void BBtnSaveDiagClick(); // the save-image button (イメージを保存): the board as a picture
    void miCopyImgClick();    // the board picture on the clipboard
    void miHelpClick();
    void miAboutClick();

    // Runs a command; a failure is shown by the window's standard error report and
    // ends only that command. Returns false when the command failed.
    template <class F> bool RunCommand(F&& command);

    // For tests and benchmarks. The controls (tform1.ui) are named by kind and use:
    // Btn push button, BBtn and BitBtn coloured button, ChBox check box, RBtn radio
    // button, RGrp radio group, Ed edit field, Lbl and Label label, SttTxt static
    // text, Pnl and Panel panel, m menu, mi menu item; Wt White, Bk Black, Cstl
    // castling, Pc/Pcs piece(s), Brd board, Sqr square, Inst instruction,
    // Komabako piece box, IniArry initial arrangement, Clr clear.
    Ui::TForm1* Controls() const { return ui_.get(); }
    // The editor core: the position, its history and the drag in progress.
    Editor& GetEditor() { return editor_; }
    const LnrBrdT& LnrBrd() const { return editor_.Board(); }
    const FenPnlState& PnlState() const { return editor_.Settings(); }
    const std::string& FenBuff() const { return FenBuff_; }
    bool WithNum() const { return WithNum_; }
    Canvas& WindowCanvas() { return *canvas_; }
    ClientArea* Client() const;
    AppContext& Context() { return ctx_; }

signals:
    // The position changed: by an edit, an undo or redo, or the restore at
    // start-up. Not emitted while a drag is under way.
    void PositionChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A menu command: it runs handler behind the error boundary and shows what it drew.
    void BindCommand(QAction* action, void (TForm1::*handler)());
    // What the editor changed, shown: the board drawn, the panel filled in, the
    // counts and the status line brought up to date, the undo commands enabled.
    void EditorChanged(const EditorChange& change) override;
    // The whole position shown, whatever changed (at the creation of the window).
    void ShowWholePosition();
    void ReportError(const std::string& cp932);
    void ConnectPanel();      // tform1_panel.cpp
    void ConnectCommands();   // tform1.cpp: buttons and menu items to their handlers
    void ConnectClientArea(); // tform1_drag.cpp: the client area's mouse and paint signals
    void SetUpBoardKeys();    // tform1_keys.cpp: the board's focus widget, its keys and menu item
    void SetUpStatusLine();   // tform1_status.cpp
    void SetUpMoves();        // tform1_moves.cpp: the commands and the status line's part
    void SetUpGameCommands(); // tform1_game.cpp: the stepping and copy commands
    void ShowGameState();     // tform1_game.cpp: where the board stands, the commands enabled
    void StepGame(int index); // tform1_game.cpp: the board at another index of the kept game
    // The last move, the copy command's state, check, checkmate or stalemate, and
    // the warning a one-step pawn drag calls for (added to `warnings`).
    void ShowMoveState(std::vector<std::pair<QString, QString>>& warnings);
    int StatusLineHeight() const;
    // tform1_status.cpp: a hidden status line shown for an input in it, for this run.
    void ShowStatusLineForInput();
    int MoveBarHeight() const;      // tform1_moves.cpp: 0 while hidden
    void ShowMoveBar(bool visible); // tform1_moves.cpp: with the status line
    void ShowFlipCommand();         // tform1_board.cpp: the turn command's state and hint
    void ShowHistoryState();        // tform1_history.cpp: undo and redo enabled as they can act
    // StorePosition, telling whether the position was stored (tform1_files.cpp).
    std::optional<std::string> Store(bool& positionStored);
    void LoadTwinPictures(); // tform1_board.cpp: reads the twin and composes its board
    void SetUpGameFiles();   // tform1_gamefile.cpp: the File menu's game commands
    void ShowGameTitle();    // the title: the file's name and the changed mark
    void FillRecentMenu();   // tform1_gamefile.cpp: the list, when the submenu opens
    void AddRecent(const std::string& nativePath);
    // What the reading of a game file has to say (several games, a move that
    // stopped it), shown without stopping the user.
    void ShowGameNotice(const std::string& cp932);
    // The game as the window's file holds it, the file's name and what the file
    // was: several games (only the first is shown) or characters code page 932
    // lacks; either keeps 上書き保存 from replacing it unasked.
    void SetGameFile(const std::string& nativePath, bool holdsOthers, bool lossy);

    AppContext& ctx_;
    std::unique_ptr<Ui::TForm1> ui_;
    std::unique_ptr<Canvas> canvas_; // the off-screen image of the client area
    StatusLine* status_ = nullptr;   // owned by the window
    QToolBar* moveBar_ = nullptr;    // the move bar above the status line
    StatusMoves* moves_ = nullptr;   // its contents
    QAction* miEnterMove_ = nullptr; // 指し手を入力…
    QAction* miCopyMove_ = nullptr;  // 指し手をコピー
    QAction* miMoveCounters_ = nullptr;
    QAction* miOpen_ = nullptr;   // 開く…
    QAction* miSave_ = nullptr;   // 上書き保存
    QAction* miSaveAs_ = nullptr; // 名前を付けて保存…
    QAction* miGameInfo_ = nullptr;
    QMenu* mRecent_ = nullptr; // 最近使ったファイル
    std::unique_ptr<RecentFiles> recent_;
    std::string gameFile_;          // the window's game file (native); empty: none
    Game savedGame_;                // the game as that file holds it
    bool fileHoldsOthers_ = false;  // the file held more games than the one shown
    bool fileLossy_ = false;        // its reading put "？" for characters kivo lacks
    QAction* miCopyPgn_ = nullptr;  // 棋譜をコピー (PGN)
    QAction* miFirstPos_ = nullptr; // 最初の局面
    QAction* miPrevMove_ = nullptr; // 前の手
    QAction* miNextMove_ = nullptr; // 次の手
    QAction* miLastPos_ = nullptr;  // 最後の局面
    BoardFocus* board_ = nullptr;   // owned by the client area
    PieceBoxView* box_ = nullptr;   // owned by the client area

    Editor editor_;           // the position, its history and the drag in progress
    std::string FenBuff_;     // the FEN buffer: the FEN line built last
    bool WithNum_ = false;    // the text diagram is copied with the counts line
    bool syncing_ = false;    // set while SyncPanel writes to the controls
    bool closing_ = false;    // set while FormClose runs (its box may be open)
    bool stepping_ = false;   // set while the board steps through the kept game
    bool twinAsked_ = false;  // a twin canvas is to be made
    bool twinFailed_ = false; // the set's twin could not be read for the screen

    // The dragged piece's picture; which piece and from where is the editor's.
    int DragDX_ = 0, DragDY_ = 0; // from the pointer to the dragged picture's corner
    Rect DragRect_;               // where the dragged picture covers the window now
    Rect DragPcRect_;             // the dragged piece's cell in the pieces bitmap
};

} // namespace kivo

#include "app/tform1_impl.h"
