/*
 * Tests the Qt side of the platform layer: cp932 to QString conversions, text shortening for
 * message boxes, the fake clipboard and message boxes, and the Qt clipboard, message boxes,
 * documents folder, save dialog, translations, process launcher and document opener. Modal dialogs
 * are driven from inside their own exec(). WhenModalShows polls for the active modal widget with a
 * timer and hands it to a callback that inspects it and presses a button, so each call must be set
 * up before the code under test opens its box. The save dialog tests wait for the background
 * folder listing before typing a name, because the listing resets the selection.
 */
#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fakes/fakeplatform.h"
#include "platform/qtcodec.h"
#include "platform/qtplatform.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kivo {
namespace {

// The error text the clipboard reports when it can't be read or written; the fake's failures are
// checked against it.
const std::string kClipboardError = Sj("クリップボードを開くことができません");

using test::ErrorText;

// Calls `handle` with the next modal widget that shows up, while the code under
// test sits in its exec().
void WhenModalShows(std::function<void(QWidget*)> handle, QWidget* notThis = nullptr) {
    // The timer outlives this call, which returns before any box exists, and it deletes itself
    // once it has found one.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handle, notThis] {
        QWidget* w = QApplication::activeModalWidget();
        // Skips polls where no modal is up yet, where the modal is the caller's own dialog
        // (notThis, used when a box is awaited over an open file dialog), or where the widget
        // exists but isn't shown yet.
        if (!w || w == notThis || !w->isVisible()) return;
        // Stopped before handle runs, because a handle that waits (and so processes events) would
        // otherwise be fed the same widget again.
        timer->stop();
        timer->deleteLater();
        handle(w);
    });
    timer->start();
}

// The dialog lists its folder in the background; once the listing arrives it selects
// the file it was opened with again. Wait until the folder is listed (it holds
// taken.gif) before choosing another name, as a user would.
void WaitUntilListed(QFileDialog* d, const QString& file) {
    auto* model = d->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // Each wait allows up to ten seconds; an index for the file is valid only once the model has
    // listed it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->index(file).isValid(); }, 10000));
    // The selection follows the listing a moment later.
    const QModelIndex folder = model->index(QFileInfo(file).absolutePath());
    // canFetchMore turning false marks the folder's listing as complete; the fixed 250 ms wait
    // then covers the reselection that follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->canFetchMore(folder); }, 10000));
    QTest::qWait(250);
}

// What a user typing a name does: the name goes into the dialog's name field.
// (selectFile leaves the field alone once it has the keyboard focus.)
void TypeFileName(QFileDialog* d, const QString& name) {
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

QStringList ButtonTexts(QMessageBox* box) {
    QStringList texts;
    // Button order is whatever QMessageBox::buttons returns, so callers compare whole lists only
    // when there is one button and otherwise use contains.
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    return texts;
}

QAbstractButton* ButtonWithText(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text) return b;
    // Null when no button has exactly that text; the AskYesNo test clicks the result without
    // checking.
    return nullptr;
}

TEST(QtCodec, ToAndFromQString) {
    struct Case {
        std::string cp932;
        QString text;
    } cases[] = {
        {"", QString()},
        {"FEN w KQkq - 0 1\r\n", QStringLiteral("FEN w KQkq - 0 1\r\n")},
        {"\x95\x5C\\\x83\x5C", QStringLiteral("表\\ソ")},
        {"\xB1\x81\x40\x87\x40", QStringLiteral("ｱ　①")},
        {"ab\x93\xFA\x96\x7B\x8C\xEA", QStringLiteral("ab日本語")},
    };
    for (const auto& c : cases) {
        // Each pair is checked both ways, so every case, the empty string included, must
        // round-trip.
        EXPECT_EQ(ToQString(c.cp932), c.text) << c.cp932;
        EXPECT_EQ(FromQString(c.text), c.cp932) << c.cp932;
    }
    // Undecodable bytes come out as U+FFFD replacement characters, here two of them between a and
    // z.
    EXPECT_EQ(ToQString("a\x80\x85\x40z"), QStringLiteral("a\uFFFD\uFFFDz"));
}

