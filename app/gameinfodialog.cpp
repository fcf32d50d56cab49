#include "app/gameinfodialog.h"

#include "platform/qtcodec.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

namespace {

// What the file's "?" means: nothing filled in.
std::string Unknown(const QString& text, const char* unknown) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String(unknown)) return {};
    return FromQString(t);
}

// The reverse of Unknown: an empty value or the marker leaves the field blank.
QString Shown(const std::string& value, const char* unknown) {
    if (value.empty() || value == unknown) return {};
    return ToQString(value);
}

} // namespace

bool IsPgnDate(const std::string& text) {
    if (text.empty()) return true;
    if (text.size() != 10 || text[4] != '.' || text[7] != '.') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) continue;
        const char c = text[i];
        if (c != '?' && (c < '0' || c > '9')) return false;
    }
    return true;
}

GameInfoDialog::GameInfoDialog(const GameInfo& info, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GameInfoDialog"));
    setWindowTitle(QStringLiteral(u"対局情報"));
    auto* form = new QFormLayout;
    auto field = [&](const QString& caption, const QString& name, const QString& value) {
        auto* edit = new QLineEdit(value, this);
        edit->setObjectName(name);
        edit->setMinimumWidth(260);
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        form->addRow(label, edit);
        return edit;
    };
    white_ = field(QStringLiteral(u"白 (&W):"), QStringLiteral("EdWhite"), Shown(info.white, "?"));
    black_ = field(QStringLiteral(u"黒 (&B):"), QStringLiteral("EdBlack"), Shown(info.black, "?"));
    event_ =
        field(QStringLiteral(u"大会 (&E):"), QStringLiteral("EdEvent"), Shown(info.event, "?"));
    date_ = field(QStringLiteral(u"日付 (&D):"), QStringLiteral("EdDate"),
                  Shown(info.date, "????.??.??"));
    // Today's date shows only as a placeholder; a field left blank still saves as unknown.
    date_->setPlaceholderText(QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
    // Ten characters is the whole yyyy.MM.dd form.
    date_->setMaxLength(10);
    dateHint_ = new QLabel(QStringLiteral(u"日付は 2026.12.17 の形で。分からない所は ? にします"
                                          u"（例: 2026.??.??）"),
                           this);
    dateHint_->setObjectName(QStringLiteral("LblDateHint"));
    dateHint_->setWordWrap(true);
    form->addRow(QString(), dateHint_);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok_->setDefault(true);
    buttons->addButton(QStringLiteral(u"キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(date_, &QLineEdit::textChanged, this, &GameInfoDialog::CheckDate);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Run once here so the dialog opens with OK and the hint matching the loaded date.
    CheckDate();
}

void GameInfoDialog::CheckDate() {
    // Converted to UTF-8 bytes, so any non-ASCII character changes the length and fails the check.
    const bool ok = IsPgnDate(date_->text().trimmed().toStdString());
    ok_->setEnabled(ok);
    // The hint turns red while the date cannot be taken.
    dateHint_->setStyleSheet(ok ? QString() : QStringLiteral("color: red;"));
}

// The fields come back in the order white, black, event, date, each with its own unknown marker.
GameInfo GameInfoDialog::Info() const {
    return {Unknown(white_->text(), "?"), Unknown(black_->text(), "?"),
            Unknown(event_->text(), "?"), Unknown(date_->text(), "????.??.??")};
}

} // namespace kivo
