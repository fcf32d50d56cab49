// What the settings panel shows, in the one-line form of the settings record
// (tests/position/posfixture.h): a control in the mark colour shows a "*".
#pragma once

#include "app/tform1.h"
#include "platform/qtcodec.h"
#include "tests/position/posfixture.h"
#include "ui_tform1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <gtest/gtest.h>
#include <string>

namespace kivo::test {

inline bool ShowsMark(const QWidget* w, QPalette::ColorRole role) {
    const QColor c = w->palette().color(QPalette::Active, role);
    if (c == QColor(255, 0, 0)) return true;
    // Anything that is not the mark colour must be the ordinary text colour.
    EXPECT_EQ(c, QApplication::palette().color(QPalette::Active, role))
        << w->objectName().toStdString();
    return false;
}

inline std::string PanelShows(const Ui::TForm1& ui) {
    auto box = [](char name, const QAbstractButton* b) {
        return std::string{name, b->isChecked() ? '1' : '0'} +
               (ShowsMark(b, QPalette::WindowText) ? "*" : "");
    };
    return box('W', ui.RBtnWtToMove) + " " + box('B', ui.RBtnBkToMove) + " " +
           box('K', ui.ChBoxCstlWtK) + " " + box('Q', ui.ChBoxCstlWtQ) + " " +
           box('k', ui.ChBoxCstlBkK) + " " + box('q', ui.ChBoxCstlBkQ) +
           " ep:" + FromQString(ui.EdEnPssnTgt->text()) +
           (ShowsMark(ui.EdEnPssnTgt, QPalette::Text) ? "*" : "") + " " +
           FromQString(ui.EdHalfMove->text()) + " " + FromQString(ui.Ed1stMoveNum->text());
}

// The record holds `expect` and the controls show the same.
inline void ExpectPanel(TForm1& form, const std::string& expect) {
    EXPECT_EQ(Describe(form.PnlState()), expect);
    EXPECT_EQ(PanelShows(*form.Controls()), expect);
    // The never-marked fields keep the ordinary text colour.
    EXPECT_FALSE(ShowsMark(form.Controls()->EdHalfMove, QPalette::Text));
    EXPECT_FALSE(ShowsMark(form.Controls()->Ed1stMoveNum, QPalette::Text));
}

} // namespace kivo::test