TEST(QtCodec, MissingCharactersBecomeQuestionMark) {
    const std::string q = "\x81\x48";
    EXPECT_EQ(FromQString(QStringLiteral("a€b")), "a" + q + "b");
    // A character outside the BMP takes two UTF-16 units but becomes a single q, not two.
    EXPECT_EQ(FromQString(QString::fromUtf8("x😀y")), "x" + q + "y"); // one character
    QString lone = QStringLiteral("a");
    // A lone high surrogate and a lone low surrogate each become q, and the b between them is
    // kept.
    lone.append(QChar(0xD800)).append(QChar('b')).append(QChar(0xDC00));
    EXPECT_EQ(FromQString(lone), "a" + q + "b" + q);
}

TEST(QtCodec, ClipboardTextTakesUnicodeSpacesAsBlanks) {
    const std::string q = "\x81\x48";
    struct Case {
        char16_t unit;
        std::string cp932; // what stands between "b" and "KQkq"
    } cases[] = {
        {0x00A0, " "},
        {0x2000, " "},
        {0x2005, " "},
        {0x200A, " "},
        {0x202F, " "},
        {0x205F, " "},
        {0x3000, "\x81\x40"}, // the ideographic space keeps its own
                              // code
        {0x200B, q},          // the zero-width space is no space
        {0x1FFF, q},
        {0x2060, q},
        {0x2028, q}, // the line separator neither
    };
    for (const Case& c : cases) {
        // The unit sits between b and KQkq, so the expected bytes show exactly what that one unit
        // became.
        const QString text = QStringLiteral("b") + QChar(c.unit) + QStringLiteral("KQkq");
        EXPECT_EQ(FromClipboardQString(text), "b" + c.cp932 + "KQkq") << int(c.unit);
        // Files and fields keep their own conversion.
        if (c.cp932 == " ") {
            EXPECT_EQ(FromQString(text), "b" + q + "KQkq");
        }
    }
    // Text without such spaces converts the same both ways.
    EXPECT_EQ(FromClipboardQString(QStringLiteral("日本 ｱ€")),
              FromQString(QStringLiteral("日本 ｱ€")));
    // A long text is converted piece by piece: a character of two units that
    // stands across the end of a piece stays one character.
    for (int before : {65534, 65535, 65536}) {
        // The three lengths put the pair's first unit at positions 65534, 65535 and 65536; each
        // time the output must be one q for the pair, a blank for U+00A0, then the tail as
        // FromQString converts it.
        const QString text = QString(before, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600") +
                             QChar(0x00A0) + QStringLiteral("\u00E9b");
        EXPECT_EQ(FromClipboardQString(text), std::string(static_cast<std::size_t>(before), 'a') +
                                                  q + " " + FromQString(QStringLiteral("\u00E9b")))
            << before;
    }
}

TEST(QtCodec, LongTextMatchesUtf8Path) {
    std::string cp932;
    // Each 14-byte repeat adds up to 280000 bytes; the QString must equal what the Cp932ToUtf8
    // route gives, byte for byte in meaning.
    for (int i = 0; i < 20000; ++i) cp932 += "\x93\xFA\x96\x7B abc\xB1\x80\x95\x5C\r\n";
    const std::string utf8 = Cp932ToUtf8(cp932);
    EXPECT_TRUE(ToQString(cp932) == QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

TEST(QtCodec, NativePaths) {
    // Paths are not cp932: the UTF-8 bytes map to the same characters and back unchanged.
    const std::string path = "/home/u/\xE6\x97\xA5\xE6\x9C\xAC/board 1.gif"; // UTF-8
    EXPECT_EQ(PathToQString(path), QStringLiteral("/home/u/日本/board 1.gif"));
    EXPECT_EQ(PathFromQString(PathToQString(path)), path);
}

TEST(ShortLinesForDisplay, CutsOnlyLongLines) {
    const QString ell(QChar(0x2026));
    struct Case {
        QString text, shown;
    } cases[] = {
        {"", ""},
        {"abcde\r\n\r\nxyz", "abcde\r\n\r\nxyz"},
        {"abcdef", "abcde" + ell},
        {"abcdefgh\r\n123456\r\n12345", "abcde" + ell + "\r\n12345" + ell + "\r\n12345"},
        {QStringLiteral(u"局面図です。"), QStringLiteral(u"局面図です") + ell},
        {QString::fromUtf8("abcd😀x"), "abcd" + ell}, // no half of a surrogate pair
    };
    // With a limit of 5, a longer line keeps five characters plus an ellipsis, line ends and empty
    // lines pass through, and in the emoji case only four are kept because the fifth and sixth
    // units form one character.
    for (const Case& c : cases)
        EXPECT_EQ(ShortLinesForDisplay(c.text, 5), c.shown) << c.text.toStdString();

    // Ten million characters in one line: the box gets the start of it.
    const QString huge = "'" + QString(10'000'000, QLatin1Char('a')) +
                         QStringLiteral(u"' は整数ではありません\r\nImgSpec.txt");
    // With the default limit the first line keeps 500 characters (the quote and 499 a's) before
    // the ellipsis, the rest of that line is dropped, and the next line stays whole.
    const QString shown = ShortLinesForDisplay(huge);
    EXPECT_EQ(shown, "'" + QString(499, QLatin1Char('a')) + ell + "\r\nImgSpec.txt");
}

TEST(ErrorReportText, FullStopAfterCharactersSortingAfterDot) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"", ""},
        {"Disk full", "Disk full."},
        {"Done.", "Done."},
        {"Oops!", "Oops!"},
        {"(x)", "(x)"},
        {"-", "-"},
        {"a/", "a/."},
        {"5", "5."},
        {"\x83\x5C", "\x83\x5C."},                  // "ソ", trail byte 0x5C
        {Sj("開けません"), Sj("開けません") + "."}, // ends in a double-byte character
        {"x\x81", "x\x81."},                        // lone lead byte at the end
        {"\x81.", "\x81.."},                        // "." as the second byte of a character
    };
    // A full stop is added when the last character sorts after '.': '/' and '5' get one, while
    // '-', '!', ')' and '.' don't. When the text ends in a double-byte character the whole
    // character counts, so a trail byte such as 0x5C or '.' does not block the stop, and a lone
    // lead byte at the end gets one too.
    for (const auto& c : cases) EXPECT_EQ(ErrorReportText(c.text), c.shown) << c.text;
}

