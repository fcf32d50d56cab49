// What the editor's tests share: an observer that keeps every change the editor
// tells, and squares by name.
#pragma once

#include "editor/editor.h"
#include "position/board.h"

#include <vector>

namespace kivo::test {

// Keeps every change the editor tells, with whether a drag was under way then.
struct Recorder : EditorObserver {
    explicit Recorder(Editor& e) : editor(e) { e.SetObserver(this); }
    ~Recorder() { editor.SetObserver(nullptr); }
    void EditorChanged(const EditorChange& c) override {
        changes.push_back(c);
        dragging.push_back(editor.Dragging());
    }
    void Clear() {
        changes.clear();
        dragging.clear();
    }
    Editor& editor;
    std::vector<EditorChange> changes;
    std::vector<bool> dragging; // whether a drag was under way when told
};

inline int Sq(const char* name) {
    return SqrName2Index(name);
}

} // namespace kivo::test
