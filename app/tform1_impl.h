// Template members of TForm1.
#pragma once

#include "bytetext/errors.h"

#include <exception>

namespace kivo {

// Runs a command and reports a KivoError or std::exception as a message, returning false; any
// other exception passes on.
template <class F> bool TForm1::RunCommand(F&& command) {
    try {
        command();
        return true;
    } catch (const KivoError& e) {
        ReportError(e.Text());
    } catch (const std::exception& e) {
        ReportError(e.what());
    }
    return false;
}

} // namespace kivo