TEST(FakePlatform, ClipboardFailuresAndFormats) {
    FakeClipboard cb;
    cb.holdsPicture = true;
    cb.SetText("abc");
    // Setting text drops the picture flag and counts one set.
    EXPECT_FALSE(cb.holdsPicture);
    EXPECT_EQ(cb.GetText(), "abc");
    EXPECT_EQ(cb.setCount, 1);

    cb.failGet = true;
    // With failGet set, reading fails with the clipboard error.
    EXPECT_EQ(ErrorText([&] { cb.GetText(); }), kClipboardError);
    cb.failSet = true;
    cb.holdsPicture = true;
    // A failed set changes nothing: the old text, the picture flag and a setCount of 1 all stay.
    EXPECT_EQ(ErrorText([&] { cb.SetText("new"); }), kClipboardError);
    EXPECT_EQ(cb.text, "abc");
    EXPECT_TRUE(cb.holdsPicture);
    EXPECT_EQ(cb.setCount, 1);
}

TEST(FakePlatform, MessageBoxesRecordWhatWouldShow) {
    FakeMessageBoxes m;
    // Each call appends one record to boxes in call order, and AskYesNo returns answerYes.
    m.Error(nullptr, "e");
    m.Info(nullptr, "i");
    m.ErrorReport(nullptr, "Disk full");
    m.answerYes = false;
    EXPECT_FALSE(m.AskYesNo(nullptr, "c", "q"));
    ASSERT_EQ(m.boxes.size(), 4u);
    EXPECT_EQ(m.boxes[0].caption, Sj("エラー"));
    EXPECT_EQ(m.boxes[1].caption, Sj("情報"));
    EXPECT_EQ(m.boxes[2].caption, "kivo");
    // ErrorReport uses the fixed caption kivo and adds the full stop as ErrorReportText does.
    EXPECT_EQ(m.boxes[2].text, "Disk full.");
    EXPECT_EQ(m.boxes[3].kind, FakeMessageBoxes::Kind::Question);
    EXPECT_EQ(m.boxes[3].caption, "c");
}

