// The small dialog of the game's tags the player fills in: White, Black, the
// event and the date, in Japanese.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kivo {

// The four tags, code page 932; an empty value is a tag not known ("?" in the file).
struct GameInfo {
    std::string white, black, event, date;
    bool operator==(const GameInfo&) const = default;
};

// Whether a date is one a PGN Date tag holds: "2026.12.17", with "?" for what is
// not known ("2026.??.??"); an empty text is the unknown date too.
bool IsPgnDate(const std::string& text);

class GameInfoDialog final : public QDialog {
    Q_OBJECT

public:
    explicit GameInfoDialog(const GameInfo& info, QWidget* parent = nullptr);
    // The values as they stand in the fields; "?" and "????.??.??" are empty.
    GameInfo Info() const;

    QLineEdit* White() const { return white_; }
    QLineEdit* Black() const { return black_; }
    QLineEdit* Event() const { return event_; }
    QLineEdit* Date() const { return date_; }
    QPushButton* Ok() const { return ok_; }

private:
    void CheckDate(); // the OK button waits for a date of the right form
    QLineEdit* white_;
    QLineEdit* black_;
    QLineEdit* event_;
    QLineEdit* date_;
    QLabel* dateHint_;
    QPushButton* ok_;
};

} // namespace kivo