TEST(QtClipboard, RoundTripReplacesOtherFormats) {
    QClipboard* qcb = QGuiApplication::clipboard();
    auto* mime = new QMimeData;
    mime->setImageData(QImage(4, 4, QImage::Format_RGB32));
    // Puts an image on the system clipboard first so the test can see SetText remove it.
    qcb->setMimeData(mime);
    ASSERT_TRUE(qcb->mimeData()->hasImage());

    FakeClipboardKeeper keeper;
    QtClipboard cb(&keeper);
    const std::string text = "\x93\xFA\x96\x7B\r\n\x95\x5C\xB1 rnbqkbnr/8 w - - 0 1\r\n";
    cb.SetText(text);
    // The keeper learns the text as other programs read it.
    EXPECT_EQ(keeper.mimeType, "text/plain;charset=utf-8");
    EXPECT_EQ(keeper.bytes, "日本\r\n表ｱ rnbqkbnr/8 w - - 0 1\r\n");
    EXPECT_TRUE(cb.HasText());
    EXPECT_EQ(cb.GetText(), text);
    // SetText replaces every format: the image is gone, and Qt's own text reads back the converted
    // characters.
    EXPECT_FALSE(qcb->mimeData()->hasImage());
    EXPECT_EQ(qcb->text(), QStringLiteral("日本\r\n表ｱ rnbqkbnr/8 w - - 0 1\r\n"));

    qcb->setText(QStringLiteral("€ and ¥"));
    // Characters cp932 lacks come back as the same two bytes as q above; the no-break and narrow
    // no-break spaces become blanks through the clipboard conversion.
    EXPECT_EQ(cb.GetText(), "\x81\x48 and \x81\x48");
    qcb->setText(QStringLiteral("8/8\u00A0w\u202F-"));
    EXPECT_EQ(cb.GetText(), "8/8 w -");
    qcb->clear();
    // After clear, HasText is false and GetText gives an empty string rather than failing.
    EXPECT_FALSE(cb.HasText());
    EXPECT_EQ(cb.GetText(), "");
}

TEST(QtClipboard, PictureIsOfferedAsPngAndReplacesTheText) {
    QClipboard* qcb = QGuiApplication::clipboard();
    qcb->setText(QStringLiteral("FEN"));
    QImage img(7, 5, QImage::Format_RGB32);
    // A gradient, so that the PNG round trip compares distinct pixels and not one flat colour.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) img.setPixel(x, y, qRgb(x * 30, y * 50, 200));
    QtClipboard cb;
    cb.SetImage(img);
    // SetImage replaces the text put there before.
    EXPECT_FALSE(cb.HasText());
    const QMimeData* data = qcb->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/png")))
        << data->formats().join(' ').toStdString();
    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    // Converted to RGB32 because the decoded PNG may come in another pixel format; the pixels must
    // then match exactly.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), img);
    qcb->clear();
}

TEST(QtMessageBoxes, BoxesShowCaptionIconTextAndOneOkButton) {
    QtMessageBoxes boxes;
    struct Seen {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
    } seen;
    // Records what the box showed, then clicks its first button so that exec() returns; with one
    // OK button that is the only choice.
    auto record = [&seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), ButtonTexts(box)};
        box->buttons().front()->click();
    };

    // Set up again before each box, since WhenModalShows serves a single widget and then deletes
    // its timer.
    WhenModalShows(record);
    boxes.Error(nullptr, Sj("画像がありません"));
    EXPECT_EQ(seen.caption, QStringLiteral("エラー"));
    EXPECT_EQ(seen.text, QStringLiteral("画像がありません"));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});

    WhenModalShows(record);
    boxes.Info(nullptr, "kivo 1.0");
    EXPECT_EQ(seen.caption, QStringLiteral("情報"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});

    WhenModalShows(record);
    boxes.ErrorReport(nullptr, Sj("開けません"));
    EXPECT_EQ(seen.caption, QStringLiteral("kivo"));
    // The report text gets its full stop from ErrorReportText.
    EXPECT_EQ(seen.text, QStringLiteral("開けません."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
}

TEST(QtMessageBoxes, AskYesNo) {
    QtMessageBoxes boxes;
    for (bool yes : {true, false}) {
        QStringList buttons;
        WhenModalShows([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            buttons = ButtonTexts(box);
            // The loop answers once yes and once no, clicking by the Japanese button texts.
            ButtonWithText(box, yes ? QStringLiteral("はい") : QStringLiteral("いいえ"))->click();
        });
        EXPECT_EQ(boxes.AskYesNo(nullptr, Sj("確認"), Sj("置き換えますか")), yes);
        EXPECT_EQ(buttons.size(), 2);
        EXPECT_TRUE(buttons.contains(QStringLiteral("はい")));
        EXPECT_TRUE(buttons.contains(QStringLiteral("いいえ")));
    }
}

TEST(QtDocumentsFolder, AbsoluteWithoutTrailingSlash) {
    QtDocumentsFolder docs;
    const auto path = docs.DocumentsPath();
    ASSERT_TRUE(path.has_value());
    ASSERT_FALSE(path->empty());
    EXPECT_EQ(path->front(), '/');
    // The path is absolute and ends without a slash unless it is the root itself.
    EXPECT_TRUE(path->size() == 1 || path->back() != '/');
}

TEST(QtSaveDialog, SettingsSuffixOverwriteQuestionAndMemory) {
    test::TempDir dir;
    test::WriteFile(dir.Path() + "taken.gif", "old");
    QtSaveDialog saver;
    SaveDialogRequest req;
    req.title = Sj("イメージを保存");
    req.suggestedName = "ChDiag0001.gif";
    req.defaultSuffix = "gif";
    // The second filter mixes ';' and blank separators; the dialog must show them blank-separated.
    req.filters = {{"All", "*"}, {"Graphic", "*.bmp;*.gif *.png"}};
    // The folder is given without TempDir's trailing separator, and the dialog still opens there.
    req.folder = dir.Path().substr(0, dir.Path().size() - 1);

    // First showing: check the settings, choose "Graphic", type a name without
    // an extension in the given folder.
    QString title, suffix, typed, firstFilter, firstDir;
    QStringList filters;
    bool confirms = false;
    WhenModalShows([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        suffix = d->defaultSuffix();
        filters = d->nameFilters();
        firstFilter = d->selectedNameFilter();
        confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
        typed = d->selectedFiles().value(0);
        firstDir = d->directory().absolutePath();
        // Chooses Graphic by its displayed text, which is the second entry.
        d->selectNameFilter(filters.value(1));
        WaitUntilListed(d, PathToQString(dir.Path() + "taken.gif"));
        TypeFileName(d, QStringLiteral("board"));
        // The cast reaches accept through QDialog's public slot; the call still dispatches to the
        // file dialog's override, which checks the name and adds the default suffix.
        static_cast<QDialog*>(d)->accept(); // QFileDialog::accept, with its checks
    });
    // Run shows the dialog modally, and the handler above runs inside it.
    const auto first = saver.Run(nullptr, req);
    EXPECT_EQ(title, QStringLiteral("イメージを保存"));
    EXPECT_EQ(suffix, QStringLiteral("gif"));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("All (*)"),
                                    QStringLiteral("Graphic (*.bmp *.gif *.png)")}));
    EXPECT_EQ(firstFilter, QStringLiteral("All (*)"));
    EXPECT_TRUE(confirms);
    EXPECT_EQ(typed, PathToQString(dir.Path() + "ChDiag0001.gif"));
    EXPECT_EQ(firstDir, PathToQString(req.folder));
    // The typed name board got the default suffix gif, Run returns the full path, and ChosenFilter
    // is the index of Graphic.
    EXPECT_EQ(first, dir.Path() + "board.gif");
    EXPECT_EQ(saver.ChosenFilter(), 1);

    // Second showing: the filter comes back; choosing an existing file asks
    // first, and "No" keeps the dialog open.
    QString secondFilter, secondDir;
    bool asked = false;
    WhenModalShows([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        secondFilter = d->selectedNameFilter();
        secondDir = d->directory().absolutePath();
        WaitUntilListed(d, PathToQString(dir.Path() + "taken.gif"));
        TypeFileName(d, QStringLiteral("taken.gif"));
        // notThis is the file dialog, so only the overwrite question opened on top of it is
        // caught.
        WhenModalShows(
            [&, d](QWidget* q) {
                auto* box = qobject_cast<QMessageBox*>(q);
                asked = box != nullptr;
                if (box) box->button(QMessageBox::No)->click();
                // Deferred to the event loop so that the reject comes after the file dialog's
                // accept has finished handling the No answer.
                QTimer::singleShot(0, d, [d] { d->reject(); });
            },
            d);
        static_cast<QDialog*>(d)->accept(); // QFileDialog::accept, with its checks
    });
    EXPECT_EQ(saver.Run(nullptr, req), std::nullopt);
    EXPECT_EQ(secondFilter, QStringLiteral("Graphic (*.bmp *.gif *.png)"));
    // The dialog opens in the same folder, compared as an absolute path.
    EXPECT_EQ(secondDir, QDir(PathToQString(dir.Path())).absolutePath());
    EXPECT_TRUE(asked);
    // Answering No left the existing file untouched.
    EXPECT_EQ(test::ReadFile(dir.Path() + "taken.gif"), "old");
}

TEST(QtSaveDialog, RefusesReadOnlyFilesAndWriteProtectedFoldersAndStaysOpen) {
    test::TempDir dir;
    test::WriteFile(dir.Path() + "readonly.gif", "old");
    // 0444 makes the file read-only and 0555 makes the folder unwritable; the test depends on both
    // chmod calls succeeding.
    ASSERT_EQ(::chmod((dir.Path() + "readonly.gif").c_str(), 0444), 0);
    ASSERT_TRUE(QDir().mkdir(PathToQString(dir.Path() + "locked")));
    ASSERT_EQ(::chmod((dir.Path() + "locked").c_str(), 0555), 0);
    QtSaveDialog saver;
    SaveDialogRequest req;
    req.title = Sj("イメージを保存");
    req.suggestedName = "ChDiag0001.gif";
    req.defaultSuffix = "gif";
    req.filters = {{"All", "*"}};
    req.folder = dir.Path() + "locked";

    // Each refused name gets a warning in the dialog's caption; after its OK the
    // dialog is still there for the next name.
    // (The new file first: the dialog's list keeps a listed file selected while
    // the name field has no keyboard focus, as here.)
    const QStringList names = {PathToQString(dir.Path() + "locked/new.gif"),
                               PathToQString(dir.Path() + "readonly.gif")};
    QStringList warnings;
    QList<bool> stayedOpen;
    // Types each name in turn, accepts, answers the warning with OK, records 50 ms later whether
    // the dialog is still visible, then tries the next name; after the last name it rejects.
    std::function<void(QFileDialog*, int)> tryName = [&](QFileDialog* d, int i) {
        if (i == names.size()) {
            d->reject();
            return;
        }
        TypeFileName(d, names[i]);
        WhenModalShows(
            [&, d, i](QWidget* q) {
                auto* box = qobject_cast<QMessageBox*>(q);
                // A modal that is not a message box ends the run by rejecting, so the checks below
                // fail instead of the test hanging.
                if (!box) {
                    d->reject();
                    return;
                }
                warnings << box->windowTitle() + QLatin1Char('|') + box->text();
                // Prefers the standard OK button and falls back to the first button.
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click()
                                             : box->buttons().front()->click();
                QTimer::singleShot(50, d, [&, d, i] {
                    stayedOpen << d->isVisible();
                    tryName(d, i + 1);
                });
            },
            d);
        static_cast<QDialog*>(d)->accept(); // QFileDialog::accept, with its checks
    };
    WhenModalShows([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        tryName(d, 0);
    });
    // Both names are refused, so Run ends only through the final reject.
    EXPECT_EQ(saver.Run(nullptr, req), std::nullopt);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_EQ(warnings[0], QStringLiteral("イメージを保存|") + names[0] +
                               QStringLiteral("\nこのフォルダーには書き込めません。\n"
                                              "別のフォルダーを指定してください。"));
    EXPECT_EQ(warnings[1], QStringLiteral("イメージを保存|") + names[1] +
                               QStringLiteral("\nこのファイルは読み取り専用です。\n"
                                              "別の名前を指定してください。"));
    EXPECT_EQ(stayedOpen, (QList<bool>{true, true}));
    // The read-only file's content is unchanged, and the folder below is made writable again so
    // TempDir can remove it.
    EXPECT_EQ(test::ReadFile(dir.Path() + "readonly.gif"), "old");
    ::chmod((dir.Path() + "locked").c_str(), 0755);
}

TEST(QtTranslations, QtsOwnTextsSpeakJapanese) {
    // Before: Qt's English; after: the Japanese catalogue the package depends on.
    const QString before = QCoreApplication::translate("QFileDialog", "File &name:");
    // The translator stays installed until it is removed below, while other tests run after this
    // one.
    QTranslator* japanese = InstallQtJapanese(*QCoreApplication::instance());
    ASSERT_NE(japanese, nullptr);
    for (const auto& [context, english] :
         {std::pair{"QFileDialog", "File &name:"}, std::pair{"QPlatformTheme", "Cancel"},
          std::pair{"QPlatformTheme", "&Yes"}, std::pair{"QWidgetTextControl", "&Copy"},
          std::pair{"QLineEdit", "&Paste"}}) {
        const QString text = QCoreApplication::translate(context, english);
        EXPECT_NE(text, QString::fromLatin1(english)) << context << " " << english;
        // Japanese text is detected by any character at U+3000 or above.
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() >= 0x3000;
        })) << text.toStdString();
    }
    // before was read prior to installing, so it is Qt's untranslated text.
    EXPECT_EQ(before, QStringLiteral("File &name:"));
    // The other tests of this program see Qt's own texts.
    QCoreApplication::removeTranslator(japanese);
    // Removed before deletion so the application holds no pointer to a deleted translator.
    delete japanese;
}

TEST(QtProcessLauncher, StartsWithoutShell) {
    QtProcessLauncher launcher;
    // The arguments contain a blank and a command substitution; starting /bin/true with them
    // succeeds, and a missing program gives false.
    EXPECT_TRUE(launcher.StartDetached("/bin/true", {"a b", "$(echo x)"}));
    EXPECT_FALSE(launcher.StartDetached("/nonexistent/kivo-no-such-program", {}));
}

// The desktop's opener is xdg-open: its status 3 ("no method available for
// opening") says that no program was found, any other end says nothing. A stand-in
// xdg-open on the PATH answers as told and notes its argument.
TEST(QtDocumentOpener, HearsWhenXdgOpenFindsNoProgram) {
    test::TempDir bin;
    const std::string noted = bin.Path() + "noted";
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    // The directory goes first on PATH so the script written below is found before any system
    // xdg-open; PATH is restored at the end.
    setenv("PATH", (bin.Path() + ":" + savedPath).c_str(), 1);
    for (const int status : {3, 0, 4}) {
        SCOPED_TRACE(status);
        // The script writes its first argument to the noted file and exits with the status under
        // test.
        test::WriteFile(bin.Path() + "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + noted +
                                                     "'\nexit " + std::to_string(status) + "\n");
        ASSERT_EQ(chmod((bin.Path() + "xdg-open").c_str(), 0755), 0);
        // Removing noted lets the wait below see this round's run rather than the previous one's.
        std::filesystem::remove(noted);
        QtDocumentOpener opener;
        int told = 0;
        // Open returns true for every status tried; the callback is the only sign of status 3.
        EXPECT_TRUE(opener.Open("/opt/kivo dir/kivo_guide.html", [&] { ++told; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(noted); }, 5000));
        if (status == 3) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return told > 0; }, 5000));
        } else {
            QTest::qWait(300); // time for the process's end to reach the event loop
        }
        // The callback fires once for status 3 and not for 0 or 4.
        EXPECT_EQ(told, status == 3 ? 1 : 0);
        // The path reaches xdg-open as one argument, blank included.
        EXPECT_EQ(test::ReadFile(noted), "/opt/kivo dir/kivo_guide.html");
    }
    setenv("PATH", savedPath.c_str(), 1);
}

} // namespace
} // namespace kivo
